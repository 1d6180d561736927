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

void ButtonEventListener::OnPress(bool isPressed) {
    static const MessageId kOnPress("OnPress");
    static const MessageId kOnRelease("OnRelease");
    if (GameObject* target = mMessageListenerObject.Get()) target->SendMessage(isPressed ? kOnPress : kOnRelease, mButtonID);
}
