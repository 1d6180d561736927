/*
 * Drives a four-wheeled sweeper from axes, tilt or on-screen buttons, and keeps it parked until a
 * usable tuning record is in place. Start loads the record, ApplyTuningRecord accepts or refuses
 * it, and each FixedUpdate then runs DriveStep: input, engine speed, gear, limits, sound, wheel
 * torque and steering. Button messages just set flags that the next step reads, while speedButtons
 * and steerButtons carry pedal and steering state from step to step. Several stages write the same
 * brake torques, so the last writer in a step wins and their order matters.
 */
#include "vehicle/CarControll.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "core/Smoothing.h"
#include "data/GameData.h"
#include "data/XMLSerializer.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Application.h"
#include "platform/engine/Input.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/StoredSettings.h"
#include "platform/engine/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "ui/ButtonEventListener.h"

REGISTER_COMPONENT(CarControll);

namespace {
const MessageId kStartCleaningSimulation("StartCleaningSimulation");
const MessageId kStopCleaningSimulation("StopCleaningSimulation");
const MessageId kOnPause("OnPause");
const MessageId kShake("Shake");

constexpr float kLockedBrakeTorque = 900000.0f;  // holds a wheel still
constexpr float kAutoBrakeTorque = 700.0f;
// Steering given back per fixed step under the automatic brake: from full lock, 1.0, to straight
// takes about 100 steps.
constexpr float kAutoBrakeSteerReturn = 0.01f;
// Pedal travel per fixed step, so going from released to fully pressed takes ten steps.
constexpr float kPedalStep = 0.1f;
// Engine revolutions below this count as standing: a wheel held by its brake reads a few
// hundred-millionths of an rpm either way, which must not count as rolling backwards.
constexpr float kStandingEngineRpm = 1.0f;
// Tilt inside +-0.01 steers straight; the margin keeps a product that is 0.01 up to float
// rounding (0.002 g at sensitivity 1) inside the dead zone.
constexpr float kTiltDeadZone = 0.01f + 1e-6f;

/// Moves `value` by at most `step` toward `target`.
float StepToward(float value, float target, float step) {
    // The min and max stop exactly on the target: 0.95 stepped by 0.1 toward 1 gives 1, not 1.05.
    return value < target ? std::min(value + step, target) : std::max(value - step, target);
}
}  // namespace

void CarControll::Bind(ClassBinder<CarControll>& b) {
    b.Inherit<Component>();
    b.Field("SweeperName", &CarControll::SweeperName);
    b.Field("FrontLeftWheel", &CarControll::FrontLeftWheel);
    b.Field("FrontRightWheel", &CarControll::FrontRightWheel);
    b.Field("BackLeftWheel", &CarControll::BackLeftWheel);
    b.Field("BackRightWheel", &CarControll::BackRightWheel);
    b.Field("carControlData", &CarControll::carControlData);
    b.Field("bGasPressed", &CarControll::bGasPressed);
    b.Field("bBrakePressed", &CarControll::bBrakePressed);
    b.Field("bUiGasPressed", &CarControll::bUiGasPressed);
    b.Field("bUiBrakePressed", &CarControll::bUiBrakePressed);
    b.Field("bUiSteerLeft", &CarControll::bUiSteerLeft);
    b.Field("bUiSteerRight", &CarControll::bUiSteerRight);
    b.Field("bBreak", &CarControll::bBreak);
    b.Field("speedButtons", &CarControll::speedButtons);
    b.Field("steerButtons", &CarControll::steerButtons);
    b.Field("speed", &CarControll::speed);
    b.Field("saveVelocity", &CarControll::saveVelocity);
    b.Field("saveAngularVelocity", &CarControll::saveAngularVelocity);
    b.Field("MassCenter", &CarControll::MassCenter);
    b.Field("engineSound", &CarControll::engineSound);
    b.Field("gM", &CarControll::gM);
    b.Field("mIsAutoBrake", &CarControll::mIsAutoBrake);
    b.Field("IsCarControlInitialized", &CarControll::IsCarControlInitialized);
    b.Field("steeringSteps", &CarControll::steeringSteps);
    b.Field("SweeperBrushObject", &CarControll::SweeperBrushObject);
    b.Field("defaultCameraHeight", &CarControll::defaultCameraHeight);
    b.Field("defaultCameraDistance", &CarControll::defaultCameraDistance);
    b.Field("defaultCameraLookupdDistance", &CarControll::defaultCameraLookupdDistance);
    b.Field("hitSound", &CarControll::hitSound);
    b.Field("_IsCleaning", &CarControll::_IsCleaning);
    b.Field("mLastAccelerationEvent", &CarControll::mLastAccelerationEvent);
    b.Field("hitMinSpeed", &CarControll::hitMinSpeed);
    b.Field("hitFullSpeed", &CarControll::hitFullSpeed);
    b.Field("hitShake", &CarControll::hitShake);
    b.Field("hitClips", &CarControll::hitClips);

    // Writing through this property also tells the brushes, while the plain field _IsCleaning
    // changes the flag alone.
    b.Property("IsCleaning", &CarControll::IsCleaning, &CarControll::SetIsCleaning);
    b.Property("body", &CarControll::BodyRef, &CarControll::SetBodyRef);
    b.Property("HasCarControlData", &CarControll::HasCarControlData);
    b.Property("GearRatio", &CarControll::GetGearRatio, &CarControll::SetGearRatio);
// Exposes a tuning value on the car itself: FORWARD(CurrentGear) binds the name "CurrentGear" to
// GetCurrentGear and SetCurrentGear.
#define FORWARD(Name) b.Property(#Name, &CarControll::Get##Name, &CarControll::Set##Name)
    FORWARD(CurrentGear);
    FORWARD(EngineTorque);
    FORWARD(MaxEngineRPM);
    FORWARD(MinEngineRPM);
    FORWARD(EngineRPM);
    FORWARD(BackMaxEngineRPM);
    FORWARD(MaxCleaningEngineRPM);
    FORWARD(BackMaxCleaningEngineRPM);
    FORWARD(brakeTorque);
    FORWARD(MaxSteeringAngle);
    FORWARD(IsFrontWheelDrive);
    FORWARD(IsBackWheelDrive);
    FORWARD(IdleFrontWheelEngineBreakTorque);
    FORWARD(IdleRearWheelEngineBreakTorque);
    FORWARD(CleaningWheelEngineBreakTorque);
    FORWARD(EngineMaxPitchValue);
    FORWARD(EngineMinPitchValue);
#undef FORWARD

    b.Message("InitializeControlButtons", &CarControll::InitializeControlButtons);
    b.Message("OnPress", &CarControll::OnPress);
    b.Message("OnRelease", &CarControll::OnRelease);
    b.Message("SetAutoBrake", &CarControll::SetAutoBrake);
    b.Message("UnsetAutoBrake", &CarControll::UnsetAutoBrake);
    b.Message("OnPauseGame", &CarControll::OnPauseGame);
    b.Message("OnResumeGame", &CarControll::OnResumeGame);
    b.Message("StopEngineSound", &CarControll::StopEngineSound);
    b.Message("Restart", &CarControll::Restart);
    b.Message("StopTractor", &CarControll::StopTractor);
    b.Message("SaveCarControlData", &CarControll::SaveCarControlData);
}

// ---- Properties ----

void CarControll::SetIsCleaning(bool value) {
    // The flag changes before the brushes are told, so a handler that asks the car already sees
    // the new state. Setting the same value again sends the message again.
    _IsCleaning = value;
    SendToBrushes(value ? kStartCleaningSimulation : kStopCleaningSimulation);
    if (!value) SetRearBrakes(0.0f);
}

Rigidbody* CarControll::body() const { return body_.Get(); }
void CarControll::SetBody(Rigidbody* rb) { body_.Reset(rb); }

// ---- Messages ----

void CarControll::InitializeControlButtons() {
    // Makes this car the listener of the tagged buttons. If several cars do this, the last one
    // gets the events.
    for (GameObject* button : GameObject::FindGameObjectsWithTag("CarControlButton"))
        if (ButtonEventListener* listener = button->GetComponent<ButtonEventListener>())
            listener->mMessageListenerObject = gameObject();
}

// A flag stays set while its button is held, so one press acts over many drive steps. Other events
// are ignored.
void CarControll::OnPress(GAME_EVENT eventID) {
    switch (eventID) {
        case GAME_EVENT::BTN_TURN_LEFT: bUiSteerLeft = true; break;
        case GAME_EVENT::BTN_TURN_RIGHT: bUiSteerRight = true; break;
        case GAME_EVENT::BTN_ACCELERATOR: bUiGasPressed = true; break;
        case GAME_EVENT::BTN_BRAKE: bUiBrakePressed = true; break;
        default: break;
    }
}

void CarControll::OnRelease(GAME_EVENT eventID) {
    switch (eventID) {
        case GAME_EVENT::BTN_TURN_LEFT: bUiSteerLeft = false; break;
        case GAME_EVENT::BTN_TURN_RIGHT: bUiSteerRight = false; break;
        case GAME_EVENT::BTN_ACCELERATOR: bUiGasPressed = false; break;
        case GAME_EVENT::BTN_BRAKE: bUiBrakePressed = false; break;
        default: break;
    }
}

// Drops held buttons, so one whose release never arrives does not stay pressed afterwards. Axis
// and tilt input need no clearing here, because DriveStep skips InputStep while mIsAutoBrake is
// set.
void CarControll::SetAutoBrake() {
    mIsAutoBrake = true;
    bUiGasPressed = bUiBrakePressed = bUiSteerLeft = bUiSteerRight = false;
}

void CarControll::UnsetAutoBrake() { mIsAutoBrake = false; }

void CarControll::OnPauseGame() {
    if (!IsAlive()) return;
    // The velocities are stored before the body turns kinematic, for OnResumeGame to put back.
    if (Rigidbody* rb = body()) {
        saveVelocity = rb->velocity();
        saveAngularVelocity = rb->angularVelocity();
        rb->SetIsKinematic(true);
    }
    if (AudioSource* s = engineSound.Get(); s && s->isPlaying()) s->Pause();
    SendToBrushes(kOnPause, true);
    bUiGasPressed = bUiBrakePressed = bUiSteerLeft = bUiSteerRight = false;
}

void CarControll::OnResumeGame() {
    if (!IsAlive()) return;
    if (Rigidbody* rb = body()) {
        // The body must be dynamic again before it gets its velocities back; waking it comes last
        // so that it moves on at once.
        rb->SetIsKinematic(false);
        rb->SetVelocity(saveVelocity);
        rb->SetAngularVelocity(saveAngularVelocity);
        rb->WakeUp();
    }
    if (AudioSource* s = engineSound.Get(); s && !s->isPlaying()) s->Play();
    SendToBrushes(kOnPause, false);
}

void CarControll::StopEngineSound(bool isStop) {
    AudioSource* s = engineSound.Get();
    if (!s) return;
    if (isStop) {
        if (s->isPlaying()) s->Pause();
    } else if (!s->isPlaying()) {
        s->Play();
    }
}

// Puts the car at rest in first gear. bBreak asks DriveStep to lock the rear wheels until the
// speed is below 1; as the velocity is zeroed here, the next step normally lifts the lock again.
void CarControll::Restart() {
    carControlData.CurrentGear = 0;
    bBreak = true;
    if (Rigidbody* rb = body()) {
        rb->SetIsKinematic(false);
        rb->SetVelocity(glm::vec3(0.0f));
        rb->SetAngularVelocity(glm::vec3(0.0f));
        rb->WakeUp();
    }
    mIsAutoBrake = false;
}

// Acts once and leaves bBreak alone: the next DriveStep sets the rear motor torque afresh, and its
// pedal stage may replace the brake torque too.
void CarControll::StopTractor() {
    if (Rigidbody* rb = body()) {
        rb->SetVelocity(glm::vec3(0.0f));
        rb->SetAngularVelocity(glm::vec3(0.0f));
    }
    for (WheelCollider* w : {BackLeftWheel.Get(), BackRightWheel.Get()}) {
        if (!w) continue;
        w->motorTorque = 0.0f;
        w->brakeTorque = kLockedBrakeTorque;
    }
}

void CarControll::SaveCarControlData() {
    // The wheel set-ups are read from the live physics wheels first, so changes made to them while
    // driving reach the file.
    carControlData.CopycarControlData(*this);
    const XMLSerializer::Bytes bytes = XMLSerializer::Serialize(carControlData);
    if (bytes.empty()) return;
    namespace fs = std::filesystem;
    // The record is saved beside the others in raw/: the name must be a plain file name.
    if (SweeperName.empty() || SweeperName == "." || SweeperName == ".." ||
        SweeperName.find_first_of("/\\:") != std::string::npos) {
        Log::Error("Cannot save the tuning record of " + gameObject()->name() + ": SweeperName \"" + SweeperName +
                   "\" is not a plain file name");
        return;
    }
    // Content is read-only (a phone's is packed into the application): a tuned record goes to
    // the data directory's raw/, which LoadTuningRecord reads before the shipped one.
    const fs::path dir = fs::path(Application::persistentDataPath()) / "raw";
    const fs::path file = dir / (SweeperName + ".xml");
    // Passing an error code makes a failed create_directories report through ec instead of
    // throwing. The write is tried only when ec is clear, so the log names whichever step failed.
    std::error_code ec;
    fs::create_directories(dir, ec);
    std::string error;
    if (ec || !WriteFileAtomic(file.string(), bytes.data(), bytes.size(), &error))
        Log::Error("Cannot save tuning record " + file.string() + ": " + (ec ? ec.message() : error));
    else
        Log::Info("Tuning record saved: " + file.string());
}

// ---- Lifecycle ----

void CarControll::Awake() {
    // Layer numbers are looked up once here, for OnCollisionEnter to compare on each hit.
    roadLayer_ = Layers::NameToLayer("Road");
    npcLayer_ = Layers::NameToLayer("NPC-Cars");
    destroyableLayer_ = Layers::NameToLayer("DestroyableObject");
}

void CarControll::Start() {
    // A record already handed to ApplyTuningRecord, even a refused one, keeps Start from loading
    // the file over it.
    if (!loadAttempted_) LoadTuningRecord();
}

// hasRecord_ is cleared first and set again only by ApplyTuningRecord, so a failed reload parks a
// car that was driving.
bool CarControll::LoadTuningRecord() {
    loadAttempted_ = true;
    hasRecord_ = false;
    std::string resource = "raw/" + SweeperName;
    std::string text;
    // A record tuned with the developer tools (saved in the data directory) wins over the shipped one.
    const std::string tuned = Application::persistentDataPath() + "/" + resource + ".xml";
    // A name with a separator, a colon or ".." is not looked up in the data directory and goes
    // straight to the shipped resources.
    bool plainName = SweeperName.find_first_of("/\\:") == std::string::npos && SweeperName.find("..") == std::string::npos;
    if (plainName && !SweeperName.empty() && ReadFile(tuned, text)) {
        Log::Info("Tuning record of " + SweeperName + " from the data directory: " + tuned);
        // From here on, messages name the file that was really read.
        resource = tuned;
    } else if (!Resources::LoadText(resource, text)) {
        Log::Error("Tuning record \"" + resource + "\" of " + gameObject()->name() +
                   " is missing: the car stays parked");
        return false;
    }
    std::string error;
    // A tuned file that can be read but not parsed does not fall back to the shipped record: the
    // car parks.
    std::optional<CarControlData> record = XMLSerializer::Deserialize<CarControlData>(text, &error);
    if (!record) {
        Log::Error("Tuning record \"" + resource + "\" (" + Resources::FindFile(resource) + ") cannot be read (" +
                   error + "): the car stays parked");
        return false;
    }
    return ApplyTuningRecord(*record, resource);
}

// The checks come before the copy, so a refused record leaves carControlData as it was; the car
// still parks, because hasRecord_ is already false.
bool CarControll::ApplyTuningRecord(const CarControlData& record, const std::string& source) {
    loadAttempted_ = true;
    hasRecord_ = false;
    const std::string problem = record.Validate();
    if (!problem.empty()) {
        Log::Error("Tuning record \"" + source + "\" is unusable (" + problem + "): the car stays parked");
        return false;
    }
    // AverageRearRpm and DriveStep use the wheels without null checks, so all four must be
    // present.
    if (!FrontLeftWheel || !FrontRightWheel || !BackLeftWheel || !BackRightWheel) {
        Log::Error("Sweeper " + gameObject()->name() + " lacks one of its four wheels (tuning record \"" + source +
                   "\"): the car stays parked");
        return false;
    }
    // The copy goes first, since the wheel set-ups are then applied from the car's own record. It
    // also brings in the record's CurrentGear.
    carControlData = record;
    carControlData.LoadCarControlData(*this);
    hasRecord_ = true;
    return true;
}

void CarControll::OnCollisionEnter(const Collision& c) {
    const GameObject* other = c.gameObject;
    if (!other) return;
    const int layer = other->layer();
    // Touching the road, traffic or destroyable objects makes no hit sound, shake or rumble here.
    if (layer == roadLayer_ || layer == npcLayer_ || layer == destroyableLayer_) return;
    // How hard the sweeper met the obstacle: the closing speed along the contact normal.
    float closing = glm::length(c.relativeVelocity);
    // Sliding along a wall at 10 with 1 of it into the wall counts as 1. Without contact points
    // the whole relative speed counts.
    if (c.contactCount() > 0) closing = std::fabs(glm::dot(c.relativeVelocity, c.GetContact(0).normal));
    if (!std::isfinite(closing) || closing < hitMinSpeed) return;
    // With hitFullSpeed 10, a closing speed of 5 gives 0.5 and anything from 10 up gives 1. The
    // floor of 0.1 prevents a division by zero.
    const float strength = std::clamp(closing / std::max(hitFullSpeed, 0.1f), 0.0f, 1.0f);
    if (AudioSource* s = hitSound.Get()) {
        // A negative value means the source's own volume has not been read yet. It is kept once,
        // because the volume is overwritten below and scaling that result again would fade each
        // further hit.
        if (hitBaseVolume_ < 0.0f) hitBaseVolume_ = s->volume;
        // A scrape, a knock or a crash by how hard it was.
        if (hitClips.size() >= 3) s->clip = hitClips[strength < 0.3f ? 0 : strength < 0.65f ? 1 : 2];
        // Strength 0.5 plays at 0.625 of the base volume and at pitch 0.975.
        s->volume = hitBaseVolume_ * (0.25f + 0.75f * strength);
        s->pitch = 1.1f - 0.25f * strength;  // a hard knock sounds deeper than a tap
        s->Play();
    }
    // Squaring keeps light knocks mild: half strength shakes the camera a quarter as much.
    if (GameObject* cam = GameObject::FindWithTag("MainCamera")) cam->SendMessage(kShake, hitShake * strength * strength);
    Input::Rumble(strength, 0.1f + 0.25f * strength);
}

// ---- Drive step ----

void CarControll::FixedUpdate() {
    // Checked on each step, since wheels and ratios can also be changed from outside after
    // loading.
    if (!hasRecord_ || carControlData.GearRatio.empty() || !FrontLeftWheel || !FrontRightWheel || !BackLeftWheel ||
        !BackRightWheel) {
        ParkWithoutRecord();
        return;
    }
    // A gear written from outside (scripts, the authoring tools) is kept inside the gearbox.
    const int32_t lastGear = static_cast<int32_t>(carControlData.GearRatio.size()) - 1;
    // With 5 ratios a gear of 9 becomes 4. The clamp needs the check above: an empty list would
    // make lastGear -1 and turn its bounds round.
    carControlData.CurrentGear = std::clamp(carControlData.CurrentGear, 0, lastGear);
    DriveStep();
}

void CarControll::ParkWithoutRecord() {
    for (WheelCollider* w : {FrontLeftWheel.Get(), FrontRightWheel.Get(), BackLeftWheel.Get(), BackRightWheel.Get()}) {
        if (!w) continue;
        w->motorTorque = 0.0f;
        w->brakeTorque = kLockedBrakeTorque;
    }
}

void CarControll::Initialize() {
    // Set before the lookups, so they run once and a missing object is not reported again on each
    // step.
    IsCarControlInitialized = true;
    if (GameObject* profile = GameObject::FindWithTag("GameData")) {
        GameData* data = profile->GetComponent<GameData>();
        if (!data) {
            Log::Error("CarControll: the object tagged \"GameData\" has no GameData component");
            return;
        }
        // Without a GameData object gM stays empty, and SteeringInput then uses axis and buttons
        // instead of tilt.
        gM.Reset(data);
        if (AudioSource* s = engineSound.Get()) s->volume = data->SoundFxValue;
        mIsAutoBrake = false;
    }
    body_.Reset(gameObject()->GetComponent<Rigidbody>());
    if (!body_) Log::Error("CarControll: " + gameObject()->name() + " has no Rigidbody");
}

float CarControll::AverageRearRpm() const {
    return (BackLeftWheel->rpm() + BackRightWheel->rpm()) * 0.5f;
}

// Runs one fixed step. FixedUpdate must have checked the record and wheels and clamped the gear,
// as ratios and wheels are used here unchecked.
void CarControll::DriveStep() {
    if (!IsCarControlInitialized) Initialize();
    CarControlData& d = carControlData;
    Rigidbody* rb = body_.Get();

    if (rb && MassCenter) {
        const glm::vec3 com = MassCenter->transform()->localPosition();
        // Written only when the marker's position differs from the body's present centre of mass.
        if (rb->centerOfMass() != com) rb->SetCenterOfMass(com);
    }

    if (mIsAutoBrake) {
        SetRearBrakes(kAutoBrakeTorque);
        if (steerButtons > 0.0f) steerButtons -= kAutoBrakeSteerReturn;
        if (steerButtons < 0.0f) steerButtons += kAutoBrakeSteerReturn;
        // Ends the return exactly at zero: 0.005 would otherwise swing to -0.005 and back on each
        // step.
        if (std::fabs(steerButtons) <= kAutoBrakeSteerReturn) steerButtons = 0.0f;
    } else {
        InputStep();
    }

    // Comes after the input stage, so the released rear brakes replace what the pedals set in this
    // step.
    if (rb && bBreak && glm::length(rb->velocity()) < 1.0f) {
        bBreak = false;
        SetRearBrakes(0.0f);
    }

    const float averageRearRpm = AverageRearRpm();
    // Taken in the gear engaged before GearChange: 200 wheel turns at ratio 10 read 2000. The
    // limits and sound below use this value even if the gear changes now.
    d.EngineRPM = averageRearRpm * d.GearRatio[d.CurrentGear];

    GearChange(averageRearRpm);

    // Cleaning has its own limits. Beyond them the throttle drops to zero and the front wheels
    // brake; within them the front brakes are released, replacing what the pedal stage set.
    if (_IsCleaning) {
        if (d.EngineRPM > d.MaxCleaningEngineRPM || d.EngineRPM < d.BackMaxCleaningEngineRPM) {
            speedButtons = 0.0f;
            SetFrontBrakes(d.CleaningWheelEngineBreakTorque);
        } else {
            SetFrontBrakes(0.0f);
        }
    } else {
        // Must follow InputStep, which would otherwise raise the throttle again in the same step.
        // The engine speed is from before the shift, so a step that shifts up from above the limit
        // also cuts the throttle.
        if (d.EngineRPM > d.MaxEngineRPM) speedButtons = 0.0f;
        if (d.EngineRPM < d.BackMaxEngineRPM) speedButtons = 0.0f;
    }

    if (AudioSource* s = engineSound.Get()) {
        // With a minimum pitch of 0.5, 1500 of 3000 turns asks for 1.0. Reverse sounds like
        // forward through the absolute value, and the pitch moves only part of the way on each
        // step.
        const float wanted = d.EngineMinPitchValue + std::fabs(d.EngineRPM / d.MaxEngineRPM);
        float pitch = Smoothing::Lerp(s->pitch, wanted, Time::fixedDeltaTime());
        if (pitch > d.EngineMaxPitchValue) pitch = d.EngineMaxPitchValue;
        s->pitch = pitch;
    }

    // Read again, as GearChange may have engaged another gear.
    const float ratio = d.GearRatio[d.CurrentGear];
    // The lock is written after the other rear brake writes, so it overrides pedals and automatic
    // brake.
    if (bBreak) {
        BackLeftWheel->motorTorque = 0.0f;
        BackRightWheel->motorTorque = 0.0f;
        SetRearBrakes(kLockedBrakeTorque);
    } else {
        // Under the automatic brake the engine is cut, so the held throttle does not fight the brake.
        const float torque = mIsAutoBrake ? 0.0f : speedButtons * (d.EngineTorque / ratio);
        BackLeftWheel->motorTorque = torque;
        BackRightWheel->motorTorque = torque;
    }

    // Half steering with a MaxSteeringAngle of 30 turns the front wheels 15 degrees.
    FrontLeftWheel->steerAngle = steerButtons * d.MaxSteeringAngle;
    FrontRightWheel->steerAngle = steerButtons * d.MaxSteeringAngle;

    speed = averageRearRpm / BackLeftWheel->radius * 2.0f * 3.6f * 60.0f / 1000.0f;
}

// Picks the gear from wheel speed, so it can skip gears in one step. If no ratio fits, the present
// gear stays.
void CarControll::GearChange(float averageRearRpm) {
    CarControlData& d = carControlData;
    const int gears = static_cast<int>(d.GearRatio.size());
    if (d.EngineRPM >= d.MaxEngineRPM) {
        // Takes the lowest gear that stays under the limit: at 300 wheel turns, ratios 12, 8, 5
        // and a maximum of 3000, first gear gives 3600 and second 2400, so second is engaged.
        for (int i = 0; i < gears; ++i) {
            if (averageRearRpm * d.GearRatio[i] < d.MaxEngineRPM) {
                d.CurrentGear = i;
                break;
            }
        }
    }
    if (d.EngineRPM <= d.MinEngineRPM) {
        // Takes the highest gear that stays above the minimum: at 100 wheel turns, the same ratios
        // and a minimum of 1000, the results from the top are 500, 800 and 1200, so first is
        // engaged. At rest or in reverse none qualifies and the gear is kept.
        for (int j = gears - 1; j >= 0; --j) {
            if (averageRearRpm * d.GearRatio[j] > d.MinEngineRPM) {
                d.CurrentGear = j;
                break;
            }
        }
    }
}

void CarControll::InputStep() {
    SteeringInput();
    PedalInput();
}

void CarControll::SteeringInput() {
    // Tilt steering replaces axis and buttons completely while it is on.
    if (GameData* data = gM.Get(); data && data->bUseTiltSteering) {
        TiltSteering();
        return;
    }
    const float h = Input::GetAxis("Horizontal");
    if (h != 0.0f) {
        // A held key or stick steers by its deflection; the return to centre below is for
        // released controls only, or it would eat small deflections and never reach full lock.
        steerButtons = std::clamp(h, -1.0f, 1.0f);
        return;
    }
    // Buttons ramp the steering: with steeringSteps 0.05, full lock takes 20 steps from the
    // centre.
    if (bUiSteerRight) steerButtons = std::min(steerButtons + steeringSteps, 1.0f);
    if (bUiSteerLeft) steerButtons = std::max(steerButtons - steeringSteps, -1.0f);
    if (!bUiSteerLeft && !bUiSteerRight && steerButtons != 0.0f) {
        if (steerButtons > 0.0f) steerButtons -= steeringSteps;
        if (steerButtons < 0.0f) steerButtons += steeringSteps;
        // Anything left within one step of the centre becomes exactly zero, so the wheels do not
        // flicker from side to side.
        if (std::fabs(steerButtons) <= steeringSteps) steerButtons = 0.0f;
    }
}

void CarControll::TiltSteering() {
    // Without an accelerometer the last stored reading is used. The caller has already checked gM,
    // which the next line needs.
    if (Input::accelerometerAvailable()) mLastAccelerationEvent = Input::acceleration();
    // At sensitivity 1, a sideways reading of 0.1 gives half steering and 0.2 gives full lock.
    const float a = mLastAccelerationEvent.x * (gM->TiltSensitivity * 5.0f);
    if (a > kTiltDeadZone || a < -kTiltDeadZone)
        steerButtons = std::clamp(a, -1.0f, 1.0f);
    else
        steerButtons = 0.0f;
}

// Turns both pedals into speedButtons, from -1 for full reverse to 1 for full throttle, and picks
// the brake torque. With both pedals held, both blocks run and the brake block, being last,
// decides the brakes.
void CarControll::PedalInput() {
    CarControlData& d = carControlData;
    const float v = std::clamp(Input::GetAxis("Vertical"), -1.0f, 1.0f);
    // The pedal ramps toward how far the trigger or stick is pressed: a key, a full deflection
    // and the on-screen pedals press it all the way.
    float gasTarget = 0.0f, brakeTarget = 0.0f;
    if (v > 0.0f) {
        bGasPressed = true;
        bBrakePressed = false;
        gasTarget = v;
    } else if (v < 0.0f) {
        bGasPressed = false;
        bBrakePressed = true;
        brakeTarget = v;
    }
    // An on-screen pedal replaces a partial axis deflection with full travel.
    if (bUiGasPressed) gasTarget = 1.0f;
    if (bUiBrakePressed) brakeTarget = -1.0f;

    // Gas brakes the driven axles while the car rolls backwards and frees all wheels otherwise:
    // -500 turns brakes, -0.5 counts as standing.
    if (bGasPressed || bUiGasPressed) {
        speedButtons = StepToward(speedButtons, gasTarget, kPedalStep);
        if (d.EngineRPM < -kStandingEngineRpm) SetDrivenAxleBrakes(d.brakeTorque);  // still rolling backwards
        else SetAllBrakes(0.0f);
    }
    // The brake pedal is also reverse: it brakes while the car rolls forwards, and once the engine
    // speed is down to 1 the brakes open and the negative throttle backs the car up.
    if (bBrakePressed || bUiBrakePressed) {
        speedButtons = StepToward(speedButtons, brakeTarget, kPedalStep);
        if (d.EngineRPM > kStandingEngineRpm) SetDrivenAxleBrakes(d.brakeTorque);  // still rolling forwards
        else SetAllBrakes(0.0f);                                      // reverse
    }
    // With no pedal held the throttle runs back a step at a time and the driven axles get their
    // idle engine braking.
    if (!bGasPressed && !bBrakePressed && !bUiGasPressed && !bUiBrakePressed) {
        if (speedButtons > 0.0f) speedButtons -= kPedalStep;
        if (speedButtons < 0.0f) speedButtons += kPedalStep;
        if (d.IsFrontWheelDrive) SetFrontBrakes(d.IdleFrontWheelEngineBreakTorque);
        if (d.IsBackWheelDrive) SetRearBrakes(d.IdleRearWheelEngineBreakTorque);
    }
    // The axis sets these afresh on each step, so they must not linger. The on-screen flags stay
    // until their release message.
    bGasPressed = false;
    bBrakePressed = false;
}

// ---- Wheel helpers ----

void CarControll::SetRearBrakes(float torque) {
    // The null checks matter because SetIsCleaning can get here without FixedUpdate having checked
    // the wheels.
    if (WheelCollider* w = BackLeftWheel.Get()) w->brakeTorque = torque;
    if (WheelCollider* w = BackRightWheel.Get()) w->brakeTorque = torque;
}

void CarControll::SetFrontBrakes(float torque) {
    if (WheelCollider* w = FrontLeftWheel.Get()) w->brakeTorque = torque;
    if (WheelCollider* w = FrontRightWheel.Get()) w->brakeTorque = torque;
}

void CarControll::SetAllBrakes(float torque) {
    SetFrontBrakes(torque);
    SetRearBrakes(torque);
}

// With both drive flags set all four wheels brake; with neither, no brake torque changes.
void CarControll::SetDrivenAxleBrakes(float torque) {
    if (carControlData.IsFrontWheelDrive) SetFrontBrakes(torque);
    if (carControlData.IsBackWheelDrive) SetRearBrakes(torque);
}

void CarControll::SendToBrushes(const MessageId& id) {
    for (const Ref<GameObject>& brush : SweeperBrushObject)
        if (GameObject* go = brush.Get()) go->SendMessage(id);
}

// Same walk with a flag for the brushes: pausing sends true, resuming false. Empty references are
// skipped.
void CarControll::SendToBrushes(const MessageId& id, bool arg) {
    for (const Ref<GameObject>& brush : SweeperBrushObject)
        if (GameObject* go = brush.Get()) go->SendMessage(id, arg);
}
