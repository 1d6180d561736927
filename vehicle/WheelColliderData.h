// Set-up of one physics wheel as stored in a sweeper's tuning record.
#pragma once

#include "platform/engine/Reflection.h"

class WheelCollider;

struct WheelColliderData {
    RECORD_CLASS(WheelColliderData);

    float Mass = 0.0f;
    float Radius = 0.0f;
    float WheelDampingRate = 0.0f;       // kept in the record only; never reaches the wheel
    float SupressionDistance = 0.0f;     // suspension travel
    float ForceAppPointDistance = 0.0f;  // kept in the record only; never reaches the wheel
    float Spring = 0.0f;
    float Damper = 0.0f;
    float TargetPosition = 0.0f;         // rest position along the travel, 0..1

    /// Mass, radius, suspension distance and spring onto the wheel.
    void ApplyTo(WheelCollider& wheel) const;
    /// The same values read back from the wheel.
    void CaptureFrom(const WheelCollider& wheel);
};
