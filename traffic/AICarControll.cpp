/*
 * Sets the standing brake on the wheels once at creation, then each frame copies the marker's
 * local position to the body as its centre of mass. Collisions with anything off the road layer
 * play the hit sound. The body is looked up lazily and shared through rigidbody(), which a caller
 * can override beforehand.
 */
#include "traffic/AICarControll.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Layers.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

REGISTER_COMPONENT(AICarControll);

void AICarControll::Bind(ClassBinder<AICarControll>& b) {
    b.Inherit<Component>();
    b.Field("AICarName", &AICarControll::AICarName);
    b.Field("FrontLeftWheel", &AICarControll::FrontLeftWheel);
    b.Field("FrontRightWheel", &AICarControll::FrontRightWheel);
    b.Field("BackLeftWheel", &AICarControll::BackLeftWheel);
    b.Field("BackRightWheel", &AICarControll::BackRightWheel);
    b.Field("idleBrakeTorque", &AICarControll::idleBrakeTorque);
    b.Field("MassCenter", &AICarControll::MassCenter);
    b.Field("hitSound", &AICarControll::hitSound);
    b.Property("rigidbody", &AICarControll::rigidbody, &AICarControll::SetRigidbody);
    b.Message("SetHitSoundVolume", &AICarControll::SetHitSoundVolume);
}

Ref<Rigidbody> AICarControll::rigidbody() const {
    // The flag, not the reference, records the lookup, so a car without a body is not searched
    // again every frame.
    if (!bodyLooked_) {
        body_ = gameObject()->GetComponent<Rigidbody>();
        bodyLooked_ = true;
    }
    return body_;
}

void AICarControll::SetRigidbody(Ref<Rigidbody> rb) {
    body_ = rb;
    // Marks the lookup as done, so the body given here is not replaced by the component found on
    // the object.
    bodyLooked_ = true;
}

void AICarControll::Awake() {
    roadLayer_ = Layers::NameToLayer("Road");
    for (WheelCollider* w : {FrontLeftWheel.Get(), FrontRightWheel.Get(), BackLeftWheel.Get(), BackRightWheel.Get()})
        if (w) w->brakeTorque = idleBrakeTorque;
}

void AICarControll::LateUpdate() {
    const GameObject* mc = MassCenter.Get();
    if (!mc) return;
    Rigidbody* rb = rigidbody().Get();
    if (!rb) return;
    const glm::vec3 com = mc->transform()->localPosition();
    // Written only on a change, which spares the physics body a needless update each frame.
    if (rb->centerOfMass() != com) rb->SetCenterOfMass(com);
}

void AICarControll::SetHitSoundVolume(float volume) {
    // Replaces the source's volume outright; values outside 0..1 are clamped.
    if (AudioSource* s = hitSound.Get()) s->volume = std::clamp(volume, 0.0f, 1.0f);
}

void AICarControll::OnCollisionEnter(const Collision& c) {
    if (!c.gameObject || c.gameObject->layer() == roadLayer_) return;
    if (AudioSource* s = hitSound.Get()) s->Play();
}
