// The sweeper's engine as the player hears it: three loops of its own model (idle, mid, high)
// cross-faded and pitched by the engine revolutions, louder under throttle, and a clunk on every
// gear change. It follows the drive model's engine source: its volume (the effects volume) and
// whether it plays (pause, the engine stopped) — that source itself stays muted.
#pragma once

#include <cstdint>

#include "platform/engine/GameObject.h"

class AudioSource;
class CarControll;

class EngineSoundMixer : public Component {
    COMPONENT_CLASS(EngineSoundMixer);

    Ref<CarControll> car;            // the drive model; found on the parent objects when unset
    Ref<AudioSource> idleLoop;
    Ref<AudioSource> midLoop;
    Ref<AudioSource> highLoop;
    Ref<AudioSource> gearSound;      // played once on each gear change
    float volume = 0.7f;             // at full throttle, before the effects volume
    float idleLoad = 0.6f;           // share of `volume` with the throttle released
    float topFiringRatio = 3.4f;     // firing rate at the top revolutions against idle

    /// Weights (equal-power) and pitches of the three loops for engine revolutions `rpm` of
    /// `maxRpm`; weights sum to 1 in power.
    static void Mix(float rpm, float maxRpm, float topRatio, float weights[3], float pitches[3]);

    void Start() override;
    void LateUpdate() override;

private:
    int32_t lastGear_ = -1;
    bool playing_ = false;
};
