// Turns the toolkit's tap notifications on a button into one command message to a controller:
// "OnClick", "OnPress" or "OnRelease" with the button's GAME_EVENT.
#pragma once

#include "core/GameEvent.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

class ButtonEventListener : public Component {
    COMPONENT_CLASS(ButtonEventListener);

    GAME_EVENT mButtonID = GAME_EVENT::NOT_DEFINED;
    Ref<GameObject> mMessageListenerObject;  // receives the commands; may be empty

    /// A completed tap (also called directly for the keyboard's current selection).
    void OnClick();
    /// Finger down (true) or lifted (false).
    void OnPress(bool isPressed);

    /// A button hidden while held never hears the finger lift: it lets go when it goes away.
    void OnDisable() override;

private:
    bool held_ = false;  // a press was forwarded without its release
};
