/*
 * Takes one garbage item from brush contact to cleared. Trigger events go through Touch, which
 * asks IsCleanable and then starts the cleaning, blinks the button or shows the too-heavy message.
 * Once started, LateUpdate fades the material from StartColor to EndColor, and at zero alpha
 * reports the item to the CleaningHost. Respawn puts the item back to its state before the
 * cleaning.
 */
#include "world/GarbageBehaviour.h"

#include <algorithm>

#include "core/GameModeState.h"
#include "data/GameData.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Log.h"
#include "platform/engine/StoredSettings.h"
#include "platform/engine/Time.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "world/CleaningHost.h"
#include "world/GarbagePile.h"

REGISTER_COMPONENT(GarbageBehaviour);

namespace {
// The tag on the brush's collider is what tells a running brush from an idle one.
constexpr const char* kBrushOnTag = "SweeperBrushOn";
constexpr const char* kBrushOffTag = "SweeperBrushOff";
}  // namespace

void GarbageBehaviour::Bind(ClassBinder<GarbageBehaviour>& b) {
    b.Inherit<Component>();
    b.Field("GarbageType", &GarbageBehaviour::GarbageType);
    b.Field("GarbageObject", &GarbageBehaviour::GarbageObject);
    b.Field("IsGarbageCleanStarted", &GarbageBehaviour::IsGarbageCleanStarted);
    b.Field("StartColor", &GarbageBehaviour::StartColor);
    b.Field("EndColor", &GarbageBehaviour::EndColor);
    b.Field("garbageMat", &GarbageBehaviour::garbageMat);
    b.Field("IsGarbageCleaned", &GarbageBehaviour::IsGarbageCleaned);
    b.Field("curSweeperLevel", &GarbageBehaviour::curSweeperLevel);
    b.Field("IsSweeperAbleToClean", &GarbageBehaviour::IsSweeperAbleToClean);
    b.Field("IsConfigured", &GarbageBehaviour::IsConfigured);
    b.Field("GarbageAudioSource", &GarbageBehaviour::GarbageAudioSource);
    b.Field("t", &GarbageBehaviour::t);
    b.Property("GarbageHideTime", &GarbageBehaviour::GarbageHideTime);
    b.Message("IsCleanable", &GarbageBehaviour::IsCleanable);
    b.Message("SetSoundVolume", &GarbageBehaviour::SetSoundVolume);
    b.Message("Respawn", &GarbageBehaviour::Respawn);
}

// Looks only at the direct parent; an item placed deeper in the hierarchy gets null.
GarbagePile* GarbageBehaviour::Pile() const {
    Transform* parent = transform()->parent();
    return parent ? parent->gameObject()->GetComponent<GarbagePile>() : nullptr;
}

Material* GarbageBehaviour::Mat() const {
    MeshRenderer* r = garbageMat.Get();
    return r ? &r->GetMaterial() : nullptr;
}

void GarbageBehaviour::Awake() {
    // The pick-up sound's clip is loaded now rather than on the first pick-up, in the middle of
    // the drive.
    if (AudioSource* s = GarbageAudioSource.Get()) s->loadedClip();
    GameObject* visual = GarbageObject.Get();
    if (!visual) return;
    // A renderer assigned beforehand keeps its StartColor and EndColor as they were set.
    if (garbageMat) return;
    MeshRenderer* renderer = visual->GetComponent<MeshRenderer>();
    if (renderer) garbageMat = renderer;
    if (renderer && renderer->GetMaterial().HasColor()) {
        StartColor = renderer->GetMaterial().color;
        // The fade changes only the alpha, so the item keeps its hue while it vanishes.
        EndColor = StartColor;
        EndColor.a = 0.0f;
        return;
    }
    if (renderer) {
        Log::Error("Garbage " + gameObject()->name() + ": the material '" + renderer->GetMaterial().DisplayName() +
                   "' of '" + visual->name() +
                   "' has no colour property to fade, so the garbage is removed. Give it a Lit or Unlit "
                   "material (transparent) with a colour.");
    }
    // Reached when the visual has no renderer or its material has no colour. Such an item could
    // never finish its fade, so it is removed at once.
    DestroyImmediate(gameObject());
}

// The answer is worked out on the first call and then kept, also when it is false for want of game
// data or of an entry for this type. Clearing IsConfigured makes the next call decide again.
bool GarbageBehaviour::IsCleanable() {
    if (IsConfigured) return IsSweeperAbleToClean;
    IsConfigured = true;
    IsSweeperAbleToClean = false;
    GameObject* dataObject = GameObject::FindWithTag("GameData");
    GameData* data = dataObject ? dataObject->GetComponent<GameData>() : nullptr;
    if (!data) return false;
    if (data->curSweeperIngameData) curSweeperLevel = data->curSweeperIngameData->curSweeperData().SweeperLevel;
    if (!data->GameGarbageData.Contains(GarbageType)) return false;
    // The sweeper's level counts only in free play: level 2 cannot clean a type whose
    // minSweeperLevel is 3. In the other modes any listed type can be cleaned.
    if (GameModeState::Active == GameMode::Freeplay)
        IsSweeperAbleToClean = curSweeperLevel >= data->GameGarbageData[GarbageType].minSweeperLevel;
    else
        IsSweeperAbleToClean = true;
    return IsSweeperAbleToClean;
}

void GarbageBehaviour::SetSoundVolume(float vol) {
    if (AudioSource* s = GarbageAudioSource.Get()) s->volume = vol;
}

void GarbageBehaviour::OnTriggerEnter(Collider& other) { Touch(other, true); }

// Stay events catch a brush that is switched on while it already overlaps the item.
void GarbageBehaviour::OnTriggerStay(Collider& other) { Touch(other, false); }

void GarbageBehaviour::Touch(Collider& other, bool entering) {
    const bool brushOn = other.CompareTag(kBrushOnTag);
    if (IsCleanable()) {
        if (brushOn) {
            StartCleaning(entering);
        } else if (entering && other.CompareTag(kBrushOffTag)) {
            if (CleaningHost* host = CleaningHost::Instance()) host->FlashCleanButton();
        }
        return;
    }
    // The stored key limits the message to one showing, across drives as well, for as long as the
    // key is kept.
    if (brushOn && GameModeState::Active == GameMode::Freeplay && !StoredSettings::HasKey(kAdvGarbageMessageKey)) {
        if (CleaningHost* host = CleaningHost::Instance()) host->DisplayAdvancedGarbageMessage();
        StoredSettings::SetInt(kAdvGarbageMessageKey, 1);
    }
}

void GarbageBehaviour::StartCleaning(bool entering) {
    // Switching the collider off on the first contact is what keeps an item from being picked up
    // twice: the next physics step no longer sees it.
    if (Collider* own = gameObject()->GetComponent<Collider>()) own->SetEnabled(false);
    IsGarbageCleanStarted = true;
    if (AudioSource* s = GarbageAudioSource.Get()) {
        if (!s->isPlaying()) s->Play();
    }
    // An item whose cleaning starts on a stay event is cleaned as usual but not reported as
    // collected.
    if (entering) {
        if (CleaningHost* host = CleaningHost::Instance()) host->OnGarbageCollected();
    }
}

void GarbageBehaviour::LateUpdate() {
    if (!IsGarbageCleanStarted) return;
    Material* mat = Mat();
    // Without a material there is nothing to fade, so the item is just switched off and the host
    // hears nothing of it.
    if (!mat) {
        IsGarbageCleanStarted = false;
        gameObject()->SetActive(false);
        return;
    }
    // The colour is written with t from before this frame's step, so the item is reported one
    // frame after t first reaches 1.
    mat->SetColor(Color::Lerp(StartColor, EndColor, std::clamp(t, 0.0f, 1.0f)));
    // If a frame lasts a quarter of the hide time, the colours are written with t = 0, 0.25, 0.5,
    // 0.75 and 1, and the fifth frame reports the item.
    t += Time::deltaTime() / kGarbageHideTime;
    // The exact comparison works because the clamped t reaches 1, where the colour is EndColor
    // with alpha 0.
    if (mat->color.a == 0.0f) {
        // The flags are settled before the host is called, so it sees a finished item, and a
        // Respawn made during that call is not undone here.
        IsGarbageCleanStarted = false;
        IsGarbageCleaned = true;
        if (CleaningHost* host = CleaningHost::Instance()) host->GarbageCleared(this);
        if (AudioSource* s = GarbageAudioSource.Get()) {
            if (s->isPlaying()) s->Stop();
        }
    }
}

// Reverses what the cleaning changed: collider, flags, fade progress and colour. The cached
// IsCleanable answer is kept, and the object is not reactivated here.
void GarbageBehaviour::Respawn() {
    if (Collider* own = gameObject()->GetComponent<Collider>()) own->SetEnabled(true);
    IsGarbageCleanStarted = false;
    IsGarbageCleaned = false;
    // Left at 1 or more, t would end the next cleaning on its first frame.
    t = 0.0f;
    if (Material* mat = Mat()) mat->SetColor(StartColor);
}
