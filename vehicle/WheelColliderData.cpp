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

void WheelColliderData::ApplyTo(WheelCollider& wheel) const {
    wheel.SetMass(Mass);
    wheel.SetRadius(Radius);
    wheel.SetSuspensionDistance(SupressionDistance);
    JointSpring spring;
    spring.spring = Spring;
    spring.damper = Damper;
    spring.targetPosition = TargetPosition;
    wheel.SetSuspensionSpring(spring);
}

void WheelColliderData::CaptureFrom(const WheelCollider& wheel) {
    Mass = wheel.mass();
    Radius = wheel.radius();
    SupressionDistance = wheel.suspensionDistance();
    const JointSpring spring = wheel.suspensionSpring();
    Spring = spring.spring;
    Damper = spring.damper;
    TargetPosition = spring.targetPosition;
}
