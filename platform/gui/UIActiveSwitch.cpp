/*
 * Turns messages into SetActive calls on one object. Each handler resolves that object through
 * Target at the moment it runs, so a changed reference takes effect on the next message.
 */
#include "platform/gui/UIActiveSwitch.h"

REGISTER_COMPONENT(UIActiveSwitch);

void UIActiveSwitch::Bind(ClassBinder<UIActiveSwitch>& b) {
    b.Inherit<Component>();
    b.Field("target", &UIActiveSwitch::target);
    b.Message("Show", &UIActiveSwitch::Show);
    b.Message("Hide", &UIActiveSwitch::Hide);
    b.Message("Toggle", &UIActiveSwitch::Toggle);
    b.Message("Replay", &UIActiveSwitch::Replay);
}

GameObject* UIActiveSwitch::Target() const { return target ? target.Get() : gameObject(); }

void UIActiveSwitch::Show() {
    if (GameObject* t = Target()) t->SetActive(true);
}

void UIActiveSwitch::Hide() {
    if (GameObject* t = Target()) t->SetActive(false);
}

void UIActiveSwitch::Toggle() {
    if (GameObject* t = Target()) t->SetActive(!t->activeSelf());
}

void UIActiveSwitch::Replay() {
    if (GameObject* t = Target()) {
        // Hiding first makes the following SetActive(true) a real change even when the target was
        // already showing.
        t->SetActive(false);
        t->SetActive(true);
    }
}
