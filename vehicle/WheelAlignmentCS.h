// Places a visible wheel model where its physics wheel touches the ground, and rolls and steers
// it with that wheel.
#pragma once

#include "platform/engine/GameObject.h"

class WheelCollider;

class WheelAlignmentCS : public Component {
    COMPONENT_CLASS(WheelAlignmentCS);

    Ref<WheelCollider> CorrespondingCollider;  // the physics wheel followed
    float RotationValue = 0.0f;                // accumulated roll, degrees
    float SteeringAngle = 0.0f;                // unused

    void Update() override;
};
