/*
 * Passes click and press notifications on as messages that carry mButtonID, and remembers an open
 * press in held_ so that OnDisable can send the release. Without a listener nothing is sent, but
 * held_ still follows the finger.
 */
#include "ui/ButtonEventListener.h"

REGISTER_COMPONENT(ButtonEventListener);

void ButtonEventListener::Bind(ClassBinder<ButtonEventListener>& b) {
    b.Inherit<Component>();
    b.Field("mButtonID", &ButtonEventListener::mButtonID);
    b.Field("mMessageListenerObject", &ButtonEventListener::mMessageListenerObject);
    b.Message("OnClick", &ButtonEventListener::OnClick);
    b.Message("OnPress", &ButtonEventListener::OnPress);
}

void ButtonEventListener::OnClick() {
    static const MessageId kOnClick("OnClick");
    if (GameObject* target = mMessageListenerObject.Get()) target->SendMessage(kOnClick, mButtonID);
}

namespace {
// Shared by OnPress and OnDisable, so a forced release looks the same to the listener as a real
// one.
const MessageId& OnReleaseId() {
    static const MessageId id("OnRelease");
    return id;
}
}  // namespace

void ButtonEventListener::OnPress(bool isPressed) {
    static const MessageId kOnPress("OnPress");
    held_ = isPressed;
    if (GameObject* target = mMessageListenerObject.Get()) target->SendMessage(isPressed ? kOnPress : OnReleaseId(), mButtonID);
}

void ButtonEventListener::OnDisable() {
    // The driving display hides when a refill window opens; a pedal held then would otherwise
    // stay down after the window has closed.
    if (!held_) return;
    // Cleared so that a second disable without a new press sends no further release.
    held_ = false;
    if (GameObject* target = mMessageListenerObject.Get()) target->SendMessage(OnReleaseId(), mButtonID);
}
