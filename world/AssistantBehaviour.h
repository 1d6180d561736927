// The broken version of a breakable prop: after the break its pieces fall for a while, then
// freeze where they lie, and later the whole prop disappears.
#pragma once

#include "platform/engine/GameObject.h"

class AssistantBehaviour : public Component {
    COMPONENT_CLASS(AssistantBehaviour);

    bool DisablePhysicAfterDestroy = false;   // freeze the pieces after DisablePhysicTime
    float DisablePhysicTime = 1.0f;           // seconds
    float DisablePhysicElapsedTime = 0.0f;
    bool IsDisapear = false;                  // remove the prop after DisapearTime
    float DisapearTime = 1.0f;                // seconds
    float DisapearElapsedTime = 0.0f;
    bool DestroyAfterDisapear = false;        // destroy instead of deactivating

    void LateUpdate() override;

private:
    void FreezePieces();
};
