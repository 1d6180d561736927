// Rigid bodies: mass, motion, gravity, kinematic mode and freezing, simulated by the physics world.
// Colliders on this object and its children (down to the next body) form the body's shape.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Component.h"

/// Position and rotation axes a body may not move along; flags combine with |.
ENGINE_ENUM(RigidbodyConstraints,
            None = 0, FreezePositionX = 2, FreezePositionY = 4, FreezePositionZ = 8,
            FreezeRotationX = 16, FreezeRotationY = 32, FreezeRotationZ = 64,
            FreezePosition = 14, FreezeRotation = 112, FreezeAll = 126)

inline RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
inline bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<int32_t>(set) & static_cast<int32_t>(flag)) != 0;
}

/// Discrete tests contacts once a step; the continuous modes also sweep fast bodies.
ENGINE_ENUM(CollisionDetectionMode, Discrete = 0, Continuous, ContinuousDynamic, ContinuousSpeculative)

/// How AddForce reads its vector: a force (N) or acceleration over the step, or an impulse
/// (N·s) or velocity change applied at once.
ENGINE_ENUM(ForceMode, Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5)

/// Interpolate shows a dynamic body between its last two physics steps in every frame (from
/// after the steps to the end of the frame), so it moves smoothly at any frame rate.
ENGINE_ENUM(RigidbodyInterpolation, None = 0, Interpolate)

struct PhysicsBody;

class Rigidbody : public Component {
    COMPONENT_CLASS(Rigidbody);
    Rigidbody() = default;
    ~Rigidbody() override;

    /// Mass in kg; at least 1e-7.
    float mass() const { return mass_; }
    void SetMass(float kg);
    /// Linear drag per second (velocity shrinks by drag × dt each step).
    float drag() const { return drag_; }
    void SetDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float d);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool on);
    /// A kinematic body is moved only through its Transform and pushes dynamic bodies aside.
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool on);
    /// With false the body takes no part in contacts (it still falls and moves).
    bool detectCollisions() const { return detectCollisions_; }
    void SetDetectCollisions(bool on);
    CollisionDetectionMode collisionDetectionMode() const { return collisionDetectionMode_; }
    void SetCollisionDetectionMode(CollisionDetectionMode m);
    RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints c);
    /// Centre of mass in the body's local space (m). Set explicitly it stays where it is put.
    glm::vec3 centerOfMass() const { return centerOfMass_; }
    void SetCenterOfMass(const glm::vec3& local);
    /// Back to the centre of the body's shape.
    void ResetCenterOfMass();
    /// Diagonal of the inertia tensor about the centre of mass (kg·m²), from the shape.
    glm::vec3 inertiaTensor() const;
    /// Angular speed limit in rad/s.
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float radPerSecond);
    /// Smoothing of the drawn pose between steps; the simulation itself is the same either way.
    RigidbodyInterpolation interpolation() const { return interpolation_; }
    void SetInterpolation(RigidbodyInterpolation mode) { interpolation_ = mode; }

    /// World velocity in m/s.
    glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3& v);
    /// World angular velocity in rad/s.
    glm::vec3 angularVelocity() const;
    void SetAngularVelocity(const glm::vec3& w);
    /// World centre of mass.
    glm::vec3 worldCenterOfMass() const;
    /// Velocity of a world point rigidly attached to the body.
    glm::vec3 GetPointVelocity(const glm::vec3& worldPoint) const;

    /// World pose of the body (the pose of its Transform after the last step; while the
    /// Transform shows an interpolated pose, still the pose of the last step).
    glm::vec3 position() const;
    glm::quat rotation() const;
    /// Moves the body (teleport for dynamic bodies; kinematic bodies sweep and push).
    void MovePosition(const glm::vec3& p);
    void MoveRotation(const glm::quat& q);

    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const glm::vec3& localForce, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode = ForceMode::Force);

    void WakeUp();
    void Sleep();
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    PhysicsBody* body_ = nullptr;  // owned by the physics world; null while not simulated

private:
    friend class PhysicsWorld;
    friend class WheelSolver;
    void Changed();
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool detectCollisions_ = true;
    CollisionDetectionMode collisionDetectionMode_ = CollisionDetectionMode::Discrete;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    glm::vec3 centerOfMass_{0.0f};
    bool centerOfMassSet_ = false;
    float maxAngularVelocity_ = 7.0f;
    RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
    // Motion kept while the body is not (yet) in the world.
    glm::vec3 velocity_{0.0f};
    glm::vec3 angularVelocity_{0.0f};
};
