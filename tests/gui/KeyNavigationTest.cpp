// Keyboard and gamepad selection: arrows move to the nearest navigable target in that direction,
// Return clicks it, a pop-up keeps the keys to itself, a constrained row leaves some arrows to the
// screen, and a selected slider moves with left and right.
#include <gtest/gtest.h>

#include "gui/UiTestSupport.h"
#include "platform/gui/UIButton.h"
#include "platform/gui/UIKeyNavigation.h"
#include "platform/gui/UIPanel.h"
#include "platform/gui/UISlider.h"
#include "platform/gui/UISprite.h"
#include "platform/gui/UISystem.h"

namespace {

class KeyNavigationTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        root = MakeRoot();
    }
    GameObject* Button(const std::string& name, glm::vec2 pos, GameObject* parent = nullptr) {
        GameObject* go = Make(name, parent ? parent : root);
        go->transform()->SetLocalPosition({pos, 0.0f});
        go->AddComponent<UISprite>();
        go->AddComponent<UIButton>();
        go->AddComponent<UIKeyNavigation>();
        go->AddComponent<UiMessageProbe>();
        return go;
    }
    GameObject* Selected() const { return UISystem::Get().selectedObject(); }
    size_t Clicks(GameObject* go) const {
        size_t n = 0;
        for (const std::string& m : go->GetComponent<UiMessageProbe>()->got) n += m == "OnClick";
        return n;
    }
    GameObject* root = nullptr;
};

TEST_F(KeyNavigationTest, ArrowsMoveToTheNearestTargetAndReturnClicksIt) {
    GameObject* play = Button("Play", {0, 100});
    GameObject* options = Button("Options", {-200, -50});
    GameObject* credits = Button("Credits", {200, -50});
    GameObject* quit = Button("Quit", {0, -200});
    play->GetComponent<UIKeyNavigation>()->startsSelected = false;
    credits->GetComponent<UIKeyNavigation>()->startsSelected = true;
    Step(1);
    EXPECT_FALSE(UISystem::Get().HasKeyboardSelection());
    PressKey(KeyCode::Down);  // the first key only selects the screen's first choice
    EXPECT_EQ(Selected(), credits);
    EXPECT_TRUE(UISystem::Get().HasKeyboardSelection());
    PressKey(KeyCode::Left);
    EXPECT_EQ(Selected(), options);
    PressKey(KeyCode::Left);  // nothing further left: stays
    EXPECT_EQ(Selected(), options);
    PressKey(KeyCode::Up);
    EXPECT_EQ(Selected(), play);
    PressKey(KeyCode::Down);
    PressKey(KeyCode::Down);
    EXPECT_EQ(Selected(), quit);
    PressKey(KeyCode::Tab);  // Tab goes round in tree order
    EXPECT_EQ(Selected(), play);
    PressKey(KeyCode::Return);
    PressKey(KeyCode::Space);
    EXPECT_EQ(Clicks(play), 2u);
    EXPECT_EQ(Clicks(quit), 0u);

    // A pointer press takes the selection back to the pointer.
    TapAt({640, 360 + 200});
    EXPECT_FALSE(UISystem::Get().HasKeyboardSelection());
}

TEST_F(KeyNavigationTest, APopUpKeepsTheKeysAndHiddenOrDisabledTargetsAreSkipped) {
    GameObject* below = Button("Below", {0, 0});
    below->GetComponent<UIKeyNavigation>()->startsSelected = true;
    GameObject* popup = Make("Popup", root);
    popup->AddComponent<UIPanel>()->depth = 10;
    GameObject* ok = Button("OK", {0, -100}, popup);
    GameObject* cancel = Button("Cancel", {0, -250}, popup);
    cancel->GetComponent<UIButton>()->SetIsEnabled(false);
    Step(1);
    PressKey(KeyCode::Up);
    EXPECT_EQ(Selected(), ok);
    PressKey(KeyCode::Up);  // the button below the pop-up is out of reach
    PressKey(KeyCode::Down);  // the disabled one too
    EXPECT_EQ(Selected(), ok);
    popup->SetActive(false);
    Step(1);  // the screen changed: its marked first choice is selected
    EXPECT_EQ(Selected(), below);
    PressKey(KeyCode::Return);
    EXPECT_EQ(Clicks(below), 1u);
    EXPECT_EQ(Clicks(ok), 0u);
}

TEST_F(KeyNavigationTest, ConstrainedRowsAndSlidersUseTheirArrows) {
    GameObject* go = Button("Go", {300, -200});
    go->GetComponent<UIKeyNavigation>()->constraint = UINavigationConstraint::Vertical;
    go->GetComponent<UIKeyNavigation>()->startsSelected = true;
    GameObject* refill = Button("Refill", {300, 0});
    GameObject* side = Button("Side", {-300, -200});
    GameObject* sliderObj = Button("Slider", {-300, 200});
    sliderObj->GetComponent<UIWidget>()->width = 300;
    UISlider* slider = sliderObj->AddComponent<UISlider>();
    slider->numberOfSteps = 5;
    slider->SetValueSilently(0.5f);
    Step(1);
    PressKey(KeyCode::Down);
    ASSERT_EQ(Selected(), go);
    PressKey(KeyCode::Left);  // left and right belong to the screen here
    EXPECT_EQ(Selected(), go);
    PressKey(KeyCode::Up);
    EXPECT_EQ(Selected(), refill);
    PressKey(KeyCode::Left);
    PressKey(KeyCode::Up);
    EXPECT_EQ(Selected(), sliderObj);
    int finished = 0;
    slider->onDragFinished.Add([&finished] { ++finished; });
    PressKey(KeyCode::Right);
    EXPECT_FLOAT_EQ(slider->value(), 0.75f);
    EXPECT_EQ(Selected(), sliderObj);
    PressKey(KeyCode::Left);
    PressKey(KeyCode::Left);
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    EXPECT_EQ(finished, 3);
    (void)side;
}

}  // namespace
