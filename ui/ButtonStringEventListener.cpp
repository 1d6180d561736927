/*
 * Relays clicks, presses and releases to a listener object under a string id, and sets the
 * button's looks on request. The two directions share no state: the relaying methods use the id
 * and the listener, while the label, star and lock methods work on their own linked objects. A
 * link that is not set makes its step do nothing.
 */
#include "ui/ButtonStringEventListener.h"

REGISTER_COMPONENT(ButtonStringEventListener);

void ButtonStringEventListener::Bind(ClassBinder<ButtonStringEventListener>& b) {
    b.Inherit<Component>();
    b.Field("mButtonID", &ButtonStringEventListener::mButtonID);
    b.Field("mMessageListenerObject", &ButtonStringEventListener::mMessageListenerObject);
    b.Field("ImageButtonlabel", &ButtonStringEventListener::ImageButtonlabel);
    b.Field("starSprite_0", &ButtonStringEventListener::starSprite_0);
    b.Field("starSprite_1", &ButtonStringEventListener::starSprite_1);
    b.Field("starSprite_2", &ButtonStringEventListener::starSprite_2);
    b.Field("starSprite_3", &ButtonStringEventListener::starSprite_3);
    b.Field("IsLocked", &ButtonStringEventListener::IsLocked);
    // The property has no storage of its own: reads and writes go straight to the label, so
    // without a label a written text is lost and reads give an empty string.
    b.Property("LabelText", &ButtonStringEventListener::LabelText, &ButtonStringEventListener::SetLabelText);
    b.Message("OnClick", &ButtonStringEventListener::OnClick);
    b.Message("OnPress", &ButtonStringEventListener::OnPress);
    b.Message("SetStarCount", &ButtonStringEventListener::SetStarCount);
    b.Message("Lock", &ButtonStringEventListener::Lock);
}

void ButtonStringEventListener::OnClick() {
    static const MessageId kOnClick("OnClick");
    if (GameObject* target = mMessageListenerObject.Get()) target->SendMessage(kOnClick, mButtonID);
}

void ButtonStringEventListener::OnPress(bool isPressed) {
    static const MessageId kOnPress("OnPress");
    static const MessageId kOnRelease("OnRelease");
    // One notification with a flag becomes one of two messages: true sends "OnPress", false sends
    // "OnRelease".
    if (GameObject* target = mMessageListenerObject.Get()) target->SendMessage(isPressed ? kOnPress : kOnRelease, mButtonID);
}

std::string ButtonStringEventListener::LabelText() const {
    UILabel* l = ImageButtonlabel.Get();
    return l ? l->text : std::string();
}

void ButtonStringEventListener::SetLabelText(const std::string& text) {
    if (UILabel* l = ImageButtonlabel.Get()) l->SetText(text);
}

void ButtonStringEventListener::SetStarCount(int32_t star) {
    const Ref<GameObject>* stars[4] = {&starSprite_0, &starSprite_1, &starSprite_2, &starSprite_3};
    for (int i = 0; i < 4; ++i) {
        // All linked stars are set on each call, so going from 3 to 1 turns starSprite_3 off and
        // starSprite_1 on without knowing the earlier rating. The rating is compared with the
        // index and never used as one, so an odd value cannot read outside the array.
        if (GameObject* s = stars[i]->Get()) s->SetActive(i == star);
    }
}

void ButtonStringEventListener::Lock() {
    // This only switches the lock on; no method of this class hides it again.
    if (GameObject* l = IsLocked.Get()) l->SetActive(true);
}
