// The refill windows: emptying the hold in paid steps, the water filling, the refuel offer, the
// fuel-refill window, the interstitial at 30 % and the emptying by video.
#include <gtest/gtest.h>

#include "driving/DrivingFixture.h"
#include "frontend/GameNavigation.h"
#include "services/AdsHandler.h"
#include "ui/UILabelBehaviour.h"

namespace {

class RefillTest : public DrivingFixture {
protected:
    /// Mission 1 with the Mini's hold made `capacity` units (no upgrades).
    void StartWithHold(int capacity) {
        StartDrive(1, 0, [capacity](GameData& gd) {
            SweeperData mini = gd.GameSweeperSettings[0];
            mini.CargoCapacity = capacity;
            mini.CargoUpgradeUnit = 0;
            gd.GameSweeperSettings.Set(0, mini);
        });
        ASSERT_EQ(run()->curSweeperData().SweeperCargoCapacity(), capacity);
    }
    std::string RefillText() const { return controller()->RefillUILabel->uiLabel->text; }
};

TEST_F(RefillTest, HoldEmptiesInStepsOfAFiftiethAndPaysTenCoinsAUnit) {
    StartWithHold(100);
    InGameMain* c = controller();
    ASSERT_FLOAT_EQ(c->TotalRefillTime(), 15.0f);
    run()->SweeperCargoCapacity = 30;
    profile()->PlayerCoins = 0;
    c->PlayerEnterTargetPoint("MissionTrashPoint");
    EXPECT_EQ(GameNavigation::CurrentState(), GAME_STATE::INGAME_REFILL_CARGOS);
    // Every payment removes about 2 units (a fiftieth of 100) and pays about 20 coins.
    int lastLoad = 30;
    while (GameNavigation::CurrentState() == GAME_STATE::INGAME_REFILL_CARGOS && c->cargoRefillPercentage() < 29.0f) {
        Step(1);
        const int load = run()->SweeperCargoCapacity;
        EXPECT_TRUE(lastLoad - load == 0 || lastLoad - load == 2 || lastLoad - load == 3) << lastLoad << " -> " << load;
        lastLoad = load;
    }
    // 30 units of a 100-unit hold are gone after about 30 % of the window, which then closes.
    StepSeconds(1.5);
    EXPECT_LE(run()->SweeperCargoCapacity, 0);
    EXPECT_NEAR(profile()->PlayerCoins, 300, 20);
    Step(30);
    EXPECT_EQ(GameNavigation::CurrentState(), GAME_STATE::INGAME);
    EXPECT_FALSE(c->uiRefillCargosPanel->activeSelf());
}

TEST_F(RefillTest, AMessageClosedDuringARefillLeavesTheWindowToFinishAndRelease) {
    StartDrive(1, 0);
    InGameMain* c = controller();
    run()->SweeperWater = run()->curSweeperData().SweeperWaterCapacity() / 2;
    c->PlayerEnterTargetPoint("MissionWaterPoint");
    ASSERT_EQ(GameNavigation::CurrentState(), GAME_STATE::INGAME_REFILL_CARGOS);
    ASSERT_TRUE(car()->mIsAutoBrake);
    // A hint pops up over the refill and is answered at once.
    c->DisplayStopCleaningMessage();
    Step(2);
    c->OnClick(GAME_EVENT::BTN_INGAMEPOPUP_OK);
    StepSeconds(1.0);
    EXPECT_FALSE(c->IsMessageGamePaused);
    EXPECT_EQ(GameNavigation::CurrentState(), GAME_STATE::INGAME_REFILL_CARGOS);
    // The refill runs to its end and lets the sweeper go.
    StepSeconds(20.0);
    EXPECT_EQ(GameNavigation::CurrentState(), GAME_STATE::INGAME);
    EXPECT_FALSE(car()->mIsAutoBrake);
    EXPECT_EQ(run()->SweeperWater, run()->curSweeperData().SweeperWaterCapacity());
}

TEST_F(RefillTest, WaterFollowsTheWindowFromEmptyToFull) {
    StartDrive(1, 0);
    InGameMain* c = controller();
    const int capacity = run()->curSweeperData().SweeperWaterCapacity();
    run()->SweeperWater = capacity * 8 / 10;
    c->PlayerEnterTargetPoint("MissionWaterPoint");
    Step(2);
    EXPECT_LT(run()->SweeperWater, capacity / 10);
    StepSeconds(7.5);
    EXPECT_NEAR(run()->SweeperWater, capacity / 2, capacity / 20);
    EXPECT_NE(RefillText().find("Filling the water tank"), std::string::npos);
    StepSeconds(8.0);
    EXPECT_EQ(run()->SweeperWater, capacity);
    EXPECT_EQ(GameNavigation::CurrentState(), GAME_STATE::INGAME);
    // No water alert while the window filled the tank from empty.
    EXPECT_FALSE(c->uiMessagesContainer->activeSelf());
}

TEST_F(RefillTest, DecliningTheOfferLeavesTheFillingForTheNextWindow) {
    StartDrive(1, 0);
    InGameMain* c = controller();
    const int capacity = run()->curSweeperData().SweeperWaterCapacity();
    run()->SweeperWater = capacity / 2;
    run()->SweeperFuel = 10;
    // The home point offers the refuel; the offer shows during the water filling too.
    c->PlayerEnterTargetPoint("MissionStartPoint");
    EXPECT_TRUE(c->RefillFuelYes->activeSelf());
    EXPECT_NE(RefillText().find("Refill the tank for 100"), std::string::npos);
    Click(GAME_EVENT::BTN_FUEL_REFILL_NO);
    Step(30);
    EXPECT_EQ(GameNavigation::CurrentState(), GAME_STATE::INGAME);
    c->PlayerEnterTargetPoint("MissionWaterPoint");
    Step(5);
    Click(GAME_EVENT::BTN_FUEL_REFILL_NO);
    Step(30);
    EXPECT_EQ(GameNavigation::CurrentState(), GAME_STATE::INGAME);
    EXPECT_TRUE(c->IsWaterRefillProgress());
    // Emptying the hold later fills the tank in the same window; paying refuels.
    run()->SweeperCargoCapacity = 5;
    profile()->PlayerCoins = 500;
    c->PlayerEnterTargetPoint("MissionTrashPoint");
    Step(2);
    Click(GAME_EVENT::BTN_FUEL_REFILL_YES);
    EXPECT_EQ(profile()->PlayerCoins, 400 + 0);
    EXPECT_EQ(run()->SweeperFuel, run()->curSweeperData().SweeperFuelCapacity());
    Step(30);
    EXPECT_EQ(GameNavigation::CurrentState(), GAME_STATE::INGAME);
}

TEST_F(RefillTest, InstantRefillNeedsTheCoinsAndTheTankerIsFree) {
    StartDrive(1, 0);
    InGameMain* c = controller();
    const int price = run()->curSweeperData().FuelRefillPrice;
    profile()->PlayerCoins = price - 1;
    run()->SweeperFuel = 0;
    c->DisplayFouelOutMessage();
    ASSERT_EQ(GameNavigation::CurrentState(), GAME_STATE::INGAME_FUEL_REFILL);
    Click(GAME_EVENT::BTN_INGAME_REFILL_FUEL);
    Step(30);
    EXPECT_EQ(GameNavigation::CurrentState(), GAME_STATE::INGAME_FUEL_REFILL);
    EXPECT_EQ(profile()->PlayerCoins, price - 1);
    Click(GAME_EVENT::BTN_WAIT_FOR_TANKER);
    StepSeconds(7.5);
    EXPECT_NEAR(c->fuelRefillPercentage(), 50.0f, 1.0f);
    EXPECT_EQ(run()->SweeperFuel, 0);
    StepSeconds(8.5);
    EXPECT_EQ(GameNavigation::CurrentState(), GAME_STATE::INGAME);
    EXPECT_EQ(run()->SweeperFuel, run()->curSweeperData().SweeperFuelCapacity());
    EXPECT_EQ(profile()->PlayerCoins, price - 1);
    EXPECT_FALSE(profile()->IsIngameMessageDisplayed);
}

TEST_F(RefillTest, InterstitialShowsOncePerWindowAtThirtyPercent) {
    StartWithHold(100);
    InGameMain* c = controller();
    AdsHandler* ads = AdsHandler::Instance();
    ASSERT_NE(ads, nullptr);
    ads->interstitialDisplayTimeLeft = 0.0f;
    StepSeconds(2.0);  // an interstitial loads
    run()->SweeperCargoCapacity = 100;
    Log::ClearCapture();
    c->PlayerEnterTargetPoint("MissionTrashPoint");
    StepSeconds(4.0);
    EXPECT_FALSE(Logged("interstitial_show"));
    StepSeconds(1.0);
    EXPECT_TRUE(Logged("interstitial_show"));
    const std::string once = Log::Captured();
    StepSeconds(9.0);
    EXPECT_EQ(Log::Captured().find("interstitial_show", once.rfind("interstitial_show") + 1), std::string::npos);
}

TEST_F(RefillTest, VideoEmptyingPaysTheWholeHoldAndClosesTheMessage) {
    StartWithHold(40);
    InGameMain* c = controller();
    run()->SweeperCargoCapacity = 40;
    profile()->PlayerCoins = 0;
    c->CheckIsCargoFull();
    ASSERT_TRUE(c->uiMessagesContainer->activeSelf());
    c->EmptyCargoVideoReward();
    EXPECT_EQ(run()->SweeperCargoCapacity, 0);
    EXPECT_EQ(profile()->PlayerCoins, 400);
    Step(30);
    EXPECT_FALSE(c->uiMessagesContainer->activeSelf());
    EXPECT_EQ(GameNavigation::CurrentState(), GAME_STATE::INGAME);
    // Until a refill window closes, a full hold shows no message and keeps the brush.
    c->SetCleaningMode(true);
    run()->SweeperCargoCapacity = 40;
    Step(2);
    EXPECT_FALSE(c->uiMessagesContainer->activeSelf());
}

}  // namespace
