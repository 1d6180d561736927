// A sound emitter on a scene object: plays one clip, with volume, pitch and looping.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/Component.h"

class AudioClip;
class AudioStream;

class AudioSource : public Component {
    COMPONENT_CLASS(AudioSource);

    std::string clip;            // clip name under content/sounds/ ("engine_loop"); "" = none
    float volume = 1.0f;         // 0..1
    float pitch = 1.0f;          // playback speed factor, > 0
    bool loop = false;
    bool playOnAwake = false;    // start when the object becomes active
    bool spatial = false;        // true: attenuated by distance from the listener; false: 2D
    float minDistance = 5.0f;    // metres at full volume (spatial sources)
    float maxDistance = 120.0f;  // metres beyond which it is no quieter (spatial sources)
    bool mute = false;

    /// Starts the clip from the beginning, or resumes it when paused.
    void Play();
    /// Holds playback where it is; Play resumes it.
    void Pause();
    void UnPause();
    /// Stops and rewinds.
    void Stop();
    /// Plays a clip once over whatever this source plays, at volume x `volumeScale`.
    void PlayOneShot(const std::string& clipName, float volumeScale = 1.0f);
    /// True while the clip plays (not while paused or stopped; a non-looping clip stops at its end).
    bool isPlaying() const;
    bool isPaused() const { return state_ == State::Paused; }
    /// Playback position in seconds.
    float time() const;

    /// The loaded clip (null when `clip` is empty, failed to load, or is a streamed track).
    const std::shared_ptr<AudioClip>& loadedClip();
    /// The streamed track when `clip` names one ("music/..."), else null.
    AudioStream* loadedStream();
    /// True when the source has something to play (a clip or a track).
    bool HasSound();

    AudioSource();
    ~AudioSource() override;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    enum class State { Stopped, Playing, Paused };
    // Back-end bookkeeping (the audio module reads and writes these).
    State state_ = State::Stopped;
    uint32_t voice_ = 0;             // device source handle, 0 = none
    double position_ = 0.0;          // seconds into the clip, tracked by the null device
    std::string loadedName_;
    std::shared_ptr<AudioClip> clip_;
    std::unique_ptr<AudioStream> stream_;
    uint32_t streamBuffers_[4] = {0, 0, 0, 0};  // device buffers cycled by a streamed track
    // What was last sent to the device voice, so that only changes go out.
    struct Sent {
        float gain = -1.0f, pitch = -1.0f, minDistance = -1.0f, maxDistance = -1.0f;
        int loop = -1, spatial = -1;
        float position[3] = {0.0f, 0.0f, 0.0f};
    } sent_;
    float audibility_ = 0.0f;  // how loud it reaches the listener this frame (voice ranking)
};
