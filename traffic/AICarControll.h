// The standing brake and hit sound of a computer car: holds its wheels at creation, keeps the
// body's centre of mass on a marker, and plays a knock when anything but the road strikes it.
#pragma once

#include <string>

#include "platform/engine/GameObject.h"

class AudioSource;
class Rigidbody;
class WheelCollider;

class AICarControll : public Component {
    COMPONENT_CLASS(AICarControll);

    std::string AICarName;                   // display name; nothing reads it
    Ref<WheelCollider> FrontLeftWheel;
    Ref<WheelCollider> FrontRightWheel;
    Ref<WheelCollider> BackLeftWheel;
    Ref<WheelCollider> BackRightWheel;
    float idleBrakeTorque = 80.0f;           // standing brake (N·m)
    Ref<GameObject> MassCenter;              // its local position is the body's centre of mass
    Ref<AudioSource> hitSound;

    /// The car's body, looked up on first use and kept.
    Ref<Rigidbody> rigidbody() const;
    void SetRigidbody(Ref<Rigidbody> rb);

    /// The driving scene's sound-effects volume (0..1) for the hit sound.
    void SetHitSoundVolume(float volume);

    void Awake() override;
    void LateUpdate() override;
    void OnCollisionEnter(const Collision& c) override;

private:
    mutable Ref<Rigidbody> body_;
    mutable bool bodyLooked_ = false;
    int roadLayer_ = -1;
};
