/*
 * Keeps a car's tuning values with one record per wheel, moves the wheel records to and from a
 * CarControll's colliders, and checks the values. LoadCarControlData writes records to colliders
 * and CopycarControlData reads them back; neither touches the gear, engine or steering values.
 * Validate changes nothing, and the other methods do not call it, so a caller who wants the check
 * has to run it before loading.
 */
#include "vehicle/CarControlData.h"

#include <cmath>

#include "platform/physics/WheelCollider.h"
#include "vehicle/CarControll.h"

void CarControlData::Bind(ClassBinder<CarControlData>& b) {
    b.Field("GearRatio", &CarControlData::GearRatio);
    b.Field("CurrentGear", &CarControlData::CurrentGear);
    b.Field("EngineTorque", &CarControlData::EngineTorque);
    b.Field("MaxEngineRPM", &CarControlData::MaxEngineRPM);
    b.Field("MinEngineRPM", &CarControlData::MinEngineRPM);
    b.Field("EngineRPM", &CarControlData::EngineRPM);
    b.Field("BackMaxEngineRPM", &CarControlData::BackMaxEngineRPM);
    b.Field("MaxCleaningEngineRPM", &CarControlData::MaxCleaningEngineRPM);
    b.Field("BackMaxCleaningEngineRPM", &CarControlData::BackMaxCleaningEngineRPM);
    b.Field("brakeTorque", &CarControlData::brakeTorque);
    b.Field("MaxSteeringAngle", &CarControlData::MaxSteeringAngle);
    b.Field("IsFrontWheelDrive", &CarControlData::IsFrontWheelDrive);
    b.Field("IsBackWheelDrive", &CarControlData::IsBackWheelDrive);
    b.Field("IdleFrontWheelEngineBreakTorque", &CarControlData::IdleFrontWheelEngineBreakTorque);
    b.Field("IdleRearWheelEngineBreakTorque", &CarControlData::IdleRearWheelEngineBreakTorque);
    b.Field("CleaningWheelEngineBreakTorque", &CarControlData::CleaningWheelEngineBreakTorque);
    b.Field("EngineMaxPitchValue", &CarControlData::EngineMaxPitchValue);
    b.Field("EngineMinPitchValue", &CarControlData::EngineMinPitchValue);
    b.Field("FrontLeftWheel", &CarControlData::FrontLeftWheel);
    b.Field("FrontRightWheel", &CarControlData::FrontRightWheel);
    b.Field("RearLeftWheel", &CarControlData::RearLeftWheel);
    b.Field("RearRightWheel", &CarControlData::RearRightWheel);
}

void CarControlData::LoadCarControlData(CarControll& carCtrl) const {
    if (WheelCollider* w = carCtrl.FrontLeftWheel.Get()) FrontLeftWheel.ApplyTo(*w);
    if (WheelCollider* w = carCtrl.FrontRightWheel.Get()) FrontRightWheel.ApplyTo(*w);
    // The rear wheels are called Back in CarControll. This pairing must match the one in
    // CopycarControlData, or copying and then loading would swap wheels.
    if (WheelCollider* w = carCtrl.BackLeftWheel.Get()) RearLeftWheel.ApplyTo(*w);
    if (WheelCollider* w = carCtrl.BackRightWheel.Get()) RearRightWheel.ApplyTo(*w);
}

// A wheel without a collider is skipped, so its record keeps whatever it held before.
void CarControlData::CopycarControlData(const CarControll& carCtrl) {
    if (const WheelCollider* w = carCtrl.FrontLeftWheel.Get()) FrontLeftWheel.CaptureFrom(*w);
    if (const WheelCollider* w = carCtrl.FrontRightWheel.Get()) FrontRightWheel.CaptureFrom(*w);
    if (const WheelCollider* w = carCtrl.BackLeftWheel.Get()) RearLeftWheel.CaptureFrom(*w);
    if (const WheelCollider* w = carCtrl.BackRightWheel.Get()) RearRightWheel.CaptureFrom(*w);
}

// Returns a message for the first problem found and an empty string if there is none, so later
// problems show up only after earlier ones are solved.
std::string CarControlData::Validate() const {
    if (GearRatio.empty()) return "GearRatio has no gears";
    for (size_t i = 0; i < GearRatio.size(); ++i) {
        // The negated comparison also rejects NaN, which fails every ordered comparison, along
        // with zero and negative ratios; the second test is there for infinity.
        if (!(GearRatio[i] > 0.0f) || !std::isfinite(GearRatio[i]))
            return "GearRatio[" + std::to_string(i) + "] must be a positive number";
    }
    // Gears are numbered from zero: with five ratios, 0 to 4 pass and 5 is refused.
    if (CurrentGear < 0 || CurrentGear >= static_cast<int32_t>(GearRatio.size()))
        return "CurrentGear " + std::to_string(CurrentGear) + " is outside the " +
               std::to_string(GearRatio.size()) + " gears";
    if (!(MaxEngineRPM > 0.0f)) return "MaxEngineRPM must be positive";
    // Pairs each record with its field name so that the message can say which wheel failed. The
    // pointers refer to this object's own members and are used only during the call.
    const struct { const char* name; const WheelColliderData* wheel; } wheels[] = {
        {"FrontLeftWheel", &FrontLeftWheel}, {"FrontRightWheel", &FrontRightWheel},
        {"RearLeftWheel", &RearLeftWheel}, {"RearRightWheel", &RearRightWheel}};
    for (const auto& w : wheels) {
        // Wheels are tested in table order, radius before mass, and NaN is refused here too.
        if (!(w.wheel->Radius > 0.0f)) return std::string(w.name) + " has no Radius (missing or zero)";
        if (!(w.wheel->Mass > 0.0f)) return std::string(w.name) + " has no Mass (missing or zero)";
    }
    return "";
}
