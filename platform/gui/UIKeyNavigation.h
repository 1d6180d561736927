// Marks a tap target as reachable with the keyboard and the gamepad: the arrow keys (and the pad's
// D-pad) move the selection to the nearest such target in that direction, Tab to the next one,
// Return or Space (the pad's A) clicks it. Only the top-most panel's targets take part, so a
// pop-up keeps the selection to itself.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

/// Which arrow keys leave the object: a row whose left and right keys are taken by the screen
/// itself (the garage turns its carousel with them) is Vertical.
ENGINE_ENUM(UINavigationConstraint, Free, Vertical, Horizontal);

class UIKeyNavigation : public Component {
    COMPONENT_CLASS(UIKeyNavigation);

    bool startsSelected = false;  // selected first when its screen is shown and the keys are in use
    UINavigationConstraint constraint = UINavigationConstraint::Free;
    // Explicit neighbours; empty: the nearest target in that direction.
    Ref<GameObject> onUp;
    Ref<GameObject> onDown;
    Ref<GameObject> onLeft;
    Ref<GameObject> onRight;
};
