/*
 * Turns the largest slip of the grounded wheels into a squeal. Each LateUpdate maps that slip to a
 * wanted loudness, eases level_ toward it and derives playback, volume and pitch from level_. The
 * engine sound of the same car gates the squeal and scales its volume.
 */
#include "vehicle/TyreSound.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/physics/WheelCollider.h"
#include "vehicle/CarControll.h"

REGISTER_COMPONENT(TyreSound);

namespace {
// The squeal follows the slip within about a tenth of a second, so it neither clicks nor lags.
constexpr float kFollowRate = 12.0f;
}

void TyreSound::Bind(ClassBinder<TyreSound>& b) {
    b.Inherit<Component>();
    b.Field("car", &TyreSound::car);
    b.Field("squeal", &TyreSound::squeal);
    b.Field("slipStart", &TyreSound::slipStart);
    b.Field("slipFull", &TyreSound::slipFull);
    b.Field("volume", &TyreSound::volume);
}

float TyreSound::Loudness(float slip) const {
    // Written as a negated test so that a NaN slip is silent too. With the defaults, a slip of 2.6
    // gives (2.6 - 1.2) / 2.8 = 0.5.
    if (!(slip > slipStart)) return 0.0f;
    return std::clamp((slip - slipStart) / std::max(slipFull - slipStart, 0.01f), 0.0f, 1.0f);
}

void TyreSound::Start() {
    if (!car) car.Reset(gameObject()->GetComponentInParent<CarControll>());
}

void TyreSound::LateUpdate() {
    CarControll* c = car.Get();
    AudioSource* s = squeal.Get();
    if (!c || !s) return;
    float slip = 0.0f;
    for (const Ref<WheelCollider>* w : {&c->FrontLeftWheel, &c->FrontRightWheel, &c->BackLeftWheel, &c->BackRightWheel}) {
        WheelHit hit;
        if (w->Get() && w->Get()->GetGroundHit(hit))
            slip = std::max({slip, std::fabs(hit.sidewaysSlip), std::fabs(hit.forwardSlip)});
    }
    const float wanted = Loudness(slip);
    // The exponential makes the easing independent of frame rate; at 60 frames per second a step
    // covers about 18% of the gap.
    level_ += (wanted - level_) * (1.0f - std::exp(-kFollowRate * Time::deltaTime()));
    const AudioSource* engine = c->engineSound.Get();
    const float fx = engine ? engine->volume : 1.0f;
    // The easing only approaches zero, so this threshold is what lets the source stop.
    const bool heard = level_ > 0.01f && (!engine || engine->isPlaying());
    if (heard && !s->isPlaying()) s->Play();
    if (!heard && s->isPlaying()) s->Stop();
    s->volume = volume * fx * level_;
    s->pitch = 0.9f + 0.25f * level_;
}
