// The player sweeper's drive model: input to throttle and steering, gearbox and revolution caps,
// idle engine braking, cleaning limits, the automatic brake, pause / resume, brushes and sounds.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "core/GameEvent.h"
#include "platform/engine/GameObject.h"
#include "vehicle/CarControlData.h"

class AudioSource;
class GameData;
class Rigidbody;
class WheelCollider;

class CarControll : public Component {
    COMPONENT_CLASS(CarControll);

    std::string SweeperName;                 // tuning resource is "raw/" + SweeperName
    Ref<WheelCollider> FrontLeftWheel;
    Ref<WheelCollider> FrontRightWheel;
    Ref<WheelCollider> BackLeftWheel;
    Ref<WheelCollider> BackRightWheel;
    CarControlData carControlData;           // tuning record and gearbox state
    bool bGasPressed = false;                // vertical axis this step; cleared every input step
    bool bBrakePressed = false;
    bool bUiGasPressed = false;              // on-screen buttons held down
    bool bUiBrakePressed = false;
    bool bUiSteerLeft = false;
    bool bUiSteerRight = false;
    bool bBreak = false;                     // hard-brake latch: rear wheels locked until stopped
    float speedButtons = 0.0f;               // throttle, -1..1
    float steerButtons = 0.0f;               // steering, -1..1 (negative = left)
    float speed = 0.0f;                      // speed figure for the chase camera
    glm::vec3 saveVelocity{0.0f};
    glm::vec3 saveAngularVelocity{0.0f};
    Ref<GameObject> MassCenter;              // its local position is the body's centre of mass
    Ref<AudioSource> engineSound;
    Ref<GameData> gM;
    bool mIsAutoBrake = false;
    bool IsCarControlInitialized = false;
    float steeringSteps = 0.1f;              // steering change per physics step
    std::vector<Ref<GameObject>> SweeperBrushObject;
    float defaultCameraHeight = 10.0f;
    float defaultCameraDistance = 12.0f;
    float defaultCameraLookupdDistance = 5.0f;
    Ref<AudioSource> hitSound;
    bool _IsCleaning = false;
    glm::vec3 mLastAccelerationEvent{0.0f};
    float hitMinSpeed = 0.8f;                // m/s closing speed below which a touch makes no hit
    float hitFullSpeed = 14.0f;              // m/s at which the hit is loudest and shakes most
    float hitShake = 0.25f;                  // camera shake at full strength, metres
    std::vector<std::string> hitClips;       // light, medium, hard hit clips; fewer than three: the source's own

    // Cleaning flag; writing it switches the brushes.
    bool IsCleaning() const { return _IsCleaning; }
    void SetIsCleaning(bool value);

    // The car's rigid body, captured at initialisation.
    Rigidbody* body() const;
    void SetBody(Rigidbody* rb);
    Ref<Rigidbody> BodyRef() const { return body_; }
    void SetBodyRef(Ref<Rigidbody> rb) { body_ = rb; }

    /// Points every "CarControlButton" button's listener at this car.
    void InitializeControlButtons();
    void OnPress(GAME_EVENT eventID);
    void OnRelease(GAME_EVENT eventID);
    void SetAutoBrake();
    void UnsetAutoBrake();
    void OnPauseGame();
    void OnResumeGame();
    void StopEngineSound(bool isStop);
    float GetCurrSpeed() const { return speed; }
    void Restart();
    void StopTractor();
    /// Authoring: writes the record with the wheels as they are now to content/raw/<SweeperName>.xml.
    void SaveCarControlData();

    /// True when a usable tuning record was loaded.
    bool HasCarControlData() const { return hasRecord_; }
    /// Loads "raw/" + SweeperName and applies its wheels; false (one error logged) on failure.
    bool LoadTuningRecord();
    /// Drives with `record` from now on; false (one error naming `source` logged) when it cannot.
    bool ApplyTuningRecord(const CarControlData& record, const std::string& source);

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Collision& c) override;

    // Forwarding properties onto the tuning record.
    std::vector<float> GetGearRatio() const { return carControlData.GearRatio; }
    void SetGearRatio(std::vector<float> v) { carControlData.GearRatio = std::move(v); }
#define CARCONTROLL_FORWARD(Type, Name) \
    Type Get##Name() const { return carControlData.Name; } \
    void Set##Name(Type v) { carControlData.Name = v; }
    CARCONTROLL_FORWARD(int32_t, CurrentGear)
    CARCONTROLL_FORWARD(float, EngineTorque)
    CARCONTROLL_FORWARD(float, MaxEngineRPM)
    CARCONTROLL_FORWARD(float, MinEngineRPM)
    CARCONTROLL_FORWARD(float, EngineRPM)
    CARCONTROLL_FORWARD(float, BackMaxEngineRPM)
    CARCONTROLL_FORWARD(float, MaxCleaningEngineRPM)
    CARCONTROLL_FORWARD(float, BackMaxCleaningEngineRPM)
    CARCONTROLL_FORWARD(float, brakeTorque)
    CARCONTROLL_FORWARD(float, MaxSteeringAngle)
    CARCONTROLL_FORWARD(bool, IsFrontWheelDrive)
    CARCONTROLL_FORWARD(bool, IsBackWheelDrive)
    CARCONTROLL_FORWARD(float, IdleFrontWheelEngineBreakTorque)
    CARCONTROLL_FORWARD(float, IdleRearWheelEngineBreakTorque)
    CARCONTROLL_FORWARD(float, CleaningWheelEngineBreakTorque)
    CARCONTROLL_FORWARD(float, EngineMaxPitchValue)
    CARCONTROLL_FORWARD(float, EngineMinPitchValue)
#undef CARCONTROLL_FORWARD

private:
    void Initialize();
    void DriveStep();
    void InputStep();
    void SteeringInput();
    void TiltSteering();
    void PedalInput();
    void GearChange(float averageRearRpm);
    void ParkWithoutRecord();
    void SetRearBrakes(float torque);
    void SetFrontBrakes(float torque);
    void SetAllBrakes(float torque);
    void SetDrivenAxleBrakes(float torque);
    void SendToBrushes(const MessageId& id);
    void SendToBrushes(const MessageId& id, bool arg);
    float AverageRearRpm() const;

    Ref<Rigidbody> body_;
    bool hasRecord_ = false;
    bool loadAttempted_ = false;
    int roadLayer_ = -1, npcLayer_ = -1, destroyableLayer_ = -1;
    float hitBaseVolume_ = -1.0f;  // the hit source's volume from the scene, taken at the first hit
};
