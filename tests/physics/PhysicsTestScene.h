// Small scenes for the physics tests: flat ground, a four-wheeled test car, and a probe that
// records the contact callbacks it receives.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

/// A static box whose top face is at y = top, centred on (x, z).
GameObject* MakeGround(float top = 0.0f, float size = 1000.0f, const std::string& layer = "Road");

struct TestCarDesc {
    float mass = 1500.0f;
    float height = 0.0f;              // start height of the car's origin
    float wheelRadius = 0.4f;
    float suspensionDistance = 0.3f;
    float spring = 35000.0f;
    float damper = 4500.0f;
    float target = 0.5f;
    float track = 1.8f;               // left to right wheel distance
    float wheelbase = 2.8f;
    float comHeight = 0.6f;           // centre of mass above the car's origin
    float comForward = 0.0f;          // and ahead of it
    std::string layer = "PlayerCar";
};

/// A box-bodied car with wheels FL, FR, RL, RR under "Wheels"; the wheel mounts sit 0.6 above
/// the origin, so at rest the origin is (0.6 - rest extension - radius) below the ground line.
struct TestCar {
    GameObject* root = nullptr;
    Rigidbody* body = nullptr;
    WheelCollider* wheels[4] = {};  // FL, FR, RL, RR
    /// Height of the car's origin when every wheel rests at its suspension target on y = 0.
    float restHeight = 0.0f;
};
TestCar MakeTestCar(const TestCarDesc& d = {});

/// Records every contact callback as "Enter:Other", "TriggerStay:Other", ...
class ContactProbe : public Component {
    COMPONENT_CLASS(ContactProbe);
    std::vector<std::string> events;
    glm::vec3 lastNormal{0.0f};
    int lastContactCount = 0;
    Rigidbody* lastBody = nullptr;
    glm::vec3 enterVelocity{0.0f};  // relative velocity and impulse of the last OnCollisionEnter
    glm::vec3 enterImpulse{0.0f};
    bool destroyOtherOnEnter = false;

    int Count(const std::string& e) const;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void OnCollisionEnter(const Collision& c) override;
    void OnCollisionStay(const Collision& c) override;
    void OnCollisionExit(const Collision& c) override;
};
