// A computer-driven traffic car: follows the way-points of its path with one fixed gear, looks
// ahead with two fans of rays (the far fan lets go of the throttle, the near fan brakes), stops
// dead on contact with the player's sweeper and drives on two seconds after, and brakes while
// the driving scene holds the traffic (pause, an open window).
#pragma once

#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/GameObject.h"
#include "platform/physics/Physics.h"

class AudioSource;
class Rigidbody;
class WheelCollider;

class CarTraficManager : public Component {
    COMPONENT_CLASS(CarTraficManager);

    Ref<WheelCollider> FrontLeftWheel;
    Ref<WheelCollider> FrontRightWheel;
    Ref<WheelCollider> BackLeftWheel;
    Ref<WheelCollider> BackRightWheel;
    float GearRatio = 10.0f;                 // the single gear
    float idleBrakeTorque = 100.0f;          // all four wheels while neither driving nor braking (N·m)
    Ref<GameObject> MassCenter;              // its local position is the body's centre of mass
    float EngineTorque = 2500.0f;            // at full throttle, before the gear (N·m)
    float MaxEngineRPM = 250.0f;             // the throttle is cut above this
    float EngineRPM = 0.0f;
    float speed = 0.0f;                      // speed figure, as the player's car computes it
    float brakeTorque = 500.0f;              // when braking (N·m)
    float MaxSteeringAngle = 25.0f;          // front-wheel angle at full steering (degrees)
    bool bBreak = false;                     // brake requested this step
    bool bGas = false;                       // throttle requested this step
    bool bTurnLeft = false;
    bool bTurnRight = false;
    float speedButtons = 0.0f;               // throttle, 0..1
    float steerButtons = 0.0f;               // steering, -1..1 (negative = left)
    float steeringSteps = 0.1f;              // steering change per physics step
    float forwardStartDistance = 0.0f;       // rays start this far ahead of the car's origin (m)
    float rayStartOffsetUp = 1.0f;           // and this high above it (m)
    int32_t farRayAngle = 20;                // half-width of the far fan (degrees)
    int32_t nearRayAngle = 20;               // half-width of the near fan (degrees)
    int32_t rayCastAngleStep = 2;            // degrees between neighbouring rays; at least 1
    float farRayDistance = 30.0f;
    float nearRayDistance = 15.0f;
    std::vector<std::string> rayFarLayerMask{"NPC-Cars", "PlayerCar"};               // release the throttle
    std::vector<std::string> rayNearLayerMask{"NPC-Cars", "PlayerCar", "WallLayer"};  // brake
    Ref<GameObject> SplineRoot;              // the path: its active children are the way-points
    int32_t NextPathPoint = 0;               // way-point being driven to
    int32_t CarInitPoint = 0;                // way-point to start with
    Ref<Transform> distanceRefPoint;         // where way-point distance and bearing are measured from
    float minDistance = 0.1f;                // a way-point nearer than this (ground plane) is reached
    bool AutoClose = true;                   // after the last way-point go on with the first
    bool bCollide = false;                   // held by contact with the player's car
    std::vector<Ref<Transform>> mTransforms; // the way-points, captured at creation
    bool bpause = false;
    float curAngle = 0.0f;                   // signed bearing of the way-point, degrees (+ = left)
    // Beyond the car's own rules: the engine loop whose pitch follows EngineRPM, and the pitch
    // range it spans between standing and MaxEngineRPM.
    Ref<AudioSource> engineSound;
    float engineMinPitch = 0.7f;
    float engineMaxPitch = 1.5f;

    /// The driving scene's sound-effects volume (0..1): the engine plays at its own volume times it.
    void SetHitSoundVolume(float volume);
    void OnPauseGame() { bpause = true; }
    void OnResumeGame() { bpause = false; }
    /// The active children of SplineRoot in child order; empty when it is not set.
    std::vector<Ref<Transform>> GetTransforms() const;
    /// Unsigned angle from a to b (degrees), positive when b points to the left of a (y up).
    static float SignedAngle(const glm::vec3& a, const glm::vec3& b);
    /// Casts both fans: sets bGas (nothing of the far mask ahead) and bBreak (something of the
    /// near mask ahead).
    void RaycastForward();
    void FollowPath();
    void SimulateAI();
    void CalculateSpeed();
    /// Halts the car after touching the player's car.
    void Stop();
    /// Waits two seconds of game time, then lets the car drive on.
    Routine Wait();

    /// The rays of the last RaycastForward: far fan first, then the near fan; for tests and tools.
    const std::vector<FanRay>& FanRays() const { return rays_; }
    const std::vector<RaycastHit>& FanHits() const { return hits_; }
    /// True once the car found its path unusable and stays parked.
    bool IsParked() const { return parked_; }

    void Awake() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Collision& c) override;
    void OnCollisionStay(const Collision& c) override;
    void OnCollisionExit(const Collision& c) override;

private:
    Rigidbody* body();
    bool HasWheels() const;
    void SetAllBrakes(float torque);
    void BuildFans();
    void UpdateLayerMasks();
    void ParkOnBadPath();

    Ref<Rigidbody> body_;
    bool bodyLooked_ = false;
    bool parked_ = false;
    float engineVolume_ = -1.0f;              // the engine source's own volume, taken on first use
    uint32_t farMask_ = 0, nearMask_ = 0;
    size_t farNames_ = 0, nearNames_ = 0;    // mask list sizes the masks were built from
    int farCount_ = 0;                        // rays of the far fan in rays_
    std::vector<FanRay> rays_;                // kept between steps: a step allocates nothing
    std::vector<RaycastHit> hits_;
};
