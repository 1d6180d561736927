// Shows and hides an object on messages, so buttons and tweens can open and close panels through
// bindings set in the scene: "Show", "Hide", "Toggle", and "Replay" (hide, then show again, which
// restarts whatever the object plays when it appears).
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

class UIActiveSwitch : public Component {
    COMPONENT_CLASS(UIActiveSwitch);

    Ref<GameObject> target;  // empty: this object

    void Show();
    void Hide();
    void Toggle();
    void Replay();

private:
    GameObject* Target() const;
};
