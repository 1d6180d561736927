// Puts the sweeper back upright on the road when it fell below the world, lay on its side or roof
// for a while, or hung up with no wheel on the ground; at once on R (gamepad Y).
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/GameObject.h"

class CarControll;
class Rigidbody;

class CarRecovery : public Component {
    COMPONENT_CLASS(CarRecovery);

    float lowestHeight = -20.0f;         // metres: below this the sweeper has left the world
    float overturnedSeconds = 3.0f;      // on its side or roof this long
    float hungUpSeconds = 4.0f;          // no wheel on the ground and barely moving this long
    float liftOnRecovery = 0.4f;         // metres above the placement, so the wheels drop on the road
    bool recoverKey = true;              // R (gamepad Y) recovers at once
    int32_t Recoveries = 0;              // times the sweeper was put back

    /// Puts the sweeper back now.
    void Recover();

    void Start() override;
    void FixedUpdate() override;
    void Update() override;

private:
    /// Wheels touching the ground (0 to 4).
    int GroundedWheels() const;

    CarControll* car_ = nullptr;
    Rigidbody* body_ = nullptr;
    float overturnedFor_ = 0.0f;
    float hungUpFor_ = 0.0f;
    float sinceSafe_ = 0.0f;
    bool haveSafePose_ = false;
    glm::vec3 safePosition_{0.0f};
    glm::quat safeRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};
