/*
 * Gives a scene object its sound by turning the clip name into a loaded clip or a stream and
 * handing playback to AudioModule. Loading is lazy: Play and the accessors go through loadedClip,
 * which reloads only when the name differs from the last one tried. The methods here only read
 * state_, to decide which module call is due.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioStream.h"
#include "platform/engine/Log.h"

REGISTER_COMPONENT(AudioSource);

void AudioSource::Bind(ClassBinder<AudioSource>& b) {
    b.Inherit<Component>();
    b.Field("clip", &AudioSource::clip);
    b.Field("volume", &AudioSource::volume);
    b.Field("pitch", &AudioSource::pitch);
    b.Field("loop", &AudioSource::loop);
    b.Field("playOnAwake", &AudioSource::playOnAwake);
    b.Field("spatial", &AudioSource::spatial);
    b.Field("minDistance", &AudioSource::minDistance);
    b.Field("maxDistance", &AudioSource::maxDistance);
    b.Field("mute", &AudioSource::mute);
    b.Property("isPlaying", &AudioSource::isPlaying);
    b.Property("time", &AudioSource::time);
    b.Message("Play", &AudioSource::Play);
    b.Message("Pause", &AudioSource::Pause);
    b.Message("UnPause", &AudioSource::UnPause);
    b.Message("Stop", &AudioSource::Stop);
}

AudioSource::AudioSource() = default;
AudioSource::~AudioSource() = default;

// A name that failed to load is not tried again until clip changes, because loadedName_ is set
// before the attempt.
const std::shared_ptr<AudioClip>& AudioSource::loadedClip() {
    if (clip != loadedName_) {
        // Stops first, while the old clip_ and stream_ still exist for the module to let go of.
        if (state_ != State::Stopped) AudioModule::Get().Stop(this);
        loadedName_ = clip;
        clip_ = nullptr;
        stream_.reset();
        if (AudioStream::IsStreamName(clip)) {
            std::string error;
            stream_ = AudioStream::Open(clip, error);
            if (!stream_) Log::Error(error);
        } else if (!clip.empty()) {
            clip_ = AudioClip::Load(clip);
        }
    }
    return clip_;
}

AudioStream* AudioSource::loadedStream() {
    // Called for its side effect: it brings stream_ in line with the current name.
    loadedClip();
    return stream_.get();
}

bool AudioSource::HasSound() { return loadedClip() || stream_; }

void AudioSource::Play() {
    if (!HasSound()) return;  // nothing to play; the load error was logged
    // True means from the beginning. state_ is read after HasSound, which may have stopped the
    // source over a changed name.
    AudioModule::Get().Start(this, state_ != State::Paused);
}

void AudioSource::Pause() {
    if (state_ == State::Playing) AudioModule::Get().Pause(this);
}

void AudioSource::UnPause() {
    if (state_ == State::Paused) AudioModule::Get().Start(this, false);
}

void AudioSource::Stop() {
    if (state_ != State::Stopped) AudioModule::Get().Stop(this);
    // Rewinds even when the source was already stopped.
    position_ = 0.0;
}

void AudioSource::PlayOneShot(const std::string& clipName, float volumeScale) {
    AudioModule::Get().PlayOneShot(this, clipName, volumeScale);
}

bool AudioSource::isPlaying() const { return state_ == State::Playing && AudioModule::Get().IsPlaying(this); }

float AudioSource::time() const { return AudioModule::Get().TimeOf(this); }


void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    // An object that is hidden stops its sound, as a player expects; playOnAwake sources start
    // over when shown again.
    if (state_ != State::Stopped) Stop();
}

// Runs whatever the state, so the module is told even about a source that never played.
void AudioSource::OnDestroy() { AudioModule::Get().Release(this); }
