// One piece of garbage lying in the driving scene: decides whether the driven sweeper may clean
// it, picks itself up when the running brush touches it (sound, fade-out), and reports itself to
// the driving scene's controller once it has faded. Free-play items belong to a pile that can
// bring them back.
#pragma once

#include "data/GarbageType.h"
#include "platform/engine/GameObject.h"
#include "ui/RadarIcon.h"

class AudioSource;
class Collider;
class GarbagePile;
class MeshRenderer;
struct Material;

class GarbageBehaviour : public Component, public RadarIcon {
    COMPONENT_CLASS(GarbageBehaviour);

    /// Stored once the too-heavy-garbage message has been shown (only its presence counts).
    static constexpr const char* kAdvGarbageMessageKey = "AdvGarbageMessageShown";

    GARBAGE_TYPE GarbageType = GARBAGE_TYPE::UNKNOWN;  // key into the catalogue's garbage kinds
    Ref<GameObject> GarbageObject;          // the visual whose material fades out
    bool IsGarbageCleanStarted = false;     // fading
    Color StartColor{0, 0, 0, 0};           // material colour at creation
    Color EndColor{0, 0, 0, 0};             // StartColor with alpha 0
    Ref<MeshRenderer> garbageMat;           // the renderer whose own material fades; none = no material
    bool IsGarbageCleaned = false;          // faded out and reported
    int32_t curSweeperLevel = 0;            // driven sweeper's level, taken on the first check
    bool IsSweeperAbleToClean = false;      // cached cleanability
    bool IsConfigured = false;              // the cleanability check has run
    Ref<AudioSource> GarbageAudioSource;    // pick-up sound
    float t = 0.0f;                         // fade parameter, 0 = StartColor, >= 1 = EndColor

    /// Fade-out time, seconds.
    float GarbageHideTime() const { return kGarbageHideTime; }
    /// The pile this item lies in (its parent's GarbagePile), or null.
    GarbagePile* Pile() const;

    /// Whether the driven sweeper may clean this item; worked out once and then cached.
    bool IsCleanable();
    void SetSoundVolume(float vol);
    /// Lying items show on the radar; fading and cleaned ones do not.
    bool IsShownOnRadar() const override { return !IsGarbageCleanStarted && !IsGarbageCleaned; }
    /// Makes a cleaned item lie again: collider on, flags cleared, start colour, a fresh fade.
    void Respawn();

    void Awake() override;
    void LateUpdate() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;

private:
    static constexpr float kGarbageHideTime = 0.8f;
    /// One contact with a brush collider; `entering` is false for a continuing overlap.
    void Touch(Collider& other, bool entering);
    void StartCleaning(bool entering);
    Material* Mat() const;
};
