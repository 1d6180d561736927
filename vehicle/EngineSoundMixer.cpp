/*
 * Turns the drive model's revolutions and throttle into volumes and pitches for three engine
 * loops. Each late frame first matches the loops to the play state of the car's engine source,
 * then checks for a gear change, and finally applies the result of Mix. Mix is a pure function of
 * its arguments; the play state and last gear are the only things remembered between frames.
 */
#include "vehicle/EngineSoundMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Transform.h"
#include "vehicle/CarControll.h"

REGISTER_COMPONENT(EngineSoundMixer);

namespace {
// Firing rate of each loop's recording against idle (the sound tool writes them at these).
constexpr float kLoopRatio[3] = {1.0f, 2.0f, 3.4f};
constexpr float kMinPitch = 0.5f, kMaxPitch = 2.0f;
}  // namespace

void EngineSoundMixer::Bind(ClassBinder<EngineSoundMixer>& b) {
    b.Inherit<Component>();
    b.Field("car", &EngineSoundMixer::car);
    b.Field("idleLoop", &EngineSoundMixer::idleLoop);
    b.Field("midLoop", &EngineSoundMixer::midLoop);
    b.Field("highLoop", &EngineSoundMixer::highLoop);
    b.Field("gearSound", &EngineSoundMixer::gearSound);
    b.Field("volume", &EngineSoundMixer::volume);
    b.Field("idleLoad", &EngineSoundMixer::idleLoad);
    b.Field("topFiringRatio", &EngineSoundMixer::topFiringRatio);
}

void EngineSoundMixer::Mix(float rpm, float maxRpm, float topRatio, float weights[3], float pitches[3]) {
    // Up to 20 % over the top revolutions still raises the pitch; a zero maximum gives plain idle.
    const float share = maxRpm > 0.0f ? std::clamp(std::fabs(rpm) / maxRpm, 0.0f, 1.2f) : 0.0f;
    // The firing rate the engine runs at, against idle.
    const float q = 1.0f + (topRatio - 1.0f) * share;
    for (int i = 0; i < 3; ++i) {
        // Dividing by the loop's own rate makes it sound at q. With the default top ratio the
        // clamp only alters loops whose weight is zero.
        pitches[i] = std::clamp(q / kLoopRatio[i], kMinPitch, kMaxPitch);
        weights[i] = 0.0f;
    }
    // Equal-power cross-fade between the neighbouring loops.
    if (q <= kLoopRatio[0]) {
        weights[0] = 1.0f;
    } else if (q >= kLoopRatio[2]) {
        weights[2] = 1.0f;
    } else {
        const int lo = q < kLoopRatio[1] ? 0 : 1;
        // At half revolutions and a top ratio of 3.4, q is 2.2, so t = 0.2 / 1.4 = 0.14: mid gets
        // about 0.97 and high 0.22, whose squares sum to 1.
        const float t = (q - kLoopRatio[lo]) / (kLoopRatio[lo + 1] - kLoopRatio[lo]);
        weights[lo] = std::cos(t * 1.5707963f);
        weights[lo + 1] = std::sin(t * 1.5707963f);
    }
}

void EngineSoundMixer::Start() {
    if (!car) car.Reset(gameObject()->GetComponentInParent<CarControll>());
}

void EngineSoundMixer::LateUpdate() {
    CarControll* c = car.Get();
    if (!c) return;
    AudioSource* loops[3] = {idleLoop.Get(), midLoop.Get(), highLoop.Get()};
    const AudioSource* engine = c->engineSound.Get();
    // The drive model's own engine source says whether the engine is heard (paused, stopped).
    const bool shouldPlay = engine ? engine->isPlaying() : true;
    // Acts on changes only, and starts silent loops too, so a later cross-fade needs nothing but
    // volumes.
    if (shouldPlay != playing_) {
        playing_ = shouldPlay;
        for (AudioSource* s : loops) {
            if (!s) continue;
            if (shouldPlay) s->Play();
            else s->Pause();
        }
    }
    const int32_t gear = c->carControlData.CurrentGear;
    // The initial -1 keeps the first gear read from sounding as a change.
    if (lastGear_ >= 0 && gear != lastGear_ && playing_)
        if (AudioSource* g = gearSound.Get()) g->Play();
    // Updated even while silent, so a change made during a pause does not clunk on resume.
    lastGear_ = gear;
    if (!playing_) return;

    float weights[3], pitches[3];
    Mix(c->carControlData.EngineRPM, c->carControlData.MaxEngineRPM, topFiringRatio, weights, pitches);
    const float fx = engine ? engine->volume : 1.0f;
    // Reverse throttle counts like forward; with idleLoad 0.6, half throttle gives 0.8.
    const float load = idleLoad + (1.0f - idleLoad) * std::clamp(std::fabs(c->speedButtons), 0.0f, 1.0f);
    for (int i = 0; i < 3; ++i) {
        AudioSource* s = loops[i];
        if (!s) continue;
        s->volume = volume * fx * load * weights[i];
        s->pitch = pitches[i];
    }
}
