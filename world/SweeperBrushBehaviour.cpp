/*
 * Runs a brush from three flags, stepped once per frame in LateUpdate. Starting and stopping only
 * set the flags and the tag; SpinStep then eases the spin towards full speed or zero and switches
 * dust and sounds when it arrives. IsCleaningSimulate stays set through the spin-down, so the
 * brush keeps turning until it comes to rest. The swivel is eased separately and turns this
 * component's own transform, while the spin turns SweeperBrushObject.
 */
#include "world/SweeperBrushBehaviour.h"

#include <cmath>

#include "core/Smoothing.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Time.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/ParticleSystem.h"

REGISTER_COMPONENT(SweeperBrushBehaviour);

namespace {
constexpr const char* kBrushOnTag = "SweeperBrushOn";
constexpr const char* kBrushOffTag = "SweeperBrushOff";
}  // namespace

void SweeperBrushBehaviour::Bind(ClassBinder<SweeperBrushBehaviour>& b) {
    b.Inherit<Component>();
    b.Field("SweeperBrushObject", &SweeperBrushBehaviour::SweeperBrushObject);
    b.Field("SweeperBrushParticle", &SweeperBrushBehaviour::SweeperBrushParticle);
    b.Field("BrushRotationSpeed", &SweeperBrushBehaviour::BrushRotationSpeed);
    b.Field("ActualBrushRotationAngle", &SweeperBrushBehaviour::ActualBrushRotationAngle);
    b.Field("IsStartCleaning", &SweeperBrushBehaviour::IsStartCleaning);
    b.Field("IsStopCleaning", &SweeperBrushBehaviour::IsStopCleaning);
    b.Field("IsCleaningSimulate", &SweeperBrushBehaviour::IsCleaningSimulate);
    b.Field("BrushNoiseSound", &SweeperBrushBehaviour::BrushNoiseSound);
    b.Field("BrushWaterSound", &SweeperBrushBehaviour::BrushWaterSound);
    b.Field("IsBushFollowingWheel", &SweeperBrushBehaviour::IsBushFollowingWheel);
    b.Field("referenceWheel", &SweeperBrushBehaviour::referenceWheel);
    b.Field("directionMultiplier", &SweeperBrushBehaviour::directionMultiplier);
    b.Field("baseBrushRotationY", &SweeperBrushBehaviour::baseBrushRotationY);
    b.Field("brushTurnSpeed", &SweeperBrushBehaviour::brushTurnSpeed);
    b.Field("brushStartStopSpeed", &SweeperBrushBehaviour::brushStartStopSpeed);
    b.Field("maxBrushSteeringAngle", &SweeperBrushBehaviour::maxBrushSteeringAngle);
    b.Field("startVelocity", &SweeperBrushBehaviour::startVelocity);
    b.Field("actSteerAngle", &SweeperBrushBehaviour::actSteerAngle);
    b.Field("currentVelocity", &SweeperBrushBehaviour::currentVelocity);
    b.Message("StartCleaningSimulation", &SweeperBrushBehaviour::StartCleaningSimulation);
    b.Message("StopCleaningSimulation", &SweeperBrushBehaviour::StopCleaningSimulation);
    b.Message("OnPause", &SweeperBrushBehaviour::OnPause);
    b.Message("SimulateWheelFollowing", &SweeperBrushBehaviour::SimulateWheelFollowing);
}

void SweeperBrushBehaviour::Awake() {
    if (GameObject* brush = SweeperBrushObject.Get()) brush->SetTag(kBrushOffTag);
    // The swivel writes the brush's orientation relative to the sweeper, so its base is the yaw
    // relative to the sweeper too: a sweeper standing turned in the scene must not turn its brushes.
    baseBrushRotationY = transform()->localEulerAngles().y;
}

// The current rate and startVelocity are not reset, so a start during a spin-down picks up from
// the speed the brush still has.
void SweeperBrushBehaviour::StartCleaningSimulation() {
    IsStartCleaning = true;
    IsStopCleaning = false;
    IsCleaningSimulate = true;
    if (GameObject* brush = SweeperBrushObject.Get()) brush->SetTag(kBrushOnTag);
}

// IsCleaningSimulate must stay set here: without it SpinStep returns at once, and the spin-down
// and StopEffects would never run. The tag goes off immediately, while the brush is still turning.
void SweeperBrushBehaviour::StopCleaningSimulation() {
    IsStartCleaning = false;
    IsStopCleaning = true;
    if (GameObject* brush = SweeperBrushObject.Get()) brush->SetTag(kBrushOffTag);
}

void SweeperBrushBehaviour::OnPause(bool isPause) {
    for (AudioSource* s : {BrushNoiseSound.Get(), BrushWaterSound.Get()}) {
        if (!s) continue;
        if (isPause) {
            if (s->isPlaying()) s->Stop();
        } else if (IsCleaningSimulate) {
            // A brush at rest has IsCleaningSimulate cleared, so it stays silent when the pause
            // ends.
            s->Play();
        }
    }
}

void SweeperBrushBehaviour::LateUpdate() {
    SpinStep();
    SimulateWheelFollowing();
}

void SweeperBrushBehaviour::SpinStep() {
    if (!IsCleaningSimulate) return;
    const float dt = Time::deltaTime();
    if (IsStartCleaning) {
        ActualBrushRotationAngle = Smoothing::SmoothDamp(ActualBrushRotationAngle, BrushRotationSpeed,
                                                         startVelocity, brushStartStopSpeed, dt);
        // SmoothDamp closes in on its target ever more slowly, so the last stretch is cut short:
        // with a speed of 10, reaching 9 jumps to 10 and starts the effects. A speed of 1 or less
        // arrives in the first step.
        if (BrushRotationSpeed - ActualBrushRotationAngle <= 1.0f) {
            ActualBrushRotationAngle = BrushRotationSpeed;
            IsStartCleaning = false;
            StartEffects();
        }
    }
    if (IsStopCleaning) {
        ActualBrushRotationAngle = Smoothing::SmoothDamp(ActualBrushRotationAngle, 0.0f, startVelocity,
                                                         brushStartStopSpeed, dt);
        // The same margin ends the spin-down. With IsCleaningSimulate cleared, later frames return
        // early; the Rotate below still runs this once, with angle 0.
        if (ActualBrushRotationAngle <= 1.0f) {
            IsStopCleaning = false;
            IsCleaningSimulate = false;
            ActualBrushRotationAngle = 0.0f;
            StopEffects();
        }
    }
    // The rate is a step per frame, not scaled by frame time: at 10, a full turn takes 36 frames.
    if (GameObject* brush = SweeperBrushObject.Get())
        brush->transform()->Rotate(glm::vec3(0.0f, ActualBrushRotationAngle, 0.0f));
}

// Reached only when a spin-up completes, so a start cancelled before that raises no dust.
void SweeperBrushBehaviour::StartEffects() {
    if (ParticleSystem* p = SweeperBrushParticle.Get()) p->Play();
    if (AudioSource* s = BrushNoiseSound.Get()) s->Play();
    if (AudioSource* s = BrushWaterSound.Get()) s->Play();
}

void SweeperBrushBehaviour::StopEffects() {
    if (ParticleSystem* p = SweeperBrushParticle.Get()) p->Stop();
    if (AudioSource* s = BrushNoiseSound.Get()) s->Stop();
    if (AudioSource* s = BrushWaterSound.Get()) s->Stop();
}

// Each call moves the smoothing on by a whole deltaTime, so an extra call in the same frame makes
// the swivel faster.
void SweeperBrushBehaviour::SimulateWheelFollowing() {
    if (!IsBushFollowingWheel) return;
    WheelCollider* wheel = referenceWheel.Get();
    if (!wheel) return;
    // The target stays 0 from the moment a stop is asked for, so the swivel eases out during the
    // spin-down and carries on at rest.
    float target = 0.0f;
    if (IsCleaningSimulate && !IsStopCleaning) {
        const float a = wheel->steerAngle;
        // With the limit at 30, a steer angle of 20 passes unchanged and -45 becomes -30. The
        // limit applies before directionMultiplier, so at 1.5 the swivel can reach 45 degrees.
        target = std::fabs(a) < maxBrushSteeringAngle ? a : Smoothing::Sign(a) * maxBrushSteeringAngle;
    }
    actSteerAngle = Smoothing::SmoothDamp(actSteerAngle, target, currentVelocity, brushTurnSpeed, Time::deltaTime());
    const float qy = wheel->transform()->rotation().y;
    transform()->SetLocalRotation(Transform::Euler(glm::vec3(0.0f, baseBrushRotationY + qy, 0.0f)) *
                                  Transform::Euler(glm::vec3(0.0f, actSteerAngle * directionMultiplier, 0.0f)));
}
