// Taps, presses and drags through the UI system's hit test.
#include <gtest/gtest.h>

#include "gui/UiTestSupport.h"
#include "platform/gui/UIButton.h"
#include "platform/gui/UICollider.h"
#include "platform/gui/UIPanel.h"
#include "platform/gui/UIDragScrollView.h"
#include "platform/gui/UIScrollView.h"
#include "platform/gui/UISlider.h"
#include "platform/gui/UISprite.h"
#include "platform/gui/UISystem.h"
#include "platform/gui/UIToggle.h"

namespace {

// Sends pointer frames at window positions and checks which object receives them and what the
// widget does. Most scenes are built from the helper's buttons, whose message probe records
// presses and clicks in order. Objects are placed first, then a Step lets the UI system take in
// the new layout, and then the pointer moves. Window positions have y pointing up, and with the
// default root one virtual unit is one pixel of the 1280x720 window.
class PointerTest : public UiFixture {
protected:
    GameObject* MakeButton(GameObject* parent, const std::string& name, glm::vec2 pos, int depth = 0) {
        GameObject* go = Make(name, parent);
        go->transform()->SetLocalPosition(glm::vec3(pos, 0.0f));
        // The sprite gives the button its 200x100 area and its depth among the widgets of a panel.
        auto* s = go->AddComponent<UISprite>();
        s->width = 200;
        s->height = 100;
        s->depth = depth;
        go->AddComponent<UIButton>();
        go->AddComponent<UiMessageProbe>();
        return go;
    }
    // Returns a reference so that tests can clear the record between taps. The object must carry a
    // probe, as there is no null check.
    static std::vector<std::string>& Got(GameObject* go) { return go->GetComponent<UiMessageProbe>()->got; }
    const glm::vec2 centre{640.0f, 360.0f};
};

TEST_F(PointerTest, TopMostTargetGetsPressAndClickByName) {
    GameObject* root = MakeRoot();
    GameObject* a = MakeButton(root, "A", {0, 0}, 0);
    // B spans x from -50 to 150 and A from -100 to 100, so the centre lies on both and depth
    // decides.
    GameObject* b = MakeButton(root, "B", {50, 0}, 5);
    Step();
    TapAt(centre);
    EXPECT_TRUE(Got(a).empty());
    EXPECT_EQ(Got(b), (std::vector<std::string>{"OnPress(true)", "OnPress(false)", "OnClick"}));

    // A panel's depth orders whole groups: A's panel above B's widget depth.
    a->AddComponent<UIPanel>()->depth = 10;
    Got(b).clear();
    Step();
    TapAt(centre);
    // Three messages are one full tap: press, release and click.
    EXPECT_EQ(Got(a).size(), 3u);
    EXPECT_TRUE(Got(b).empty());

    // Outside both: nobody.
    Got(a).clear();
    TapAt({100.0f, 100.0f});
    EXPECT_TRUE(Got(a).empty());
    EXPECT_TRUE(Got(b).empty());
}

TEST_F(PointerTest, DisabledButtonPassesTapsAndCollidersBlockThem) {
    GameObject* root = MakeRoot();
    GameObject* a = MakeButton(root, "A", {0, 0}, 0);
    GameObject* b = MakeButton(root, "B", {0, 0}, 5);
    b->GetComponent<UIButton>()->SetIsEnabled(false);
    Step();
    TapAt(centre);
    EXPECT_EQ(Got(a).size(), 3u);
    EXPECT_TRUE(Got(b).empty());

    // A full-screen blocker with a collider on top swallows the tap.
    GameObject* blocker = Make("Blocker", root);
    auto* w = blocker->AddComponent<UIWidget>();
    w->anchor = UIAnchor::Stretch;
    // With a stretch anchor the size is added to that of the parent, so zero covers it exactly.
    w->width = w->height = 0;
    blocker->AddComponent<UIPanel>()->depth = 20;
    blocker->AddComponent<UICollider>();
    Got(a).clear();
    Step();
    TapAt(centre);
    EXPECT_TRUE(Got(a).empty());
    // Shows that the blocker took the tap, and that it was not simply lost.
    EXPECT_EQ(UISystem::Get().HitTest(centre), blocker);

    // A disabled collider lets it through again, and an inactive object is never hit.
    blocker->GetComponent<UICollider>()->SetEnabled(false);
    b->SetActive(false);
    // The button is enabled again so that being inactive is the one thing that keeps B, with its
    // higher depth, from taking the tap.
    b->GetComponent<UIButton>()->SetIsEnabled(true);
    Step();
    TapAt(centre);
    EXPECT_EQ(Got(a).size(), 3u);
}

TEST_F(PointerTest, ReleasingElsewhereIsNoClick) {
    GameObject* root = MakeRoot();
    GameObject* a = MakeButton(root, "A", {0, 0});
    Step();
    PointerFrame(true, centre);
    // 400 pixels to the right is far outside the button, which reaches 100 from its middle. The
    // release is still sent to the object that was pressed.
    PointerFrame(true, {centre.x + 400.0f, centre.y});
    PointerFrame(false, {centre.x + 400.0f, centre.y});
    EXPECT_EQ(Got(a), (std::vector<std::string>{"OnPress(true)", "OnPress(false)"}));
    EXPECT_EQ(UISystem::Get().selectedObject(), a);  // a press selects
}

TEST_F(PointerTest, AnchorsAndScalingPlaceWidgetsOnScreen) {
    // A 640x360 virtual screen on a 1280x720 window: two pixels per virtual pixel.
    GameObject* root = MakeRoot();
    root->GetComponent<UIRoot>()->virtualWidth = 640;
    root->GetComponent<UIRoot>()->virtualHeight = 360;
    GameObject* corner = Make("Corner", root);
    auto* w = corner->AddComponent<UISprite>();
    w->width = 100;
    w->height = 50;
    w->pivot = {1.0f, 1.0f};
    w->anchor = UIAnchor::TopRight;
    corner->transform()->SetLocalPosition({-10, -10, 0});
    corner->AddComponent<UIButton>();
    GameObject* fill = Make("Fill", root);
    auto* f = fill->AddComponent<UIWidget>();
    f->anchor = UIAnchor::Stretch;
    f->width = -40;
    f->height = -20;
    Step();
    glm::vec2 p;
    ASSERT_TRUE(Engine::Get().locateUI(corner, p));
    // The pivot is the top right corner, so the middle lies half a size further in: 320 - 10 - 50
    // is 260 virtual units, and 640 + 520 gives 1160.
    EXPECT_NEAR(p.x, 640 + 2 * (320 - 10 - 50), 1e-3);
    EXPECT_NEAR(p.y, 360 + 2 * (180 - 10 - 25), 1e-3);
    // The negative sizes act as margins: 640 - 40 and 360 - 20.
    EXPECT_EQ(f->size(), glm::vec2(600, 340));

    // A wider window keeps the height and widens the canvas: the corner follows the edge.
    Screen::SetSize(1920, 720);
    Step();
    ASSERT_TRUE(Engine::Get().locateUI(corner, p));
    // The scale stays 720 / 360 = 2, so the canvas is 960 wide and its half 480. The corner lands
    // at 960 + 2 * 420 = 1800.
    EXPECT_NEAR(p.x, 960 + 2 * (480 - 10 - 50), 1e-3);
    EXPECT_FALSE(Engine::Get().locateUI(Make("Not UI"), p));
}

TEST_F(PointerTest, SliderFollowsTheDragAndReportsTheEnd) {
    GameObject* root = MakeRoot();
    GameObject* go = Make("Slider", root);
    auto* bg = go->AddComponent<UISprite>();
    bg->width = 400;
    bg->height = 40;
    GameObject* fg = Make("Fill", go);
    auto* fill = fg->AddComponent<UISprite>();
    auto* slider = go->AddComponent<UISlider>();
    slider->foreground = fill;
    int changes = 0, oldHandler = 0, finished = 0;
    slider->onChange.Add([&] { ++oldHandler; });
    slider->onChange.Set([&] { ++changes; });  // replaces the old handler
    int token = slider->onDragFinished.Add([&] { ++finished; });
    Step();

    // The bar covers 440 to 840 on screen, so 540 is 100 of 400 along it.
    PointerFrame(true, {640 - 100, 360});  // a quarter of the way
    EXPECT_NEAR(slider->value(), 0.25f, 1e-3);
    PointerFrame(true, {640 + 300, 360});  // beyond the end: clamped
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    EXPECT_FLOAT_EQ(fill->fillAmount, 1.0f);
    PointerFrame(false, {640 + 300, 360});
    // One change for each of the two pressed frames; the release at the same place adds none.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(oldHandler, 0);
    EXPECT_EQ(finished, 1);

    slider->onDragFinished.Remove(token);
    slider->numberOfSteps = 3;  // 0, 0.5, 1
    // 610 is 0.425 along the bar, which snaps to the nearest step, 0.5.
    TapAt({640 - 30, 360});
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
    EXPECT_EQ(finished, 1);
}

TEST_F(PointerTest, ToggleGroupKeepsOneOn) {
    GameObject* root = MakeRoot();
    UIToggle* t[3];
    GameObject* marks[3];
    for (int i = 0; i < 3; ++i) {
        // Buttons 200 wide at -300, 0 and 300 do not overlap, so a tap at 640 + 300 reaches just
        // the third.
        GameObject* go = MakeButton(root, "T" + std::to_string(i), {-300.0f + 300.0f * i, 0});
        marks[i] = Make("Check", go);
        t[i] = go->AddComponent<UIToggle>();
        t[i]->checkmark = marks[i];
        t[i]->group = 7;
    }
    t[0]->Set(true);
    Step();
    EXPECT_TRUE(marks[0]->activeSelf());
    EXPECT_FALSE(marks[1]->activeSelf());
    TapAt({640 + 300, 360});
    EXPECT_FALSE(t[0]->value());
    EXPECT_TRUE(t[2]->value());
    EXPECT_TRUE(marks[2]->activeSelf());
    TapAt({640 + 300, 360});  // a radio button stays on
    EXPECT_TRUE(t[2]->value());
}

TEST_F(PointerTest, ClickSoundPlaysAtTheUiVolume) {
    GameObject* root = MakeRoot();
    GameObject* a = MakeButton(root, "A", {0, 0});
    a->GetComponent<UIButton>()->clickSound = "click";
    std::vector<std::pair<std::string, float>> played;
    UISystem::SetSoundPlayer([&](const std::string& clip, float volume) { played.emplace_back(clip, volume); });
    UISystem::SetSoundVolume(0.5f);
    Step();
    TapAt(centre);
    UISystem::SetSoundVolume(0.0f);  // muted: nothing plays
    TapAt(centre);
    // The volume and player are static and outlast the test. They are put back before the assert,
    // which would return early on failure and leave the player holding a reference to the dead
    // `played` vector.
    UISystem::SetSoundVolume(1.0f);
    UISystem::SetSoundPlayer(nullptr);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].first, "click");
    EXPECT_FLOAT_EQ(played[0].second, 0.5f);
}

TEST_F(PointerTest, ScrollViewDragsItsContentAndSpringsBackInside) {
    GameObject* root = MakeRoot();
    GameObject* view = Make("View", root);
    auto* panel = view->AddComponent<UIPanel>();
    panel->clipping = true;
    // The view reaches 150 from its middle in each direction, which gives the limits checked at
    // the end.
    panel->clipSize = {300, 300};
    auto* scroll = view->AddComponent<UIScrollView>();
    scroll->movement = UIScrollMovement::Vertical;
    GameObject* content = Make("Content", view);
    GameObject* item = MakeButton(content, "Item", {0, 0});  // 200x100: fits in the view
    item->AddComponent<UIDragScrollView>();                  // drags on the item scroll the view
    Step();
    // Drag the item down by 200 pixels: the content follows (vertically only), no click.
    for (int i = 0; i <= 10; ++i) PointerFrame(true, centre + glm::vec2(5.0f * i, -20.0f * i));
    EXPECT_TRUE(scroll->isDragging());
    PointerFrame(false, centre + glm::vec2(50.0f, -200.0f));
    EXPECT_EQ(content->transform()->localPosition().x, 0.0f);
    // The limit is looser than the full 200, so the content need not match the pointer exactly.
    EXPECT_LT(content->transform()->localPosition().y, -150.0f);
    EXPECT_EQ(Got(item), (std::vector<std::string>{"OnPress(true)", "OnPress(false)"}));
    // Released outside the view: the content glides back until the item is inside again.
    StepSeconds(2.0);
    UIRect bounds;
    ASSERT_TRUE(UISystem::Get().Bounds(content, view, bounds));
    // Following the whole drag would put the item's lower edge near -250, so it has to come back
    // by about 100. The extra 0.6 allows for a glide that stops just short.
    EXPECT_GE(bounds.min.y, -150.0f - 0.6f);
    EXPECT_LE(bounds.max.y, 150.0f + 0.6f);
}

}  // namespace
