/*
 * Connects a wheel component to the physics world and reports the wheel's state back to game code.
 * Enabling sets a starting suspension extension and then registers the wheel; disabling,
 * destroying or deleting it removes it while wheel_ is set. The queries read the contact,
 * extension and roll angle held in the component, and only attachedRigidbody() has to flush the
 * world first.
 */
#include "platform/physics/WheelCollider.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

REGISTER_COMPONENT(WheelCollider);

void JointSpring::Bind(ClassBinder<JointSpring>& b) {
    b.Field("spring", &JointSpring::spring);
    b.Field("damper", &JointSpring::damper);
    b.Field("targetPosition", &JointSpring::targetPosition);
}
void WheelFrictionCurve::Bind(ClassBinder<WheelFrictionCurve>& b) {
    b.Field("extremumSlip", &WheelFrictionCurve::extremumSlip);
    b.Field("extremumValue", &WheelFrictionCurve::extremumValue);
    b.Field("asymptoteSlip", &WheelFrictionCurve::asymptoteSlip);
    b.Field("asymptoteValue", &WheelFrictionCurve::asymptoteValue);
    b.Field("stiffness", &WheelFrictionCurve::stiffness);
}
// rpm, isGrounded and sprungMass are bound with a getter alone; the tuning values and inputs are
// plain fields, so writing one calls nothing in the world.
void WheelCollider::Bind(ClassBinder<WheelCollider>& b) {
    b.Inherit<Component>();
    b.Field("mass", &WheelCollider::mass);
    b.Field("radius", &WheelCollider::radius);
    b.Field("suspensionDistance", &WheelCollider::suspensionDistance);
    b.Field("suspensionSpring", &WheelCollider::suspensionSpring);
    b.Field("center", &WheelCollider::center);
    b.Field("forceAppPointDistance", &WheelCollider::forceAppPointDistance);
    b.Field("rollInfluence", &WheelCollider::rollInfluence);
    b.Field("rollingResistance", &WheelCollider::rollingResistance);
    b.Field("wheelDampingRate", &WheelCollider::wheelDampingRate);
    b.Field("forwardFriction", &WheelCollider::forwardFriction);
    b.Field("sidewaysFriction", &WheelCollider::sidewaysFriction);
    b.Field("motorTorque", &WheelCollider::motorTorque);
    b.Field("brakeTorque", &WheelCollider::brakeTorque);
    b.Field("steerAngle", &WheelCollider::steerAngle);
    b.Property("rpm", &WheelCollider::rpm);
    b.Property("isGrounded", &WheelCollider::isGrounded);
    b.Property("sprungMass", &WheelCollider::sprungMass);
}

WheelCollider::~WheelCollider() {
    if (wheel_) PhysicsWorld::Get().RemoveWheel(this);
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    // In the air the caller's hit is left untouched, so it may be read only after a true result.
    if (!grounded_) return false;
    hit = hit_;
    return true;
}

void WheelCollider::GetWorldPose(glm::vec3& pos, glm::quat& rot) const {
    const Transform* t = transform();
    // The wheel hangs below its centre point along the object's up axis: an extension of 0.2 puts
    // it 0.2 lower, and 0 puts it at the centre itself.
    pos = t->TransformPoint(center) - t->up() * extension_;
    // Roll about X and steering about Y are combined in the object's local space, then carried
    // into the world by its rotation.
    rot = t->rotation() * Transform::Euler(glm::vec3(rollAngle_, steerAngle, 0.0f));
}

Rigidbody* WheelCollider::attachedRigidbody() const {
    if (wheel_) {
        // A newly added wheel may still be pending, so the flush comes before owner is read, and
        // wheel_ is tested again after it.
        PhysicsWorld::Get().Flush();
        if (wheel_ && wheel_->owner) return wheel_->owner->rb;
    }
    return nullptr;
}
void WheelCollider::OnEnable() {
    // Gives GetWorldPose a sensible pose before the first step: a distance of 0.3 with a target of
    // 0.5 starts at 0.15. The clamps keep the result between 0 and the full distance, and a
    // negative distance counts as 0.
    extension_ = std::max(suspensionDistance, 0.0f) * std::clamp(suspensionSpring.targetPosition, 0.0f, 1.0f);
    PhysicsWorld::Get().AddWheel(this);
}
void WheelCollider::OnDisable() { if (wheel_) PhysicsWorld::Get().RemoveWheel(this); }
void WheelCollider::OnDestroy() { if (wheel_) PhysicsWorld::Get().RemoveWheel(this); }
