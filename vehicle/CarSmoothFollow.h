// The chase camera: follows the sweeper from behind and above, looks ahead in its direction of
// travel, turns to the front when the car reverses fast, pulls in when a wall hides the car and
// closes in above the car while it cleans.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/engine/GameObject.h"

class CarControll;
class Rigidbody;

class CarSmoothFollow : public Component {
    COMPONENT_CLASS(CarSmoothFollow);

    Ref<Transform> target;                     // the followed car
    float distance = 10.0f;                    // full follow distance
    float height = 10.0f;                      // height above the target
    float heightDamping = 2.0f;                // per second
    float lookAtHeight = 0.0f;
    Ref<Rigidbody> parentRigidbody;            // looked up every frame
    float rotationSnapTime = 0.3f;             // yaw smoothing time, seconds
    float distanceSnapTime = 0.0f;             // distance smoothing time, seconds
    float distanceMultiplier = 0.0f;           // extra distance per unit/s of the car's speed
    glm::vec3 lookAtVector{0.0f};
    float usedDistance = 0.0f;
    float wantedRotationAngle = 0.0f;
    float wantedHeight = 0.0f;
    float currentRotationAngle = 0.0f;
    float currentHeight = 0.0f;
    glm::vec3 wantedPosition{0.0f};
    float yVelocity = 0.0f;
    float zVelocity = 0.0f;
    bool CarIsClearing = false;
    bool SmoothBackward = false;               // in the reversing view
    int32_t wallLayers = 0;                    // number of the one layer that blocks the view
    float curFollowDistance = 10.0f;           // follow distance after wall avoidance
    float CamForwardBackvardSwitchMinSpeed = 50.0f;
    float CamLookupForwardDistance = 5.0f;
    glm::vec3 actualLookAheadPos{0.0f};
    float elapsedDistanceBackTime = 0.0f;

    /// The followed car's drive model; setting it takes the car's camera defaults.
    CarControll* ActualSweeperCar() const;
    void SetActualSweeperCar(CarControll* car);
    Ref<CarControll> ActualSweeperCarRef() const { return car_; }
    void SetActualSweeperCarRef(Ref<CarControll> car);

    /// The blocking layer by name, for scene files (layer numbers are given out at run time).
    std::string wallLayerName() const;
    void SetWallLayerName(std::string name);

    void SetCleaningMode(bool isCleaning) { CarIsClearing = isCleaning; }
    /// Switches between the forward and the reversing view, with hysteresis on the speed figure.
    void UpdateCamPositionBasedOnSpeed();

    /// Starts the next frame at the settled follow pose (after the car was put back somewhere).
    void SnapToTarget();
    /// A short shake of the view, in metres (an impact); decays within a few tenths of a second.
    void Shake(float amplitude);

    void Start() override;
    void LateUpdate() override;

private:
    Ref<CarControll> car_;
    bool settled_ = false;        // the follow pose has been taken once for this car
    float shakeAmplitude_ = 0.0f;
    float shakeTime_ = 0.0f;
};
