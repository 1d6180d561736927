// A sweeper model's tuning record: gearbox, engine, brakes, steering, driven axles, engine-sound
// pitch range and the four wheel set-ups. Also carries the gearbox state while driving.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Reflection.h"
#include "vehicle/WheelColliderData.h"

class CarControll;

struct CarControlData {
    RECORD_CLASS(CarControlData);

    std::vector<float> GearRatio;        // per gear, index 0 = first gear
    int32_t CurrentGear = 0;             // engaged gear (gearbox state)
    float EngineTorque = 0.0f;           // torque at full throttle before the gear ratio
    float MaxEngineRPM = 0.0f;           // shift up at or above; throttle cut above (not cleaning)
    float MinEngineRPM = 0.0f;           // shift down at or below
    float EngineRPM = 0.0f;              // current revolutions (gearbox state)
    float BackMaxEngineRPM = 0.0f;       // reverse limit (negative)
    float MaxCleaningEngineRPM = 0.0f;   // forward limit while cleaning
    float BackMaxCleaningEngineRPM = 0.0f;
    float brakeTorque = 0.0f;            // pedal brake per wheel of the driven axles
    float MaxSteeringAngle = 0.0f;       // degrees at full steering
    bool IsFrontWheelDrive = false;
    bool IsBackWheelDrive = true;
    float IdleFrontWheelEngineBreakTorque = 0.0f;
    float IdleRearWheelEngineBreakTorque = 0.0f;
    float CleaningWheelEngineBreakTorque = 0.0f;
    float EngineMaxPitchValue = 0.0f;
    float EngineMinPitchValue = 0.0f;
    WheelColliderData FrontLeftWheel;
    WheelColliderData FrontRightWheel;
    WheelColliderData RearLeftWheel;
    WheelColliderData RearRightWheel;

    /// Applies the four wheel set-ups to the car's physics wheels (FL, FR, RL, RR).
    void LoadCarControlData(CarControll& carCtrl) const;
    /// Reads the four wheel set-ups back from the car's physics wheels; drive fields untouched.
    void CopycarControlData(const CarControll& carCtrl);

    /// What is wrong with the record for driving, or "" when it can drive.
    std::string Validate() const;
};
