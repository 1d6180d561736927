// The garage: buying sweepers, refills and upgrade steps for coins on the real menu scene, and
// the carousel that turns by slots, spins the selected model and follows the profile.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "core/Format.h"
#include "frontend/MenuSceneFixture.h"
#include "frontend/SweeperSelectorBehaviour.h"
#include "frontend/UpgradeItem.h"
#include "platform/gui/Localization.h"

namespace {

using E = GAME_EVENT;

class GaragePurchaseTest : public MenuSceneFixture {
protected:
    void SetUp() override {
        MenuSceneFixture::SetUp();
        OpenMenu();
        Click(E::BTN_PLAY);
    }
    SweeperData Record(int slot) const { return data->GameSweeperSettings[slot]; }
    void Edit(int slot, const std::function<void(SweeperData&)>& f) {
        SweeperData r = Record(slot);
        f(r);
        data->GameSweeperSettings.Set(slot, r);
    }
};

// Each purchase pays with coins and writes the profile, or changes nothing (not even the file)
// and says why. Sweeper 1 is the locked Compact (2,000 coins), sweeper 0 the Mini, sweeper 3 the
// Vacuum without a water tank.
TEST_F(GaragePurchaseTest, PurchasesPayOrChangeNothing) {
    struct Case {
        const char* name;
        int slot;
        E event;
        int32_t coins;
        std::function<void(SweeperData&)> before;
        int32_t coinsAfter;
        std::function<bool(const SweeperData&)> changed;  // the record shows the purchase
        bool message;
    };
    const SweeperData mini = data->GameSweeperSettings[0];
    const SweeperData compact = data->GameSweeperSettings[1];
    const Case cases[] = {
        {"buy with one coin short", 1, E::BTN_BUY_SWEEPER, compact.Price - 1, nullptr, compact.Price - 1,
         [](const SweeperData& r) { return !r.IsLocked; }, true},
        {"buy with the exact price", 1, E::BTN_BUY_SWEEPER, compact.Price, nullptr, 0,
         [](const SweeperData& r) { return !r.IsLocked; }, false},
        {"buy a sweeper already owned", 0, E::BTN_BUY_SWEEPER, 5000, nullptr, 5000, nullptr, false},
        {"refill with the exact price", 0, E::BTN_FUEL_FULLREFILL, mini.FuelRefillPrice,
         [](SweeperData& r) { r.ActualFuelLevel = 37; }, 0,
         [](const SweeperData& r) { return r.ActualFuelLevel == r.SweeperFuelCapacity(); }, false},
        {"refill with too few coins", 0, E::BTN_FUEL_FULLREFILL, mini.FuelRefillPrice - 1,
         [](SweeperData& r) { r.ActualFuelLevel = 37; }, mini.FuelRefillPrice - 1,
         [](const SweeperData& r) { return r.ActualFuelLevel != 37; }, true},
        {"refill a full tank", 0, E::BTN_FUEL_FULLREFILL, 5000, nullptr, 5000, nullptr, true},
        {"fuel step with exactly its price", 0, E::BTN_UPGRADE_FUEL, mini.FuelUpgradePrice, nullptr,
         mini.FuelUpgradePrice, [](const SweeperData& r) { return r.FuelUpgradeLevel != 1; }, true},
        {"fuel step with one coin more", 0, E::BTN_UPGRADE_FUEL, mini.FuelUpgradePrice + 1, nullptr, 1,
         [mini](const SweeperData& r) {
             return r.FuelUpgradeLevel == 2 && r.ActualFuelLevel == mini.ActualFuelLevel + mini.FuelUpgradeUnit;
         }, false},
        {"cargo step leaves the load alone", 0, E::BTN_UPGRADE_TRASH, 10000,
         [](SweeperData& r) { r.ActualTrashLevel = 7; }, 10000 - mini.CargoUpgradePrice,
         [](const SweeperData& r) { return r.CargoUpgradeLevel == 2 && r.ActualTrashLevel == 7; }, false},
        {"water step fills its unit", 0, E::BTN_UPGRADE_WATER, 10000, nullptr, 10000 - mini.WaterUpgradePrice,
         [mini](const SweeperData& r) {
             return r.WaterUpgradeLevel == 2 && r.ActualWaterLevel == mini.ActualWaterLevel + mini.WaterUpgradeUnit;
         }, false},
        {"no step past the last one", 0, E::BTN_UPGRADE_FUEL, 10000, [](SweeperData& r) { r.FuelUpgradeLevel = 4; },
         10000, nullptr, false},
        {"no water step without a water tank", 3, E::BTN_UPGRADE_WATER, 10000,
         [](SweeperData& r) { r.IsLocked = false; }, 10000, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data->SelectedSweeperIndex = c.slot;
        data->PlayerCoins = c.coins;
        if (c.before) Edit(c.slot, c.before);
        data->SaveGameData();
        Step(60);  // the carousel turns to the sweeper
        const SweeperData old = Record(c.slot);
        const std::string file = SaveFile();
        GameObject::Find("UI Root/Garage/Message")->SetActive(false);

        Click(c.event);

        EXPECT_EQ(data->PlayerCoins, c.coinsAfter);
        const bool paid = data->PlayerCoins != c.coins;
        if (c.changed) {
            EXPECT_EQ(c.changed(Record(c.slot)), paid);
        }
        if (!paid) {
            EXPECT_EQ(Record(c.slot), old);
        }
        EXPECT_EQ(SaveFile() != file, paid);
        EXPECT_EQ(Active("UI Root/Garage/Message"), c.message);
        // The coins shown follow a purchase.
        if (paid) {
            EXPECT_EQ(Text("UI Root/Coins/Amount"), Format(Localization::Get("CURRENCY_FORMAT"), c.coinsAfter));
        }
        // Back to the catalogue's values for the next case.
        data->GameSweeperSettings.Set(c.slot, c.slot == 0 ? mini : (c.slot == 1 ? compact : old));
        if (c.slot == 3) Edit(3, [](SweeperData& r) { r.IsLocked = true; });
    }
}

TEST_F(GaragePurchaseTest, GarageShowsTheSelectedSweeper) {
    data->PlayerCoins = 100;
    main->OnClick(E::BTN_NEXTSWEEPER);
    EXPECT_EQ(data->SelectedSweeperIndex, 1);  // the profile holds the new choice at once
    Step(30);  // 60 degrees at 3 a frame, and a little more for the refresh
    EXPECT_TRUE(Active("UI Root/Garage/Lock"));
    EXPECT_TRUE(Active("UI Root/Garage/Actions/Buy"));
    EXPECT_FALSE(Active("UI Root/Garage/Actions/Upgrade"));
    EXPECT_EQ(Text("UI Root/Garage/Actions/Price"), "2,000");
    EXPECT_EQ(GameObject::Find("UI Root/Garage/Actions/Price")->GetComponent<UILabel>()->color, main->unaffordablePriceColor);
    EXPECT_EQ(Text("UI Root/Garage/Info/Name"), "Compact");
    EXPECT_FALSE(GameObject::Find("UI Root/Garage/Actions/Go")->GetComponent<UIButton>()->isEnabled());
    // GO with a locked sweeper stays in the garage.
    Click(E::BTN_GO);
    EXPECT_EQ(GameNavigation::CurrentState(), GAME_STATE::GARAGE);

    // 37 of a 900 tank: 4 %.
    main->OnClick(E::BTN_PERVSWEEPER);
    SweeperData mini = data->GameSweeperSettings[0];
    mini.ActualFuelLevel = 37;
    data->GameSweeperSettings.Set(0, mini);
    Step(30);
    EXPECT_EQ(Text("UI Root/Garage/Actions/Fuel/Level"), "4%");
    EXPECT_TRUE(Active("UI Root/Garage/Actions/Upgrade"));
    EXPECT_TRUE(GameObject::Find("UI Root/Garage/Actions/Go")->GetComponent<UIButton>()->isEnabled());
}

TEST_F(GaragePurchaseTest, UpgradeRowsShowStepsAndHideWhatCannotBeBought) {
    SweeperData mini = data->GameSweeperSettings[0];
    mini.FuelUpgradeLevel = 3;
    mini.CargoUpgradeLevel = 4;
    data->GameSweeperSettings.Set(0, mini);
    Click(E::BTN_UPGRADE_SWEEPER);
    ASSERT_EQ(GameNavigation::CurrentState(), GAME_STATE::UPGRADE);
    const std::string w = "UI Root/Upgrade/Window/";
    EXPECT_TRUE(Active(w + "Fuel/Button"));  // level 3 still offers the last step
    EXPECT_TRUE(Active(w + "Fuel/Done/Step3"));
    EXPECT_FALSE(Active(w + "Fuel/Done/Step4"));
    EXPECT_TRUE(Active(w + "Fuel/Open/Step4"));
    EXPECT_FALSE(Active(w + "Cargo/Button"));  // level 4: all bought
    EXPECT_TRUE(Active(w + "Cargo/Done/Step4"));
    EXPECT_EQ(Text(w + "Water/Price"), "250");

    // The Vacuum has no water tank: its water row goes.
    Click(E::BTN_BACK);
    data->SelectedSweeperIndex = 3;
    Click(E::BTN_UPGRADE_SWEEPER);
    EXPECT_FALSE(Active(w + "Water/Row"));
    EXPECT_FALSE(Active(w + "Water/Button"));
    EXPECT_TRUE(Active(w + "Fuel/Row"));
}

TEST_F(GaragePurchaseTest, LockedOrUnknownSelectionOpensOnTheFirstOwnedSweeper) {
    for (int32_t selected : {1, 42, -3}) {
        SCOPED_TRACE(selected);
        data->SelectedSweeperIndex = selected;
        std::string error;
        ASSERT_TRUE(Engine::Get().LoadSceneNow(0, error)) << error;
        Step(2);
        EXPECT_EQ(data->SelectedSweeperIndex, 0);
    }
}

// ---- The carousel on its own: four slots, no profile needed for the turns. ----

class CarouselTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        GameNavigation::SetCurrentState(GAME_STATE::GARAGE);
        GameObject* holder = Make("Carousel");
        centre = Make("Center", holder);
        centre->transform()->SetPosition({0, 0, 10});
        carousel = holder->AddComponent<SweeperSelectorBehaviour>();
        carousel->RotationCenterPoint = centre;
        for (int i = 0; i < 4; ++i) {
            SweeperItem slot;
            slot.SweeperIndex = i;
            slot.SweeperObject = Make("Model" + std::to_string(i), holder);
            carousel->SweeperCarList.push_back(slot);
        }
        carousel->OnSwitchRotationFinished.Add([this] { ++finished; });
        Step(1);
    }
    glm::vec3 Position(int slot) const { return carousel->SweeperCarList[slot].SweeperObject->transform()->position(); }
    float Yaw(int slot) const { return carousel->SweeperCarList[slot].SweeperObject->transform()->eulerAngles().y; }

    GameObject* centre = nullptr;
    SweeperSelectorBehaviour* carousel = nullptr;
    int finished = 0;
};

TEST_F(CarouselTest, OneSwitchTurnsOneSlotThenReportsOnce) {
    // Set-up: the slots stand a quarter turn apart around the centre.
    EXPECT_NEAR(glm::distance(Position(1), glm::vec3(-10, 0, 10)), 0.0f, 1e-3f);
    EXPECT_EQ(carousel->SwitchSweeper(true), 1);
    EXPECT_EQ(carousel->SwitchSweeper(false), 1);  // ignored while turning
    Step(89);
    EXPECT_EQ(finished, 0);
    Step(1);
    EXPECT_EQ(finished, 1);
    EXPECT_NEAR(glm::distance(Position(1), glm::vec3(0, 0, 0)), 0.0f, 1e-3f);  // slot 1 is in front
    Step(10);
    EXPECT_EQ(finished, 1);
    // Wrapping both ways.
    EXPECT_EQ(carousel->SwitchSweeper(false), 0);
    Step(90);
    EXPECT_EQ(carousel->SwitchSweeper(false), 3);
    Step(90);
    EXPECT_EQ(carousel->SwitchSweeper(true), 0);
}

TEST_F(CarouselTest, TurnsOnlyOnGarageScreens) {
    GameNavigation::SetCurrentState(GAME_STATE::MISSION);
    carousel->SwitchSweeper(true);
    Step(100);
    EXPECT_EQ(finished, 0);
    GameNavigation::SetCurrentState(GAME_STATE::UPGRADE);
    Step(90);
    EXPECT_EQ(finished, 1);
}

TEST_F(CarouselTest, DragSpinsTheModelAndLeavesASpinThatEasesBack) {
    GameObject* root = MakeRoot();
    GameObject* area = Make("Area", root);
    UIWidget* widget = area->AddComponent<UIWidget>();
    widget->width = 400;
    widget->height = 400;
    carousel->uiSweeperWidgetContainer = widget;
    carousel->maxRotationSpeed = 10;
    carousel->maxUserRotationSpeed = 30;
    carousel->rotationAngle = 0;
    const float yaw = Yaw(0);
    PointerFrame(true, {640, 360});
    EXPECT_TRUE(carousel->isDragging());
    PointerFrame(true, {620, 360});  // 20 px to the left: 20 degrees
    EXPECT_NEAR(std::remainder(Yaw(0) - yaw - 20.0f, 360.0f), 0.0f, 1e-2f);
    PointerFrame(true, {570, 360});  // 50 px: clamped to 30
    PointerFrame(false, {520, 360});  // released after another 50 px: the spin left is 10 a frame
    EXPECT_FALSE(carousel->isDragging());
    EXPECT_FLOAT_EQ(carousel->currentSpin(), 10.0f);
    Step(300);  // about five smoothing times
    EXPECT_NEAR(carousel->currentSpin(), 0.0f, 0.05f);

    // A press outside the area does not spin; a tap that goes down and up at once ends at once.
    PointerFrame(true, {50, 50});
    EXPECT_FALSE(carousel->isDragging());
    PointerFrame(false, {50, 50});
    Input::BeginFrame();
    Input::SetPointer(true, {640, 360});
    Input::SetPointer(false, {640, 360});
    Engine::Get().RunFrame(1.0f / 60.0f);
    EXPECT_FALSE(carousel->isDragging());
}

}  // namespace
