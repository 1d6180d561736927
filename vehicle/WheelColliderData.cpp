/*
 * Binds a wheel's tuning values with their allowed ranges and copies them to and from a physics
 * wheel. ApplyTo and CaptureFrom handle the same six values, so a capture followed by an apply
 * restores them.
 */
#include "vehicle/WheelColliderData.h"

#include "platform/physics/WheelCollider.h"

// Bounds of physical sense: kilograms, metres, newtons per metre and newton seconds per metre.
void WheelColliderData::Bind(ClassBinder<WheelColliderData>& b) {
    b.Field("Mass", &WheelColliderData::Mass, {0, 1000});
    b.Field("Radius", &WheelColliderData::Radius, {0, 3});
    b.Field("WheelDampingRate", &WheelColliderData::WheelDampingRate, {0, 1000});
    b.Field("SupressionDistance", &WheelColliderData::SupressionDistance, {0, 2});
    b.Field("ForceAppPointDistance", &WheelColliderData::ForceAppPointDistance, {-2, 2});
    b.Field("Spring", &WheelColliderData::Spring, {0, 1e7});
    b.Field("Damper", &WheelColliderData::Damper, {0, 1e6});
    b.Field("TargetPosition", &WheelColliderData::TargetPosition, {0, 1});
}

// The spring's members are set one by one, so anything else held in suspensionSpring keeps its
// value.
void WheelColliderData::ApplyTo(WheelCollider& wheel) const {
    wheel.mass = Mass;
    wheel.radius = Radius;
    wheel.suspensionDistance = SupressionDistance;
    wheel.suspensionSpring.spring = Spring;
    wheel.suspensionSpring.damper = Damper;
    wheel.suspensionSpring.targetPosition = TargetPosition;
}

// WheelDampingRate and ForceAppPointDistance are not read here, so they keep what the record
// already held.
void WheelColliderData::CaptureFrom(const WheelCollider& wheel) {
    Mass = wheel.mass;
    Radius = wheel.radius;
    SupressionDistance = wheel.suspensionDistance;
    const JointSpring& spring = wheel.suspensionSpring;
    Spring = spring.spring;
    Damper = spring.damper;
    TargetPosition = spring.targetPosition;
}
