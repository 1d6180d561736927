/*
 * Keeps a body's settings in plain members and mirrors them into a Bullet body held by the physics
 * world. Most setters store the value and report it through Changed(); code that depends on mass,
 * inertia or constraints goes through Current(), which flushes those reports first. While body_ is
 * null, velocities are read from the stored members and forces are dropped. OnEnable registers the
 * body, and OnDisable, OnDestroy and the destructor take it out again.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"

REGISTER_COMPONENT(Rigidbody);

void Rigidbody::Bind(ClassBinder<Rigidbody>& b) {
    b.Inherit<Component>();
    // The range given here starts at 1e-3, while SetMass accepts any positive finite number and
    // raises it to at least 1e-7.
    b.Property("mass", &Rigidbody::mass, &Rigidbody::SetMass, FieldRange{1e-3, 1e7});  // kilograms
    b.Property("drag", &Rigidbody::drag, &Rigidbody::SetDrag);
    b.Property("angularDrag", &Rigidbody::angularDrag, &Rigidbody::SetAngularDrag);
    b.Property("useGravity", &Rigidbody::useGravity, &Rigidbody::SetUseGravity);
    b.Property("isKinematic", &Rigidbody::isKinematic, &Rigidbody::SetIsKinematic);
    b.Property("detectCollisions", &Rigidbody::detectCollisions, &Rigidbody::SetDetectCollisions);
    b.Property("collisionDetectionMode", &Rigidbody::collisionDetectionMode, &Rigidbody::SetCollisionDetectionMode);
    b.Property("constraints", &Rigidbody::constraints, &Rigidbody::SetConstraints);
    b.Property("centerOfMass", &Rigidbody::centerOfMass, &Rigidbody::SetCenterOfMass);
    b.Property("maxAngularVelocity", &Rigidbody::maxAngularVelocity, &Rigidbody::SetMaxAngularVelocity);
    b.Property("interpolation", &Rigidbody::interpolation, &Rigidbody::SetInterpolation);
    b.Property("velocity", &Rigidbody::velocity, &Rigidbody::SetVelocity);
    b.Property("angularVelocity", &Rigidbody::angularVelocity, &Rigidbody::SetAngularVelocity);
    // Both values are derived, not stored, so they are bound with a getter alone.
    b.Property("worldCenterOfMass", &Rigidbody::worldCenterOfMass);
    b.Property("inertiaTensor", &Rigidbody::inertiaTensor);
    b.Message("WakeUp", &Rigidbody::WakeUp);
    b.Message("Sleep", &Rigidbody::Sleep);
    b.Message("ResetCenterOfMass", &Rigidbody::ResetCenterOfMass);
}

Rigidbody::~Rigidbody() {
    // The world's PhysicsBody points back to this component, so it must be dropped before the
    // memory goes.
    if (body_) PhysicsWorld::Get().RemoveBody(this);
}

namespace {
// Does not flush, so it suits velocities and sleep state, which are written straight into Bullet
// and never wait for a flush.
btRigidBody* Bt(const Rigidbody* rb) { return rb->body_ ? rb->body_->body.get() : nullptr; }
// The Bullet body with every change made so far applied: a push or a query right after a change
// of mass, centre of mass or constraints must see the new values, not those of the last step.
btRigidBody* Current(const Rigidbody* rb) {
    if (!rb->body_) return nullptr;
    PhysicsWorld::Get().Flush();
    // Looked up after the flush, so the pointer is the one in place once the changes are applied.
    return Bt(rb);
}
}  // namespace

void Rigidbody::Changed() {
    if (body_) PhysicsWorld::Get().BodyChanged(this);
}

void Rigidbody::SetMass(float kg) {
    // Every comparison with NaN is false, so the negated test catches NaN along with zero and
    // negatives; isfinite then catches infinity.
    if (!(kg > 0.0f) || !std::isfinite(kg)) {
        Log::Error("Rigidbody on '" + gameObject()->name() + "': mass " + std::to_string(kg) +
                   " is not a positive number; the mass stays " + std::to_string(mass_));
        return;
    }
    // The floor keeps the inverse mass finite: 1e-9 is stored as 1e-7, whose inverse is 1e7.
    mass_ = std::max(kg, 1e-7f);
    Changed();
}
// Negative drag would speed the body up, so -2 is stored as 0.
void Rigidbody::SetDrag(float d) { drag_ = std::max(d, 0.0f); Changed(); }
void Rigidbody::SetAngularDrag(float d) { angularDrag_ = std::max(d, 0.0f); Changed(); }
void Rigidbody::SetUseGravity(bool on) { useGravity_ = on; Changed(); }
void Rigidbody::SetIsKinematic(bool on) {
    // Setting the same mode again costs no flush.
    if (on == isKinematic_) return;
    isKinematic_ = on;
    Changed();
    // Take effect now, so that a velocity set right after lands on the right kind of body.
    if (body_) PhysicsWorld::Get().Flush();
}
void Rigidbody::SetDetectCollisions(bool on) { detectCollisions_ = on; Changed(); }
void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode m) { collisionDetectionMode_ = m; Changed(); }
void Rigidbody::SetConstraints(RigidbodyConstraints c) { constraints_ = c; Changed(); }
void Rigidbody::SetCenterOfMass(const glm::vec3& local) {
    // Set before the early return, so that passing the value already held still pins the centre.
    centerOfMassSet_ = true;
    if (local == centerOfMass_) return;
    centerOfMass_ = local;
    Changed();
}
// Computes no centre itself: centerOfMass_ keeps its value here, and the new one is left to the
// world's handling of the change.
void Rigidbody::ResetCenterOfMass() { centerOfMassSet_ = false; if (body_) body_->needsCompound = true; Changed(); }
void Rigidbody::SetMaxAngularVelocity(float w) { maxAngularVelocity_ = std::max(w, 0.0f); }

glm::vec3 Rigidbody::inertiaTensor() const {
    if (const btRigidBody* b = Current(this); b && !body_->kinematic) {
        // Bullet keeps the inverse of each axis, so 0.5 reads back as 2. An inverse of 0 means the
        // axis cannot be turned by torque; it is returned as 0 to avoid dividing by zero.
        const btVector3 inv = b->getInvInertiaDiagLocal();
        return glm::vec3(inv.x() > 0 ? 1.0f / inv.x() : 0.0f, inv.y() > 0 ? 1.0f / inv.y() : 0.0f, inv.z() > 0 ? 1.0f / inv.z() : 0.0f);
    }
    // Without a simulated dynamic body, this is the inertia of a solid cube with 1 m sides: m(1² +
    // 1²)/12 = m/6, so 6 kg gives 1 kg·m².
    return glm::vec3(mass_ / 6.0f);
}

glm::vec3 Rigidbody::velocity() const {
    // The simulation changes the velocity at each step, while velocity_ holds just the last value
    // set here.
    if (const btRigidBody* b = Bt(this)) return ToGlm(b->getLinearVelocity());
    return velocity_;
}
namespace {
// Infinity is refused as well as NaN; either one would spread from the velocity into the body's
// position at the next step.
bool Finite(const glm::vec3& v, const Rigidbody* rb, const char* what) {
    if (std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) return true;
    Log::Error(std::string("Rigidbody on '") + rb->gameObject()->name() + "': " + what + " is not a number; ignored");
    return false;
}
}  // namespace

void Rigidbody::SetVelocity(const glm::vec3& v) {
    if (!Finite(v, this, "velocity")) return;
    velocity_ = v;
    if (btRigidBody* b = Bt(this)) {
        b->setLinearVelocity(ToBt(v));
        // A zero velocity does not wake a sleeping body, so clearing it every frame lets the body
        // rest. Passing true wakes kinematic bodies too, which a plain activate() skips.
        if (glm::dot(v, v) > 0.0f) b->activate(true);
    }
}
glm::vec3 Rigidbody::angularVelocity() const {
    if (const btRigidBody* b = Bt(this)) return ToGlm(b->getAngularVelocity());
    return angularVelocity_;
}
void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
    if (!Finite(w, this, "angularVelocity")) return;
    angularVelocity_ = w;
    if (btRigidBody* b = Bt(this)) {
        b->setAngularVelocity(ToBt(w));
        if (glm::dot(w, w) > 0.0f) b->activate(true);
    }
}
glm::vec3 Rigidbody::worldCenterOfMass() const {
    if (const btRigidBody* b = Current(this)) return ToGlm(b->getCenterOfMassPosition());
    return transform()->TransformPoint(centerOfMass_);
}
glm::vec3 Rigidbody::GetPointVelocity(const glm::vec3& p) const {
    // Despite its name, the Bullet call takes a world-space offset from the centre of mass and
    // returns v + w × r. With w = (0, 2, 0) and r = (3, 0, 0) the spin adds (0, 0, -6).
    if (const btRigidBody* b = Bt(this)) return ToGlm(b->getVelocityInLocalPoint(ToBt(p) - b->getCenterOfMassPosition()));
    return velocity_ + glm::cross(angularVelocity_, p - worldCenterOfMass());
}
glm::vec3 Rigidbody::position() const {
    if (body_ && body_->ShowsBlend()) return body_->stepPosition;
    return transform()->position();
}
glm::quat Rigidbody::rotation() const {
    if (body_ && body_->ShowsBlend()) return body_->stepRotation;
    return transform()->rotation();
}
// Writes the Transform alone; the Bullet body is not touched here.
void Rigidbody::MovePosition(const glm::vec3& p) { transform()->SetPosition(p); }
void Rigidbody::MoveRotation(const glm::quat& q) { transform()->SetRotation(q); }

void Rigidbody::AddForce(const glm::vec3& f, ForceMode mode) {
    btRigidBody* b = Current(this);
    if (!b || isKinematic_ || !Finite(f, this, "force")) return;
    switch (mode) {
        case ForceMode::Force: b->applyCentralForce(ToBt(f)); break;
        // Multiplying by the mass cancels Bullet's division by it: 3 m/s² on 2 kg becomes 6 N.
        // This needs Bullet's mass to equal mass_, hence the flush in Current().
        case ForceMode::Acceleration: b->applyCentralForce(ToBt(f * mass_)); break;
        case ForceMode::Impulse: b->applyCentralImpulse(ToBt(f)); break;
        case ForceMode::VelocityChange: b->applyCentralImpulse(ToBt(f * mass_)); break;
    }
    b->activate(true);
}
void Rigidbody::AddRelativeForce(const glm::vec3& f, ForceMode mode) { AddForce(transform()->TransformDirection(f), mode); }
void Rigidbody::AddTorque(const glm::vec3& t, ForceMode mode) {
    btRigidBody* b = Current(this);
    if (!b || isKinematic_ || !Finite(t, this, "torque")) return;
    btVector3 torque = ToBt(t);
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
        // Scale by the inertia so the angular acceleration (or change) is the vector given.
        const btMatrix3x3& basis = b->getWorldTransform().getBasis();
        const btVector3 inv = b->getInvInertiaDiagLocal();
        // A vector times a rotation matrix multiplies by its transpose, which turns the torque
        // from world to body axes, the only frame where the inertia is diagonal.
        btVector3 local = torque * basis;
        // With an inverse inertia of 0.5, a wanted 3 rad/s² becomes a torque of 6. Axes that
        // cannot turn get 0 instead of a division by zero.
        for (int i = 0; i < 3; ++i) local[i] = inv[i] > 0 ? local[i] / inv[i] : 0.0f;
        torque = basis * local;
    }
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration) b->applyTorque(torque);
    else b->applyTorqueImpulse(torque);
    b->activate(true);
}
void Rigidbody::AddForceAtPosition(const glm::vec3& f, const glm::vec3& p, ForceMode mode) {
    btRigidBody* b = Current(this);
    if (!b || isKinematic_ || !Finite(f, this, "force") || !Finite(p, this, "force position")) return;
    // Bullet wants the offset from the centre of mass in world axes; a zero offset gives no spin.
    const btVector3 rel = ToBt(p) - b->getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force: b->applyForce(ToBt(f), rel); break;
        // The mass scaling makes just the linear part independent of mass; the spin from rel ×
        // force still depends on the inertia.
        case ForceMode::Acceleration: b->applyForce(ToBt(f * mass_), rel); break;
        case ForceMode::Impulse: b->applyImpulse(ToBt(f), rel); break;
        case ForceMode::VelocityChange: b->applyImpulse(ToBt(f * mass_), rel); break;
    }
    b->activate(true);
}
void Rigidbody::WakeUp() {
    if (btRigidBody* b = Bt(this)) b->activate(true);
}
void Rigidbody::Sleep() {
    btRigidBody* b = Bt(this);
    // Bullet ignores a new activation state on such a body, so going on would stop its motion
    // without putting it to sleep.
    if (!b || b->getActivationState() == DISABLE_DEACTIVATION) return;
    // Cleared so that the body does not resume its old motion when it wakes.
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->setActivationState(ISLAND_SLEEPING);
}
bool Rigidbody::IsSleeping() const {
    const btRigidBody* b = Bt(this);
    // A body that is not simulated counts as not sleeping.
    return b && !b->isActive();
}
void Rigidbody::OnEnable() { PhysicsWorld::Get().AddBody(this); }
void Rigidbody::OnDisable() { if (body_) PhysicsWorld::Get().RemoveBody(this); }
void Rigidbody::OnDestroy() { if (body_) PhysicsWorld::Get().RemoveBody(this); }
