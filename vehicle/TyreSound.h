// Tyre noise from the wheels' slip: a squeal that rises as the tyres slide sideways in a sharp
// turn or skid along the road under hard braking.
#pragma once

#include "platform/engine/GameObject.h"

class AudioSource;
class CarControll;

class TyreSound : public Component {
    COMPONENT_CLASS(TyreSound);

    Ref<CarControll> car;      // found on the parent objects when unset
    Ref<AudioSource> squeal;   // a looping squeal
    float slipStart = 1.2f;    // m/s of slip where the squeal begins
    float slipFull = 4.0f;     // m/s of slip where it is loudest
    float volume = 0.6f;

    /// 0..1 loudness for the largest slip speed of the wheels on the ground.
    float Loudness(float slip) const;

    void Start() override;
    void LateUpdate() override;

private:
    float level_ = 0.0f;
};
