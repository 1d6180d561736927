/*
 * Plays clips and streamed tracks through OpenAL, or just keeps their time when no device is open.
 * Start lists a source in active_, and OnDraw then works through that list once per frame: it
 * places the listener, lets RankVoices share out the voices, ages the one-shots, and feeds, syncs
 * or stops each source. A playing clip without a voice advances position_ by the clock, so
 * GiveVoice can bring it back at the right spot. Released voices go to freeVoices_ for reuse. A
 * null device_ means that no OpenAL call may be made.
 */
#include "platform/audio/AudioModule.h"

#include <algorithm>
#include <cmath>

#include <AL/al.h>
#include <AL/alc.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioStream.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"

namespace {
// A streamed track cycles four buffers of this many sample frames (0.19 s each at 44.1 kHz).
constexpr size_t kStreamFrames = 8192;
// Together the four buffers hold about 0.74 s at 44.1 kHz, which is how long a frame may take
// before a track runs dry. The streamBuffers_ array of a source must have room for this many ids.
constexpr int kStreamBuffers = 4;

// The game's frame is left-handed (z forward); OpenAL's is right-handed.
void ToAL(const glm::vec3& v, ALfloat out[3]) { out[0] = v.x; out[1] = v.y; out[2] = -v.z; }

// Uploads the samples on first use and keeps the id in the clip, so every source playing it shares
// one buffer. A failed upload returns 0 and leaves bufferId alone, so the next call tries again.
ALuint BufferOf(AudioClip& clip) {
    // A clip kept from before the device was reopened holds a buffer id of the old context.
    if (clip.bufferId == 0 || !alIsBuffer(clip.bufferId)) {
        ALuint b = 0;
        alGenBuffers(1, &b);
        alBufferData(b, clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, clip.pcm().data(),
                     static_cast<ALsizei>(clip.pcm().size() * sizeof(int16_t)), clip.frequency());
        if (alGetError() != AL_NO_ERROR) { alDeleteBuffers(1, &b); return 0; }
        clip.bufferId = b;
    }
    return clip.bufferId;
}
}  // namespace

AudioModule& AudioModule::Get() {
    static AudioModule module;
    return module;
}

// The flag is set before anything can fail, so a missing device is tried once and not again at
// each Start. The module registers in either case, because OnDraw must also run for the null
// device.
void AudioModule::Init(bool nullDevice) {
    if (initialized_) return;
    initialized_ = true;
    Engine::Get().AddModule(this);
    if (nullDevice) {
        Log::Info("Audio: null device");
        return;
    }
    ALCdevice* dev = alcOpenDevice(nullptr);
    if (!dev) {
        Log::Warning("Audio: no sound device could be opened; the game goes on silent");
        return;
    }
    ALCcontext* ctx = alcCreateContext(dev, nullptr);
    if (!ctx || !alcMakeContextCurrent(ctx)) {
        Log::Warning("Audio: the sound device has no usable context; the game goes on silent");
        if (ctx) alcDestroyContext(ctx);
        alcCloseDevice(dev);
        return;
    }
    // Set only once the context is current, so a non-null device_ tells the other methods that
    // OpenAL calls can be made.
    device_ = dev;
    context_ = ctx;
    // RankVoices works out the same curve by hand; a change of model here has to be made there
    // too.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    const ALCchar* name = alcGetString(dev, ALC_DEVICE_SPECIFIER);
    Log::Info(std::string("Audio: OpenAL device \"") + (name ? name : "?") + "\"");
}

// The order matters: stopping sources and one-shots first collects their voices in freeVoices_,
// and these are deleted while the context is still current. Only then can the context and after it
// the device go.
void AudioModule::Shutdown() {
    if (!initialized_) return;
    OnReset();
    for (OneShot& o : oneShots_) ReleaseVoice(o.voice);
    oneShots_.clear();
    if (device_) {
        for (ALuint v : freeVoices_) alDeleteSources(1, &v);
        freeVoices_.clear();
        AudioClip::ClearCache();  // clips still held elsewhere keep a stale buffer id; none are at shutdown
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(static_cast<ALCcontext*>(context_));
        alcCloseDevice(static_cast<ALCdevice*>(device_));
        device_ = context_ = nullptr;
    }
    Engine::Get().RemoveModule(this);
    initialized_ = false;
}

// Returns 0 when there is no device or no voice left. A recycled voice still has the gain, pitch
// and position of its last user, so callers reset sent_ or set every property themselves.
uint32_t AudioModule::AcquireVoice() {
    if (!device_) return 0;
    if (!freeVoices_.empty()) {
        ALuint v = freeVoices_.back();
        freeVoices_.pop_back();
        return v;
    }
    ALuint v = 0;
    alGenSources(1, &v);
    if (alGetError() != AL_NO_ERROR) return 0;  // out of voices: this sound stays silent
    return v;
}

// Clearing AL_BUFFER also empties the queue of a stream voice. OpenAL refuses to delete buffers
// that are still attached, so this has to come before FreeStreamBuffers.
void AudioModule::ReleaseVoice(uint32_t voice) {
    if (!voice || !device_) return;
    alSourceStop(voice);
    alSourcei(voice, AL_BUFFER, 0);
    freeVoices_.push_back(voice);
}

// Starts or resumes a source, opening the module on first use. Without a loaded clip nothing
// changes. If no voice is free the source still counts as playing, and OnDraw moves it on
// silently.
void AudioModule::Start(AudioSource* s, bool fromStart) {
    if (!initialized_) Init(Application::isHeadless());
    if (s->loadedStream()) {
        StartStream(s, fromStart);
        return;
    }
    const std::shared_ptr<AudioClip>& clip = s->loadedClip();
    if (!clip) return;
    // IndexOf returns the list size for "not found", so a resumed source is not entered twice.
    if (IndexOf(s) == active_.size()) active_.push_back({s, Ref<AudioSource>(s)});
    if (fromStart) s->position_ = 0.0;
    s->state_ = AudioSource::State::Playing;
    if (!device_) return;
    if (!s->voice_) {
        s->voice_ = AcquireVoice();
        if (!s->voice_) return;
        s->sent_ = AudioSource::Sent{};
        alSourcei(s->voice_, AL_BUFFER, static_cast<ALint>(BufferOf(*clip)));
        fromStart = true;
    }
    // Properties go out before playback starts, so the first samples already have the right gain
    // and position. While the listener is paused the voice stays unplayed, and OnDraw starts it
    // afterwards.
    Sync(s);
    if (fromStart) alSourceRewind(s->voice_);
    if (!AudioListener::pause()) alSourcePlay(s->voice_);
}

// The source stays in active_ and keeps its voice. RankVoices looks only at playing sources, so a
// paused one is neither ranked nor counted against the budget.
void AudioModule::Pause(AudioSource* s) {
    s->state_ = AudioSource::State::Paused;
    if (device_ && s->voice_) alSourcePause(s->voice_);
}

void AudioModule::StartStream(AudioSource* s, bool fromStart) {
    AudioStream* stream = s->loadedStream();
    if (IndexOf(s) == active_.size()) active_.push_back({s, Ref<AudioSource>(s)});
    if (fromStart) {
        stream->Rewind();
        s->position_ = 0.0;
    }
    s->state_ = AudioSource::State::Playing;
    if (!device_) return;
    if (!s->voice_) {
        s->voice_ = AcquireVoice();
        if (!s->voice_) return;
        s->sent_ = AudioSource::Sent{};
        alGenBuffers(kStreamBuffers, s->streamBuffers_);
        if (alGetError() != AL_NO_ERROR) {
            ReleaseVoice(s->voice_);
            s->voice_ = 0;
            // Zeroed ids keep a later FreeStreamBuffers from deleting buffers that were never
            // made.
            for (uint32_t& b : s->streamBuffers_) b = 0;
            return;
        }
        const ALenum format = stream->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
        // Sized for stereo; a mono track uses half of it.
        streamScratch_.resize(kStreamFrames * 2);
        int queued = 0;
        for (uint32_t b : s->streamBuffers_) {
            const size_t frames = stream->Read(streamScratch_.data(), kStreamFrames, s->loop);
            // A short track may fill fewer than four buffers. Only those filled are queued, but
            // all four ids stay with the source until FreeStreamBuffers.
            if (frames == 0) break;
            alBufferData(b, format, streamScratch_.data(),
                         static_cast<ALsizei>(frames * static_cast<size_t>(stream->channels()) * sizeof(int16_t)),
                         stream->frequency());
            ++queued;
        }
        alSourceQueueBuffers(s->voice_, queued, s->streamBuffers_);
    }
    Sync(s);
    if (!AudioListener::pause()) alSourcePlay(s->voice_);
}

// With a voice, refills the buffers the device has finished; without one, decodes and discards as
// many frames as the elapsed time calls for. It may stop the source, so the caller has to check
// the state afterwards.
void AudioModule::FeedStream(AudioSource* s, double dt, bool held) {
    AudioStream* stream = s->stream_.get();
    if (!stream) return;
    if (!s->voice_) {
        // The silent device decodes in step with the clock, so a track runs out (or loops) on time.
        if (held) return;
        const double frames = dt * stream->frequency() * std::max(0.05f, s->pitch);
        // For a voiceless stream position_ holds the leftover fraction of a frame, not seconds. At
        // 22050 Hz and 0.01 s per call, 220.5 frames are due: 220 are read and 0.5 is carried, so
        // the next call reads 221.
        s->position_ += frames;
        size_t want = static_cast<size_t>(s->position_);
        s->position_ -= static_cast<double>(want);
        streamScratch_.resize(kStreamFrames * 2);
        while (want > 0) {
            const size_t step = std::min(want, kStreamFrames);
            const size_t got = stream->Read(streamScratch_.data(), step, s->loop);
            if (got < step) { Stop(s); return; }
            want -= step;
        }
        return;
    }
    ALint processed = 0;
    alGetSourcei(s->voice_, AL_BUFFERS_PROCESSED, &processed);
    const ALenum format = stream->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    streamScratch_.resize(kStreamFrames * 2);
    // Each finished buffer is taken off, refilled and put back at the end. At the end of the track
    // it stays off, so the queue shrinks to zero, which OnDraw takes as the sign to stop.
    while (processed-- > 0) {
        ALuint b = 0;
        alSourceUnqueueBuffers(s->voice_, 1, &b);
        const size_t frames = stream->Read(streamScratch_.data(), kStreamFrames, s->loop);
        if (frames == 0) continue;  // the end of a track that does not loop
        alBufferData(b, format, streamScratch_.data(),
                     static_cast<ALsizei>(frames * static_cast<size_t>(stream->channels()) * sizeof(int16_t)),
                     stream->frequency());
        alSourceQueueBuffers(s->voice_, 1, &b);
    }
}

// The first id stands for all four: they are created together and zeroed together.
void AudioModule::FreeStreamBuffers(AudioSource* s) {
    if (!device_ || !s->streamBuffers_[0]) return;
    alDeleteBuffers(kStreamBuffers, s->streamBuffers_);
    for (uint32_t& b : s->streamBuffers_) b = 0;
}

// Gives back the voice, then the stream buffers it was holding, and removes the source from the
// list. The last entry moves into the gap, so a loop over active_ must look at the same index
// again after calling this.
void AudioModule::Stop(AudioSource* s) {
    s->state_ = AudioSource::State::Stopped;
    s->position_ = 0.0;
    if (s->voice_) { ReleaseVoice(s->voice_); s->voice_ = 0; }
    FreeStreamBuffers(s);
    size_t i = IndexOf(s);
    if (i < active_.size()) { active_[i] = active_.back(); active_.pop_back(); }
}

size_t AudioModule::IndexOf(const AudioSource* s) const {
    for (size_t i = 0; i < active_.size(); ++i) if (active_[i].source == s) return i;
    return active_.size();
}

void AudioModule::Release(AudioSource* s) {
    if (s->state_ != AudioSource::State::Stopped || s->voice_) Stop(s);
}

// A voice that has reached its end reads as not playing even before OnDraw calls Stop. One held by
// the listener's pause still counts as playing, while a source paused by itself does not.
bool AudioModule::IsPlaying(const AudioSource* s) const {
    if (s->state_ != AudioSource::State::Playing) return false;
    if (!device_ || !s->voice_) return true;  // the null device tracks the state itself
    ALint st = AL_STOPPED;
    alGetSourcei(s->voice_, AL_SOURCE_STATE, &st);
    return st == AL_PLAYING || st == AL_INITIAL || (st == AL_PAUSED && AudioListener::pause());
}

// A stream's time comes from the frames decoded, which run ahead of what is heard by the buffers
// still queued. It is folded into the track length: 130 s decoded of a 60 s track gives 10 s.
float AudioModule::TimeOf(const AudioSource* s) const {
    if (s->stream_) {
        const double len = s->stream_->length();
        const double t = static_cast<double>(s->stream_->framesDecoded()) / std::max(1, s->stream_->frequency());
        return static_cast<float>(len > 0.0 ? std::fmod(t, len) : 0.0);
    }
    if (device_ && s->voice_) {
        ALfloat t = 0;
        alGetSourcef(s->voice_, AL_SEC_OFFSET, &t);
        return t;
    }
    return static_cast<float>(s->position_);
}

// Volume and pitch are taken once, at the start; later changes to the source do not reach the
// sound, and its position is ignored.
void AudioModule::PlayOneShot(AudioSource* s, const std::string& clip, float volumeScale) {
    if (s->mute) return;
    PlayClip(clip, s->volume * volumeScale, s->pitch);
}

// The clip is loaded before the device check, so a bad name is logged on the null device too. A
// sound requested during a listener pause is dropped, not played later.
void AudioModule::PlayClip(const std::string& clipName, float volume, float pitch) {
    if (!initialized_) Init(Application::isHeadless());
    std::shared_ptr<AudioClip> clip = AudioClip::Load(clipName);
    if (!clip || !device_ || AudioListener::pause()) return;
    ALuint v = AcquireVoice();
    if (!v) return;
    pitch = std::clamp(pitch, 0.05f, 8.0f);
    alSourcei(v, AL_BUFFER, static_cast<ALint>(BufferOf(*clip)));
    alSourcef(v, AL_GAIN, std::clamp(volume, 0.0f, 1.0f) * AudioListener::volume());
    alSourcef(v, AL_PITCH, pitch);
    alSourcei(v, AL_LOOPING, AL_FALSE);
    // Position zero relative to the listener puts the sound at the ears, so distance takes nothing
    // off.
    alSourcei(v, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(v, AL_POSITION, 0, 0, 0);
    alSourcePlay(v);
    // The lifetime follows the pitch, with 0.1 s to spare: a 2 s clip at pitch 0.5 is kept for 4.1
    // s.
    oneShots_.push_back({v, clip->length() / pitch + 0.1});
}

// Sends only what differs from sent_, which saves device calls for sources that do not change. The
// source must hold a voice, and sent_ must have been reset when it got that voice.
void AudioModule::Sync(AudioSource* s) {
    ALuint v = s->voice_;
    AudioSource::Sent& sent = s->sent_;
    const float gain = s->mute ? 0.0f : std::clamp(s->volume, 0.0f, 1.0f) * AudioListener::volume();
    if (gain != sent.gain) { alSourcef(v, AL_GAIN, gain); sent.gain = gain; }
    const float pitch = std::clamp(s->pitch, 0.05f, 8.0f);
    if (pitch != sent.pitch) { alSourcef(v, AL_PITCH, pitch); sent.pitch = pitch; }
    const int loop = (s->loop && !s->stream_) ? 1 : 0;  // a stream loops itself, buffer by buffer
    if (loop != sent.loop) { alSourcei(v, AL_LOOPING, loop ? AL_TRUE : AL_FALSE); sent.loop = loop; }
    const int spatial = s->spatial ? 1 : 0;
    if (spatial != sent.spatial) {
        alSourcei(v, AL_SOURCE_RELATIVE, spatial ? AL_FALSE : AL_TRUE);
        if (!spatial) alSource3f(v, AL_POSITION, 0, 0, 0);
        sent.spatial = spatial;
        sent.position[0] = sent.position[1] = sent.position[2] = 0.0f;
    }
    if (spatial) {
        ALfloat p[3];
        ToAL(s->transform()->position(), p);
        if (p[0] != sent.position[0] || p[1] != sent.position[1] || p[2] != sent.position[2]) {
            alSourcefv(v, AL_POSITION, p);
            sent.position[0] = p[0], sent.position[1] = p[1], sent.position[2] = p[2];
        }
        const float ref = std::max(0.01f, s->minDistance), far = std::max(s->minDistance, s->maxDistance);
        if (ref != sent.minDistance) { alSourcef(v, AL_REFERENCE_DISTANCE, ref); sent.minDistance = ref; }
        if (far != sent.maxDistance) { alSourcef(v, AL_MAX_DISTANCE, far); sent.maxDistance = far; }
    }
}

// When no voice is to be had the source goes on silently, and the next RankVoices tries again.
bool AudioModule::GiveVoice(AudioSource* s) {
    if (s->voice_) return true;
    s->voice_ = AcquireVoice();
    if (!s->voice_) return false;
    s->sent_ = AudioSource::Sent{};
    if (s->stream_) {
        // A track keeps its voice from its start (it is never ranked out), so this is a clip.
        return true;
    }
    alSourcei(s->voice_, AL_BUFFER, static_cast<ALint>(BufferOf(*s->clip_)));
    Sync(s);
    // Back where it would be had it sounded all along.
    alSourcef(s->voice_, AL_SEC_OFFSET, static_cast<ALfloat>(s->position_));
    if (!AudioListener::pause()) alSourcePlay(s->voice_);
    return true;
}

// The offset is read before the release, since detaching the buffer loses it. From there OnDraw
// advances position_ by the clock.
void AudioModule::TakeVoice(AudioSource* s) {
    if (!s->voice_ || s->stream_) return;
    ALfloat t = 0.0f;
    alGetSourcef(s->voice_, AL_SEC_OFFSET, &t);
    s->position_ = t;
    ReleaseVoice(s->voice_);
    s->voice_ = 0;
}

void AudioModule::RankVoices(const glm::vec3& ears) {
    // How loud each playing source reaches the ears, as the device's own clamped inverse-distance
    // model would make it.
    ranking_.clear();
    for (const Active& a : active_) {
        AudioSource* s = a.ref.Get();
        if (!s || s->state_ != AudioSource::State::Playing || (!s->clip_ && !s->stream_)) continue;
        float level = s->mute ? 0.0f : std::clamp(s->volume, 0.0f, 1.0f);
        if (s->spatial) {
            // The floor of 0.01 keeps the division below away from zero, and far is never less
            // than ref, as the clamp requires.
            const float ref = std::max(0.01f, s->minDistance), far = std::max(ref, s->maxDistance);
            const float d = std::clamp(glm::length(s->transform()->position() - ears), ref, far);
            // This comes to ref / d: with a minDistance of 2, a source 8 units away reaches a
            // quarter of its level. Past maxDistance it gets no quieter. The master volume is left
            // out because it scales all sources alike and cannot change their order.
            level *= ref / (ref + (d - ref));
        }
        // Clip levels end at 1, so 2 puts every stream ahead of every clip.
        s->audibility_ = s->stream_ ? 2.0f : level;  // music is always heard
        ranking_.push_back(s);
    }
    // One-shots come off the same limit: with 5 of them sounding, 27 voices remain for sources.
    const int budget = std::max(0, kMaxVoices - static_cast<int>(oneShots_.size()));
    if (static_cast<int>(ranking_.size()) > budget) {
        // Only the split matters, so the list is not fully sorted: the first budget entries are
        // the loudest, in no particular order.
        std::nth_element(ranking_.begin(), ranking_.begin() + budget, ranking_.end(),
                         [](const AudioSource* a, const AudioSource* b) { return a->audibility_ > b->audibility_; });
    }
    for (size_t i = 0; i < ranking_.size(); ++i) {
        AudioSource* s = ranking_[i];
        if (static_cast<int>(i) < budget) GiveVoice(s);
        else TakeVoice(s);
    }
}

int AudioModule::voicedSources() const {
    int n = 0;
    for (const Active& a : active_)
        if (const AudioSource* s = a.ref.Get(); s && s->voice_) ++n;
    return n;
}

// Runs on unscaled time, so changes to the time scale do not affect sound. A negative lastTime_
// marks the first frame, which counts as no time passed. Voices are shared out before the source
// loop, so that loop already sees who has one.
void AudioModule::OnDraw() {
    double now = Time::unscaledTime();
    double dt = lastTime_ < 0.0 ? 0.0 : std::max(0.0, now - lastTime_);
    lastTime_ = now;
    bool held = AudioListener::pause();

    if (device_) {
        // The ears: the listener component, else the main camera.
        const Transform* t = nullptr;
        if (AudioListener* l = AudioListener::main()) t = l->transform();
        else if (Camera* c = Camera::main()) t = c->transform();
        if (t) {
            ALfloat p[3], o[6];
            ToAL(t->position(), p);
            ToAL(t->forward(), o);
            // OpenAL takes the orientation as six numbers, forward first and then up.
            ToAL(t->up(), o + 3);
            alListenerfv(AL_POSITION, p);
            alListenerfv(AL_ORIENTATION, o);
        }
        RankVoices(t ? t->position() : glm::vec3(0.0f));
        for (size_t i = 0; i < oneShots_.size();) {
            // Held with everything else while the game is away; the rest plays on return.
            ALint st = AL_STOPPED;
            alGetSourcei(oneShots_[i].voice, AL_SOURCE_STATE, &st);
            // A held one-shot skips the countdown below, so its remaining time is still right when
            // it resumes.
            if (held) {
                if (st == AL_PLAYING) alSourcePause(oneShots_[i].voice);
                ++i;
                continue;
            }
            if (st == AL_PAUSED) alSourcePlay(oneShots_[i].voice);
            oneShots_[i].remaining -= dt;
            if (oneShots_[i].remaining <= 0.0) {
                ReleaseVoice(oneShots_[i].voice);
                oneShots_[i] = oneShots_.back();
                oneShots_.pop_back();
            } else {
                ++i;
            }
        }
    }

    for (size_t i = 0; i < active_.size();) {
        AudioSource* s = active_[i].ref.Get();
        // The source object is gone, so only the entry can be dropped. As after every removal in
        // this loop, the index stays put because another entry now sits there.
        if (!s) { active_[i] = active_.back(); active_.pop_back(); continue; }
        if (s->state_ == AudioSource::State::Playing && s->stream_) {
            FeedStream(s, dt, held);
            if (s->state_ != AudioSource::State::Playing) continue;  // a track without loop ended
            if (s->voice_) {
                Sync(s);
                ALint st = AL_STOPPED;
                alGetSourcei(s->voice_, AL_SOURCE_STATE, &st);
                ALint queued = 0;
                alGetSourcei(s->voice_, AL_BUFFERS_QUEUED, &queued);
                if (held && st == AL_PLAYING) alSourcePause(s->voice_);
                else if (!held && st != AL_PLAYING && queued > 0) alSourcePlay(s->voice_);  // also after running dry
                else if (!held && queued == 0) { Stop(s); continue; }
            }
        } else if (s->state_ == AudioSource::State::Playing) {
            if (s->voice_) {
                Sync(s);
                ALint st = AL_STOPPED;
                alGetSourcei(s->voice_, AL_SOURCE_STATE, &st);
                if (held && st == AL_PLAYING) alSourcePause(s->voice_);
                // Back from the background: held voices go on, and those started while away
                // (still initial, never played) start now.
                else if (!held && (st == AL_PAUSED || st == AL_INITIAL)) alSourcePlay(s->voice_);
                else if (st == AL_STOPPED) { Stop(s); continue; }  // reached the end of the clip
            } else if (!held && s->clip_) {
                double len = s->clip_->length();
                // Uses the same lowest pitch as Sync, so silent and audible playback keep step at
                // very low pitches.
                s->position_ += dt * std::max(0.05f, s->pitch);
                if (s->position_ >= len) {
                    // A looping 3 s clip at 3.2 s goes on at 0.2 s. A clip of no length is stopped
                    // even if it loops, since fmod by zero gives no usable position.
                    if (s->loop && len > 0.0) s->position_ = std::fmod(s->position_, len);
                    else { Stop(s); continue; }
                }
            }
        }
        ++i;
    }
}

// Asks the device about each voice, so paused and finished ones are left out, unlike in
// voicedSources, which counts voices merely held.
int AudioModule::voicesPlaying() const {
    if (!device_) return 0;
    int n = 0;
    auto count = [&n](uint32_t voice) {
        ALint st = AL_STOPPED;
        alGetSourcei(voice, AL_SOURCE_STATE, &st);
        if (st == AL_PLAYING) ++n;
    };
    for (const Active& a : active_)
        if (const AudioSource* s = a.ref.Get(); s && s->voice_) count(s->voice_);
    for (const OneShot& o : oneShots_) count(o.voice);
    return n;
}

// Stop removes entries from active_, so the list is swapped out first and walked as a copy.
// One-shots are left to finish. Resetting lastTime_ keeps the time spent in the reset out of the
// next frame's step.
void AudioModule::OnReset() {
    std::vector<Active> entries;
    entries.swap(active_);
    for (Active& a : entries) if (AudioSource* s = a.ref.Get()) Stop(s);
    lastTime_ = -1.0;
}
