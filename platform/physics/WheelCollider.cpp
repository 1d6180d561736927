/*
 * Holds a wheel's settings and the results of the last physics step; the suspension and tyre
 * forces are worked out by WheelSolver, which writes the contact, extension and spin back into the
 * private members. OnEnable registers the wheel with the world, and disabling or destroying it
 * removes it. The getters return stored state, except that attachedRigidbody flushes pending
 * changes before looking up the owner.
 */
#include "platform/physics/WheelCollider.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

REGISTER_COMPONENT(WheelCollider);

// Bounds of physical sense for files and scripts: SI units, angles in degrees.
void JointSpring::Bind(ClassBinder<JointSpring>& b) {
    // These fields bind straight to the members with no setter in between, so WheelSolver clamps
    // spring, damper and target again when it uses them.
    b.Field("spring", &JointSpring::spring, {0, 1e8});
    b.Field("damper", &JointSpring::damper, {0, 1e7});
    b.Field("targetPosition", &JointSpring::targetPosition, {0, 1});
}
void WheelFrictionCurve::Bind(ClassBinder<WheelFrictionCurve>& b) {
    b.Field("extremumSlip", &WheelFrictionCurve::extremumSlip, {0, 100});
    b.Field("extremumValue", &WheelFrictionCurve::extremumValue, {0, 100});
    // Each range covers one field alone, so this may lie below extremumSlip; Grip then drops
    // straight to asymptoteValue past extremumSlip, with no slope between.
    b.Field("asymptoteSlip", &WheelFrictionCurve::asymptoteSlip, {0, 100});
    b.Field("asymptoteValue", &WheelFrictionCurve::asymptoteValue, {0, 100});
    b.Field("stiffness", &WheelFrictionCurve::stiffness, {0, 100});
}
void WheelCollider::Bind(ClassBinder<WheelCollider>& b) {
    b.Inherit<Component>();
    b.Field("mass", &WheelCollider::mass, {1e-3, 1e4});
    b.Field("radius", &WheelCollider::radius, {1e-3, 10});
    b.Field("suspensionDistance", &WheelCollider::suspensionDistance, {0, 10});
    b.Field("suspensionSpring", &WheelCollider::suspensionSpring);
    b.Field("center", &WheelCollider::center, {-1e3, 1e3});
    b.Field("forceAppPointDistance", &WheelCollider::forceAppPointDistance, {-10, 10});
    b.Field("rollInfluence", &WheelCollider::rollInfluence, {-10, 10});
    b.Field("rollingResistance", &WheelCollider::rollingResistance, {0, 10});
    b.Field("wheelDampingRate", &WheelCollider::wheelDampingRate, {0, 1e4});
    b.Field("forwardFriction", &WheelCollider::forwardFriction);
    b.Field("sidewaysFriction", &WheelCollider::sidewaysFriction);
    b.Field("motorTorque", &WheelCollider::motorTorque, {-1e7, 1e7});
    b.Field("brakeTorque", &WheelCollider::brakeTorque, {0, 1e7});
    b.Field("steerAngle", &WheelCollider::steerAngle, {-90, 90});
    b.Property("rpm", &WheelCollider::rpm);
    b.Property("isGrounded", &WheelCollider::isGrounded);
    b.Property("sprungMass", &WheelCollider::sprungMass);
}

WheelCollider::~WheelCollider() {
    if (wheel_) PhysicsWorld::Get().RemoveWheel(this);
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    // hit_ still holds the last contact after the wheel leaves the ground, so the flag alone tells
    // whether it is current.
    if (!grounded_) return false;
    hit = hit_;
    return true;
}

void WheelCollider::GetWorldPose(glm::vec3& pos, glm::quat& rot) const {
    const Transform* t = transform();
    pos = t->TransformPoint(center) - t->up() * extension_;
    // steerAngle is read live while the roll and extension date from the last step, so new
    // steering shows at once.
    rot = t->rotation() * Transform::Euler(glm::vec3(rollAngle_, steerAngle, 0.0f));
}

Rigidbody* WheelCollider::attachedRigidbody() const {
    if (wheel_) {
        PhysicsWorld::Get().Flush();
        // Tested again because the flush runs world code that may change wheel_ or its owner.
        if (wheel_ && wheel_->owner) return wheel_->owner->rb;
    }
    return nullptr;
}
void WheelCollider::OnEnable() {
    // Starts the wheel at its rest position, so the pose is sensible before the first step: the
    // defaults give 0.3 × 0.5 = 0.15 m below the top of the travel.
    extension_ = std::max(suspensionDistance, 0.0f) * std::clamp(suspensionSpring.targetPosition, 0.0f, 1.0f);
    PhysicsWorld::Get().AddWheel(this);
}
void WheelCollider::OnDisable() { if (wheel_) PhysicsWorld::Get().RemoveWheel(this); }
void WheelCollider::OnDestroy() { if (wheel_) PhysicsWorld::Get().RemoveWheel(this); }
