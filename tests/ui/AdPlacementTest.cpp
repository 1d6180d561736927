// The UI parts that depend on ads: positions that make room for the banner, and the full-screen
// ads drawn by the toolkit taking the pointer until the viewer closes them.
#include <gtest/gtest.h>

#include "gui/UiTestSupport.h"
#include "platform/ads/AdDisplay.h"
#include "platform/ads/DesktopAdService.h"
#include "platform/gui/TweenPosition.h"
#include "platform/gui/UIAdOverlay.h"
#include "platform/gui/UIButton.h"
#include "platform/gui/UISprite.h"
#include "platform/gui/UISystem.h"
#include "services/AdsHandler.h"
#include "ui/AccomplishWidgetPositioning.h"
#include "ui/UiPosition.h"

namespace {

// Checks how layout and pointer input react to ads. The layout tests prepare tweens and positions,
// let the components start, and read back the tween ends and transforms. The full-screen test
// takes one interstitial through load, show and close while a probe on a button beneath records
// the messages that get through.
class AdPlacementTest : public UiFixture {};

TEST_F(AdPlacementTest, AccomplishPanelMovesDownWithAProfile) {
    GameObject* data = Make("GameData");
    data->SetTag("GameData");
    data->AddComponent(ClassRegistry::Get().Find("GameData"));
    GameObject* panel = Make("Panel");
    // Kept inactive until the component's fields are assigned, so its start-up code finds both
    // containers set.
    panel->SetActive(false);
    GameObject* message = Make("Message", panel);
    message->transform()->SetLocalPosition({0, 100, 0});
    auto* mt = message->AddComponent<TweenPosition>();
    mt->SetEnabled(false);
    mt->from = {0, 100, 0};
    mt->to = {0, 120, 0};
    GameObject* buttons = Make("Buttons", panel);
    auto* bt = buttons->AddComponent<TweenPosition>();
    bt->SetEnabled(false);
    auto* a = panel->AddComponent<AccomplishWidgetPositioning>();
    a->AccomplishMessageContainer = message;
    a->ButtonContainer = buttons;
    panel->SetActive(true);
    // Both ends of the message tween drop by 90, from 100 to 10 and from 120 to 30, so the length
    // of the movement stays 20. The message itself is placed at the start of its tween.
    EXPECT_EQ(mt->from.y, 10.0f);
    EXPECT_EQ(mt->to.y, 30.0f);
    EXPECT_EQ(message->transform()->position().y, 10.0f);
    EXPECT_EQ(bt->from.y, -90.0f);  // a tween from 0 to 0 now goes from -90 to -50
    EXPECT_EQ(bt->to.y, -50.0f);
    // Unlike the message, the buttons are placed at the end of their tween.
    EXPECT_EQ(buttons->transform()->position().y, -50.0f);
}

TEST_F(AdPlacementTest, UiPositionFollowsTheAdsSwitch) {
    GameObject* ui = Make("Bar");
    ui->SetActive(false);
    ui->transform()->SetLocalPosition({0, 300, 0});
    ui->AddComponent<UiPosition>()->adEnabledPosition = {0, 240, 0};
    ui->SetActive(true);
    Step();
    EXPECT_EQ(ui->transform()->localPosition().y, 300.0f);  // no ads handler: stays

    GameObject* handler = Make("AdsHandler");
    handler->SetTag("AdsHandler");
    handler->AddComponent<AdsHandler>()->SetAdsEnabled(true);
    // A new object, created with the handler already in place. Its target is set after the
    // component was added to an active object, which works because the position is applied in the
    // following frame.
    GameObject* second = Make("Bar 2");
    second->AddComponent<UiPosition>()->adEnabledPosition = {0, 240, 0};
    Step();
    EXPECT_EQ(second->transform()->localPosition().y, 240.0f);
}

TEST_F(AdPlacementTest, FullScreenAdTakesThePointerUntilClosed) {
    GameObject* root = MakeRoot();
    GameObject* button = Make("Button", root);
    // The sprite lies under both tap points used below, so a tap that passed through the ad would
    // show up in the probe.
    auto* cover = button->AddComponent<UISprite>();  // under the whole screen
    cover->width = 2000;
    cover->height = 2000;
    button->AddComponent<UIButton>();
    auto* probe = button->AddComponent<UiMessageProbe>();

    DesktopAdService& service = DesktopAdService::Get();
    DesktopAdSettings settings;
    settings.loadTime = 0.1f;
    // With so long a view time, a close within this test can only come from the tap on the Close
    // button.
    settings.viewTime = 100.0f;  // the simulated viewer would wait long
    service.SetSettings(settings);
    std::unique_ptr<InterstitialAd> ad = AdService::Current().CreateInterstitial("test-interstitial");
    bool closed = false;
    ad->OnClosed = [&] { closed = true; };
    ad->Load(AdRequest{});
    StepSeconds(0.3);
    ASSERT_TRUE(ad->IsLoaded());
    // The press must reach the button before the ad shows, to cover a pointer that is already
    // down. The button then gets its release while the pointer is still held.
    PointerFrame(true, {200, 200});  // held on the button when the ad appears
    ad->Show();
    PointerFrame(true, {200, 200});
    PointerFrame(true, {200, 200});
    ASSERT_EQ(AdDisplay::Get()->State().fullScreen, AdKind::Interstitial);
    EXPECT_EQ(probe->got, (std::vector<std::string>{"OnPress(true)", "OnPress(false)"}));  // let go, no click
    // Lifts the pointer so that the next tap begins with a fresh press.
    PointerFrame(false, {200, 200});

    probe->got.clear();
    TapAt({200, 200});  // the game beneath sees nothing
    EXPECT_TRUE(probe->got.empty());
    glm::vec2 a, b;
    ASSERT_TRUE(UIAdOverlay::ButtonRect(UISystem::Get().screenSize(), a, b));
    // The midpoint of the two corners filled in by ButtonRect lies inside the button whatever the
    // screen size.
    TapAt((a + b) * 0.5f);  // Close
    Step(2);
    EXPECT_TRUE(closed);
    EXPECT_EQ(AdDisplay::Get()->State().fullScreen, AdKind::None);
    TapAt({200, 200});
    // The same tap that gave no message under the ad now gives three, so input has returned to the
    // game.
    EXPECT_EQ(probe->got.size(), 3u);
}

}  // namespace
