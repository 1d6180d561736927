// Button listeners turn taps into command messages to their controller.
#include <gtest/gtest.h>

#include "gui/UiTestSupport.h"
#include "platform/gui/UIButton.h"
#include "platform/gui/UISprite.h"
#include "ui/ButtonEventListener.h"
#include "ui/ButtonStringEventListener.h"

namespace {

// Checks the route from a tap to the object that acts on it. The fixture builds a tappable button,
// a listener on it translates the toolkit's press, release and click into messages that carry its
// own ID, and a UiMessageProbe on the receiver records them as strings in order of arrival. Most
// tests compare that whole list, so a missing, repeated or reordered message fails. The string
// listener is also driven by direct calls, which covers its stars, lock and label without any
// pointer input.
class ButtonRoutingTest : public UiFixture {
protected:
    // The probe sits on the button itself, so it records the toolkit's raw messages such as
    // "OnPress(true)". A test that wants the translated messages puts a second probe on the
    // receiver.
    GameObject* MakeButton(GameObject* root) {
        GameObject* go = Make("Button", root);
        go->AddComponent<UISprite>();
        go->AddComponent<UIButton>();
        go->AddComponent<UiMessageProbe>();
        return go;
    }
};

TEST_F(ButtonRoutingTest, TapReachesTheControllerAsPressReleaseClick) {
    GameObject* root = MakeRoot();
    GameObject* controller = Make("Controller");
    auto* probe = controller->AddComponent<UiMessageProbe>();
    GameObject* button = MakeButton(root);
    auto* l = button->AddComponent<ButtonEventListener>();
    l->mButtonID = GAME_EVENT::BTN_PLAY;
    l->mMessageListenerObject = controller;
    Step();
    ASSERT_TRUE(Tap(button));
    EXPECT_EQ(probe->got, (std::vector<std::string>{"OnPress(BTN_PLAY)", "OnRelease(BTN_PLAY)", "OnClick(BTN_PLAY)"}));

    // The keyboard path calls the tap routine directly.
    probe->got.clear();
    // Only the click is expected here: the press and release messages come from OnPress, which a
    // direct call to OnClick does not go through.
    l->OnClick();
    EXPECT_EQ(probe->got, std::vector<std::string>{"OnClick(BTN_PLAY)"});
}

TEST_F(ButtonRoutingTest, ButtonHiddenWhileHeldLetsGo) {
    // The heads-up display gives way to a refill window while the gas pedal is held: the finger
    // lifts over a hidden button, so the release must come from the button going away.
    GameObject* root = MakeRoot();
    GameObject* car = Make("Car");
    auto* probe = car->AddComponent<UiMessageProbe>();
    GameObject* hud = Make("Hud", root);
    GameObject* gas = MakeButton(hud);
    auto* l = gas->AddComponent<ButtonEventListener>();
    l->mButtonID = GAME_EVENT::BTN_ACCELERATOR;
    l->mMessageListenerObject = car;
    Step();
    PointerFrame(true, {640, 360});
    PointerFrame(true, {640, 360});
    // The parent is hidden, not the button, so the release has to work when the button goes
    // inactive through its hierarchy. The pointer lifts only afterwards, and the expected list has
    // one release and no click.
    hud->SetActive(false);
    PointerFrame(false, {640, 360});
    EXPECT_EQ(probe->got, (std::vector<std::string>{"OnPress(BTN_ACCELERATOR)", "OnRelease(BTN_ACCELERATOR)"}));

    // Hiding a button that is not held sends nothing.
    probe->got.clear();
    hud->SetActive(true);
    Step();
    ASSERT_TRUE(Tap(gas));
    hud->SetActive(false);
    EXPECT_EQ(probe->got, (std::vector<std::string>{"OnPress(BTN_ACCELERATOR)", "OnRelease(BTN_ACCELERATOR)",
                                                    "OnClick(BTN_ACCELERATOR)"}));
}

TEST_F(ButtonRoutingTest, EmptyReceiverSendsNothing) {
    GameObject* root = MakeRoot();
    GameObject* button = MakeButton(root);
    auto* l = button->AddComponent<ButtonEventListener>();
    auto* s = button->AddComponent<ButtonStringEventListener>();
    l->mButtonID = GAME_EVENT::BTN_GO;
    s->mButtonID = "Mission_1";
    Step();
    // Both listeners have an ID but no mMessageListenerObject, so the tap must pass through them
    // without a message or a crash.
    ASSERT_TRUE(Tap(button));
    // Only the toolkit's own messages arrived; the listeners had nobody to tell.
    EXPECT_EQ(button->GetComponent<UiMessageProbe>()->got,
              (std::vector<std::string>{"OnPress(true)", "OnPress(false)", "OnClick"}));
}

TEST_F(ButtonRoutingTest, StringListenerForwardsItsTextAndShowsStarsAndLock) {
    GameObject* controller = Make("Controller");
    auto* probe = controller->AddComponent<UiMessageProbe>();
    GameObject* go = Make("Item");
    auto* s = go->AddComponent<ButtonStringEventListener>();
    s->mButtonID = "Mission_7";
    s->mMessageListenerObject = controller;
    s->OnPress(true);
    s->OnPress(false);
    s->OnClick();
    EXPECT_EQ(probe->got,
              (std::vector<std::string>{"OnPress(Mission_7)", "OnRelease(Mission_7)", "OnClick(Mission_7)"}));

    GameObject* stars[4];
    for (int i = 0; i < 4; ++i) stars[i] = Make("Star" + std::to_string(i), go);
    s->starSprite_0 = stars[0];
    s->starSprite_1 = stars[1];
    s->starSprite_2 = stars[2];
    s->starSprite_3 = stars[3];
    // The count selects one star by index and does not light a row: 2 shows only star 2, and 0
    // shows star 0. The values 4 and -1 match no index, so all four stars end up hidden.
    for (int count : {0, 1, 2, 3, 4, -1}) {
        s->SetStarCount(count);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(stars[i]->activeSelf(), i == count) << "stars " << count << ", star " << i;
    }
    s->starSprite_2 = nullptr;  // an unset star is skipped
    s->SetStarCount(2);

    GameObject* lock = Make("Lock", go);
    lock->SetActive(false);
    s->IsLocked = lock;
    s->Lock();
    EXPECT_TRUE(lock->activeSelf());

    // Without a label the getter returns an empty text, so callers need no check of their own.
    EXPECT_EQ(s->LabelText(), "");
    auto* label = Make("Label", go)->AddComponent<UILabel>();
    s->ImageButtonlabel = label;
    s->SetLabelText("7");
    EXPECT_EQ(label->text, "7");
    EXPECT_EQ(s->LabelText(), "7");
}

}  // namespace
