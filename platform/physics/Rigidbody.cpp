#include "platform/physics/Rigidbody.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

REGISTER_COMPONENT(Rigidbody);

void Rigidbody::Bind(ClassBinder<Rigidbody>& b) {
    b.Inherit<Component>();
    b.Property("mass", &Rigidbody::mass, &Rigidbody::SetMass);
    b.Property("drag", &Rigidbody::drag, &Rigidbody::SetDrag);
    b.Property("angularDrag", &Rigidbody::angularDrag, &Rigidbody::SetAngularDrag);
    b.Property("useGravity", &Rigidbody::useGravity, &Rigidbody::SetUseGravity);
    b.Property("isKinematic", &Rigidbody::isKinematic, &Rigidbody::SetIsKinematic);
    b.Property("detectCollisions", &Rigidbody::detectCollisions, &Rigidbody::SetDetectCollisions);
    b.Property("collisionDetectionMode", &Rigidbody::collisionDetectionMode, &Rigidbody::SetCollisionDetectionMode);
    b.Property("constraints", &Rigidbody::constraints, &Rigidbody::SetConstraints);
    b.Property("centerOfMass", &Rigidbody::centerOfMass, &Rigidbody::SetCenterOfMass);
    b.Property("maxAngularVelocity", &Rigidbody::maxAngularVelocity, &Rigidbody::SetMaxAngularVelocity);
    b.Property("velocity", &Rigidbody::velocity, &Rigidbody::SetVelocity);
    b.Property("angularVelocity", &Rigidbody::angularVelocity, &Rigidbody::SetAngularVelocity);
    b.Property("worldCenterOfMass", &Rigidbody::worldCenterOfMass);
    b.Property("inertiaTensor", &Rigidbody::inertiaTensor);
    b.Message("WakeUp", &Rigidbody::WakeUp);
    b.Message("Sleep", &Rigidbody::Sleep);
    b.Message("ResetCenterOfMass", &Rigidbody::ResetCenterOfMass);
}

Rigidbody::~Rigidbody() = default;

void Rigidbody::SetMass(float kg) { mass_ = std::max(kg, 1e-7f); }
void Rigidbody::SetDrag(float d) { drag_ = std::max(d, 0.0f); }
void Rigidbody::SetAngularDrag(float d) { angularDrag_ = std::max(d, 0.0f); }
void Rigidbody::SetUseGravity(bool on) { useGravity_ = on; }
void Rigidbody::SetIsKinematic(bool on) { isKinematic_ = on; }
void Rigidbody::SetDetectCollisions(bool on) { detectCollisions_ = on; }
void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode m) { collisionDetectionMode_ = m; }
void Rigidbody::SetConstraints(RigidbodyConstraints c) { constraints_ = c; }
void Rigidbody::SetCenterOfMass(const glm::vec3& local) { centerOfMass_ = local; centerOfMassSet_ = true; }
void Rigidbody::ResetCenterOfMass() { centerOfMass_ = glm::vec3(0.0f); centerOfMassSet_ = false; }
glm::vec3 Rigidbody::inertiaTensor() const { return glm::vec3(mass_ / 6.0f); }
void Rigidbody::SetMaxAngularVelocity(float w) { maxAngularVelocity_ = std::max(w, 0.0f); }

glm::vec3 Rigidbody::velocity() const { return velocity_; }
void Rigidbody::SetVelocity(const glm::vec3& v) { velocity_ = v; }
glm::vec3 Rigidbody::angularVelocity() const { return angularVelocity_; }
void Rigidbody::SetAngularVelocity(const glm::vec3& w) { angularVelocity_ = w; }
glm::vec3 Rigidbody::worldCenterOfMass() const { return transform()->TransformPoint(centerOfMass_); }
glm::vec3 Rigidbody::GetPointVelocity(const glm::vec3& p) const {
    return velocity_ + glm::cross(angularVelocity_, p - worldCenterOfMass());
}
glm::vec3 Rigidbody::position() const { return transform()->position(); }
glm::quat Rigidbody::rotation() const { return transform()->rotation(); }
void Rigidbody::MovePosition(const glm::vec3& p) { transform()->SetPosition(p); }
void Rigidbody::MoveRotation(const glm::quat& q) { transform()->SetRotation(q); }

void Rigidbody::AddForce(const glm::vec3& f, ForceMode mode) {
    if (mode == ForceMode::Impulse) velocity_ += f / mass_;
    else if (mode == ForceMode::VelocityChange) velocity_ += f;
}
void Rigidbody::AddRelativeForce(const glm::vec3& f, ForceMode mode) { AddForce(transform()->TransformDirection(f), mode); }
void Rigidbody::AddTorque(const glm::vec3& t, ForceMode mode) { (void)t; (void)mode; }
void Rigidbody::AddForceAtPosition(const glm::vec3& f, const glm::vec3& p, ForceMode mode) { (void)p; AddForce(f, mode); }
void Rigidbody::WakeUp() {}
void Rigidbody::Sleep() {}
bool Rigidbody::IsSleeping() const { return false; }
void Rigidbody::OnEnable() {}
void Rigidbody::OnDisable() {}
void Rigidbody::OnDestroy() {}
