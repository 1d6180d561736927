// One rotating brush of a sweeper: spins up and down with cleaning, runs its dust effect and
// sounds at full speed, swivels with a wheel's steering, and tags its collider on or off so that
// garbage knows whether the running brush touches it.
#pragma once

#include "platform/engine/GameObject.h"

class AudioSource;
class ParticleSystem;
class WheelCollider;

class SweeperBrushBehaviour : public Component {
    COMPONENT_CLASS(SweeperBrushBehaviour);

    Ref<GameObject> SweeperBrushObject;        // the spinning part; carries the tagged trigger
    Ref<ParticleSystem> SweeperBrushParticle;
    float BrushRotationSpeed = 10.0f;          // degrees per frame at full speed
    float ActualBrushRotationAngle = 0.0f;     // current spin, degrees per frame
    bool IsStartCleaning = false;              // spinning up
    bool IsStopCleaning = false;               // spinning down
    bool IsCleaningSimulate = false;           // running, until the spin-down ends
    Ref<AudioSource> BrushNoiseSound;
    Ref<AudioSource> BrushWaterSound;
    bool IsBushFollowingWheel = false;
    Ref<WheelCollider> referenceWheel;
    float directionMultiplier = 1.5f;          // followed steer angle to swivel angle
    float baseBrushRotationY = 0.0f;           // the brush's yaw on the sweeper at creation, degrees
    float brushTurnSpeed = 0.3f;               // swivel smoothing time, seconds
    float brushStartStopSpeed = 0.1f;          // spin-up / spin-down smoothing time, seconds
    float maxBrushSteeringAngle = 30.0f;       // limit of the followed steer angle, degrees
    float startVelocity = 0.0f;
    float actSteerAngle = 0.0f;
    float currentVelocity = 0.0f;

    void StartCleaningSimulation();
    void StopCleaningSimulation();
    void OnPause(bool isPause);
    /// One step of the swivel.
    void SimulateWheelFollowing();

    void Awake() override;
    void LateUpdate() override;

private:
    void SpinStep();
    void StartEffects();
    void StopEffects();
};
