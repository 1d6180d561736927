// Wheels: a ray-cast suspension and tyre under the nearest Rigidbody up the hierarchy.
// The object's origin (plus center) is the wheel centre with the suspension fully compressed;
// the wheel hangs up to suspensionDistance below it along the object's -y, rolls along its +z
// turned by steerAngle about its +y, and its axle is its x.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Component.h"

class Collider;
class Rigidbody;
struct PhysicsWheel;

/// Suspension spring: spring (N/m), damper (N·s/m), and the rest position along the travel
/// (0 = fully compressed, 1 = fully extended). The car's weight is carried at the rest position
/// whatever the spring rate; the spring acts on the distance from it.
struct JointSpring {
    RECORD_CLASS(JointSpring);
    float spring = 35000.0f;
    float damper = 4500.0f;
    float targetPosition = 0.5f;
};

/// Tyre grip as a function of slip speed (m/s): the full coefficient extremumValue holds while
/// the tyre grips and up to extremumSlip; sliding faster falls off linearly to asymptoteValue at
/// asymptoteSlip and stays there. Coefficients multiply the wheel's load; stiffness scales both.
struct WheelFrictionCurve {
    RECORD_CLASS(WheelFrictionCurve);
    float extremumSlip = 0.4f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.75f;
    float stiffness = 1.0f;
};

/// The contact of a grounded wheel, as of the last physics step.
struct WheelHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    /// Rolling and sideways direction on the ground (world).
    glm::vec3 forwardDir{0.0f, 0.0f, 1.0f};
    glm::vec3 sidewaysDir{1.0f, 0.0f, 0.0f};
    /// Suspension force (N).
    float force = 0.0f;
    /// Slip speeds (m/s): tyre surface against ground along the rolling direction, and sideways.
    float forwardSlip = 0.0f;
    float sidewaysSlip = 0.0f;
    Collider* collider = nullptr;
};

class WheelCollider : public Component {
    COMPONENT_CLASS(WheelCollider);
    WheelCollider() = default;
    ~WheelCollider() override;

    /// Wheel mass (kg); sets the wheel's spin inertia (a solid disc).
    float mass = 20.0f;
    /// Radius (m).
    float radius = 0.5f;
    /// Suspension travel (m).
    float suspensionDistance = 0.3f;
    JointSpring suspensionSpring;
    /// Offset of the wheel centre from the object's origin, local space.
    glm::vec3 center{0.0f};
    /// Height above the contact patch (m) at which the sideways tyre force acts; raising it
    /// toward the centre of mass makes a tall car lean less in a turn. 0 = at the ground.
    float forceAppPointDistance = 0.0f;
    /// Share of the sideways tyre force that rolls the body (0..1); the rest acts at the height
    /// of the centre of mass. 1 is physical; the default keeps tall, heavy cars upright.
    float rollInfluence = 0.25f;
    /// Force that resists rolling, as a share of the load.
    float rollingResistance = 0.01f;
    /// Drag on the wheel's spin (N·m per rad/s): how fast a wheel in the air spins down.
    float wheelDampingRate = 0.25f;
    WheelFrictionCurve forwardFriction;
    WheelFrictionCurve sidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};
    /// Drive torque on the axle (N·m); negative drives backwards.
    float motorTorque = 0.0f;
    /// Brake torque (N·m, not negative). Any value the tyre cannot pass on locks the wheel.
    float brakeTorque = 0.0f;
    /// Steering in degrees about the wheel's up axis; positive turns right.
    float steerAngle = 0.0f;

    /// Spin in revolutions per minute; positive rolling forward, negative rolling backwards.
    float rpm() const { return rpm_; }
    bool isGrounded() const { return grounded_; }
    /// Share of the body's weight carried by this wheel (kg).
    float sprungMass() const { return sprungMass_; }
    /// The contact of the last step; false (hit untouched) when the wheel is in the air.
    bool GetGroundHit(WheelHit& hit) const;
    /// World position of the wheel centre and rotation of the wheel (steer and roll included).
    void GetWorldPose(glm::vec3& pos, glm::quat& rot) const;
    /// The body the wheel pushes, or null when it has none.
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    PhysicsWheel* wheel_ = nullptr;  // owned by the physics world

private:
    friend class PhysicsWorld;
    friend class WheelSolver;
    float rpm_ = 0.0f;
    float angularVelocity_ = 0.0f;  // rad/s about the axle
    float rollAngle_ = 0.0f;        // degrees, for the pose
    float extension_ = 0.0f;        // current wheel centre below the top of the travel (m)
    float sprungMass_ = 0.0f;
    bool grounded_ = false;
    WheelHit hit_;
};
