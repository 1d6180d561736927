/*
 * Describes a tuning record to the reflection binder, carries its wheel set-ups to and from a
 * car's physics wheels, and judges whether it can drive a car. A loaded record passes Validate
 * before CarControll copies it, and LoadCarControlData then pushes the four wheel set-ups out to
 * the wheels. CopycarControlData goes the other way, just before a record is saved. Gearbox,
 * engine and brake values stay in the record, where the drive step reads them.
 */
#include "vehicle/CarControlData.h"

#include <cmath>

#include "platform/physics/WheelCollider.h"
#include "vehicle/CarControll.h"

// Bounds of physical sense: torques in newton metres, speeds in engine turns a minute, angles in
// degrees, pitches as factors of the engine sound.
void CarControlData::Bind(ClassBinder<CarControlData>& b) {
    // GearRatio and CurrentGear are bound without bounds; Validate checks them instead, because
    // the highest legal gear depends on how many ratios there are.
    b.Field("GearRatio", &CarControlData::GearRatio);
    b.Field("CurrentGear", &CarControlData::CurrentGear);
    b.Field("EngineTorque", &CarControlData::EngineTorque, {0, 1e6});
    b.Field("MaxEngineRPM", &CarControlData::MaxEngineRPM, {0, 20000});
    b.Field("MinEngineRPM", &CarControlData::MinEngineRPM, {0, 20000});
    // Engine speed is signed: rolling backwards reads negative, so this range spans both sides and
    // the two Back limits lie at or below zero.
    b.Field("EngineRPM", &CarControlData::EngineRPM, {-20000, 20000});
    b.Field("BackMaxEngineRPM", &CarControlData::BackMaxEngineRPM, {-20000, 0});
    b.Field("MaxCleaningEngineRPM", &CarControlData::MaxCleaningEngineRPM, {0, 20000});
    b.Field("BackMaxCleaningEngineRPM", &CarControlData::BackMaxCleaningEngineRPM, {-20000, 0});
    b.Field("brakeTorque", &CarControlData::brakeTorque, {0, 1e6});
    b.Field("MaxSteeringAngle", &CarControlData::MaxSteeringAngle, {0, 80});
    b.Field("IsFrontWheelDrive", &CarControlData::IsFrontWheelDrive);
    b.Field("IsBackWheelDrive", &CarControlData::IsBackWheelDrive);
    b.Field("IdleFrontWheelEngineBreakTorque", &CarControlData::IdleFrontWheelEngineBreakTorque, {0, 1e6});
    b.Field("IdleRearWheelEngineBreakTorque", &CarControlData::IdleRearWheelEngineBreakTorque, {0, 1e6});
    b.Field("CleaningWheelEngineBreakTorque", &CarControlData::CleaningWheelEngineBreakTorque, {0, 1e6});
    b.Field("EngineMaxPitchValue", &CarControlData::EngineMaxPitchValue, {0, 4});
    b.Field("EngineMinPitchValue", &CarControlData::EngineMinPitchValue, {0, 4});
    b.Field("FrontLeftWheel", &CarControlData::FrontLeftWheel);
    b.Field("FrontRightWheel", &CarControlData::FrontRightWheel);
    b.Field("RearLeftWheel", &CarControlData::RearLeftWheel);
    b.Field("RearRightWheel", &CarControlData::RearRightWheel);
}

// The car's Back wheels take the record's Rear set-ups. An empty wheel reference is skipped and
// the others are still set.
void CarControlData::LoadCarControlData(CarControll& carCtrl) const {
    if (WheelCollider* w = carCtrl.FrontLeftWheel.Get()) FrontLeftWheel.ApplyTo(*w);
    if (WheelCollider* w = carCtrl.FrontRightWheel.Get()) FrontRightWheel.ApplyTo(*w);
    if (WheelCollider* w = carCtrl.BackLeftWheel.Get()) RearLeftWheel.ApplyTo(*w);
    if (WheelCollider* w = carCtrl.BackRightWheel.Get()) RearRightWheel.ApplyTo(*w);
}

// A missing wheel leaves its set-up in the record as it was.
void CarControlData::CopycarControlData(const CarControll& carCtrl) {
    if (const WheelCollider* w = carCtrl.FrontLeftWheel.Get()) FrontLeftWheel.CaptureFrom(*w);
    if (const WheelCollider* w = carCtrl.FrontRightWheel.Get()) FrontRightWheel.CaptureFrom(*w);
    if (const WheelCollider* w = carCtrl.BackLeftWheel.Get()) RearLeftWheel.CaptureFrom(*w);
    if (const WheelCollider* w = carCtrl.BackRightWheel.Get()) RearRightWheel.CaptureFrom(*w);
}

// Returns the first problem found, so a record with several needs several passes.
std::string CarControlData::Validate() const {
    if (GearRatio.empty()) return "GearRatio has no gears";
    for (size_t i = 0; i < GearRatio.size(); ++i) {
        // The negated comparisons also refuse NaN, which fails both tests; infinity fails the
        // upper one.
        if (!(GearRatio[i] > 0.0f) || !(GearRatio[i] <= 100.0f))
            return "GearRatio[" + std::to_string(i) + "] must be a number above 0 and at most 100";
    }
    // With 5 ratios, gears 0 to 4 pass and 5 is refused. The cast keeps the comparison signed.
    if (CurrentGear < 0 || CurrentGear >= static_cast<int32_t>(GearRatio.size()))
        return "CurrentGear " + std::to_string(CurrentGear) + " is outside the " +
               std::to_string(GearRatio.size()) + " gears";
    // The engine sound divides by MaxEngineRPM, so zero must not get through.
    if (!(MaxEngineRPM > 0.0f)) return "MaxEngineRPM must be positive";
    const struct { const char* name; const WheelColliderData* wheel; } wheels[] = {
        {"FrontLeftWheel", &FrontLeftWheel}, {"FrontRightWheel", &FrontRightWheel},
        {"RearLeftWheel", &RearLeftWheel}, {"RearRightWheel", &RearRightWheel}};
    for (const auto& w : wheels) {
        if (!(w.wheel->Radius > 0.0f)) return std::string(w.name) + " has no Radius (missing or zero)";
        if (!(w.wheel->Mass > 0.0f)) return std::string(w.name) + " has no Mass (missing or zero)";
    }
    return "";
}
