// The sound module: an OpenAL Soft device, or a null device (headless, or when no device opens)
// that still advances every source's playing state with the clock.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"

#include <glm/glm.hpp>

class AudioSource;

class AudioModule : public EngineModule {
public:
    static AudioModule& Get();

    /// Opens the default OpenAL device unless `nullDevice`; falls back to the null device when
    /// none opens. Registers with the engine.
    void Init(bool nullDevice);
    void Shutdown();
    bool initialized() const { return initialized_; }
    /// True when sound really goes out (an OpenAL device is open).
    bool hasDevice() const { return device_ != nullptr; }

    // Called by AudioSource.
    void Start(AudioSource* s, bool fromStart);
    void Pause(AudioSource* s);
    void Stop(AudioSource* s);
    void Release(AudioSource* s);
    bool IsPlaying(const AudioSource* s) const;
    float TimeOf(const AudioSource* s) const;
    void PlayOneShot(AudioSource* s, const std::string& clip, float volumeScale);
    /// Plays a clip once, not spatial, at `volume` 0..1 (UI sounds); silent on the null device.
    void PlayClip(const std::string& clip, float volume, float pitch = 1.0f);

    /// Sources currently registered as playing or paused (tests, overlay).
    size_t activeSources() const { return active_.size(); }
    /// Device voices sounding right now, sources and one-shots alike (0 on the null device).
    int voicesPlaying() const;
    /// At most this many sources hold a device voice; the quieter ones play on silently in step
    /// and come back where they would be when they are among the loudest again.
    static constexpr int kMaxVoices = 32;
    /// Sources that hold a device voice now.
    int voicedSources() const;

    // EngineModule: positions, gains and states follow the scene once per frame.
    void OnDraw() override;
    void OnReset() override;

private:
    AudioModule() = default;
    void Sync(AudioSource* s);
    void StartStream(AudioSource* s, bool fromStart);
    void FeedStream(AudioSource* s, double dt, bool held);
    void FreeStreamBuffers(AudioSource* s);
    void RankVoices(const glm::vec3& ears);
    bool GiveVoice(AudioSource* s);
    void TakeVoice(AudioSource* s);
    uint32_t AcquireVoice();
    void ReleaseVoice(uint32_t voice);

    struct OneShot { uint32_t voice = 0; double remaining = 0.0; };
    bool initialized_ = false;
    void* device_ = nullptr;   // ALCdevice*
    void* context_ = nullptr;  // ALCcontext*
    // Sources that play or are paused; the handle tells when one was freed without OnDestroy.
    struct Active { AudioSource* source = nullptr; Ref<AudioSource> ref; };
    std::vector<Active> active_;
    size_t IndexOf(const AudioSource* s) const;
    std::vector<uint32_t> freeVoices_;
    std::vector<OneShot> oneShots_;
    double lastTime_ = -1.0;
    std::vector<int16_t> streamScratch_;  // one buffer of decoded track samples
    std::vector<AudioSource*> ranking_;   // playing sources, loudest first
};
