/*
 * Copies six tuning values between a stored record and a live physics wheel, in either direction.
 */
#include "vehicle/WheelColliderData.h"

#include "platform/physics/WheelCollider.h"

void WheelColliderData::Bind(ClassBinder<WheelColliderData>& b) {
    b.Field("Mass", &WheelColliderData::Mass);
    b.Field("Radius", &WheelColliderData::Radius);
    b.Field("WheelDampingRate", &WheelColliderData::WheelDampingRate);
    b.Field("SupressionDistance", &WheelColliderData::SupressionDistance);
    b.Field("ForceAppPointDistance", &WheelColliderData::ForceAppPointDistance);
    b.Field("Spring", &WheelColliderData::Spring);
    b.Field("Damper", &WheelColliderData::Damper);
    b.Field("TargetPosition", &WheelColliderData::TargetPosition);
}

// Every value is written unconditionally, so a record left at its defaults gives the wheel zero
// mass, radius and spring; fill the record first.
void WheelColliderData::ApplyTo(WheelCollider& wheel) const {
    wheel.mass = Mass;
    wheel.radius = Radius;
    wheel.suspensionDistance = SupressionDistance;
    wheel.suspensionSpring.spring = Spring;
    wheel.suspensionSpring.damper = Damper;
    wheel.suspensionSpring.targetPosition = TargetPosition;
}

// WheelDampingRate and ForceAppPointDistance keep what they held: a fresh record still has 0 in
// both after a capture, and a loaded one keeps its stored values.
void WheelColliderData::CaptureFrom(const WheelCollider& wheel) {
    Mass = wheel.mass;
    Radius = wheel.radius;
    SupressionDistance = wheel.suspensionDistance;
    const JointSpring& spring = wheel.suspensionSpring;
    Spring = spring.spring;
    Damper = spring.damper;
    TargetPosition = spring.targetPosition;
}
