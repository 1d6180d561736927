// Music streamed from the game's Ogg Vorbis tracks: long plays loop without running dry on the
// silent device and on a real (null-driver) OpenAL device; broken or missing tracks say so.
#include <gtest/gtest.h>

#include <cstdlib>

#include <AL/al.h>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioStream.h"
#include "platform/audio/AudioListener.h"
#include "audio/AudioDeviceFixture.h"
#include "support/EngineFixture.h"

using MusicStream = EngineFixture;

TEST_F(MusicStream, TracksAreLongStereoAndLoopForTenMinutesOnTheSilentDevice) {
    for (const char* name : {"music/menu_theme", "music/drive_theme"}) {
        std::string error;
        auto track = AudioStream::Open(name, error);
        ASSERT_TRUE(track) << error;
        EXPECT_EQ(track->channels(), 2) << name;
        EXPECT_EQ(track->frequency(), 44100) << name;
        EXPECT_GE(track->length(), 60.0) << name;
    }
    auto* music = Make("Music")->AddComponent<AudioSource>();
    music->clip = "music/drive_theme";
    music->loop = true;
    music->Play();
    ASSERT_TRUE(music->isPlaying());
    StepSeconds(600.0, 0.1f);
    EXPECT_TRUE(music->isPlaying());
    AudioStream* track = music->loadedStream();
    ASSERT_TRUE(track);
    // Ten minutes of samples went through the decoder, wrapping round the track.
    EXPECT_NEAR(static_cast<double>(track->framesDecoded()) / 44100.0, 600.0, 1.0);
    EXPECT_LT(music->time(), track->length());

    // Without loop the track ends on time.
    music->Stop();
    music->loop = false;
    music->Play();
    StepSeconds(track->length() - 1.0, 0.1f);
    EXPECT_TRUE(music->isPlaying());
    StepSeconds(2.0, 0.1f);
    EXPECT_FALSE(music->isPlaying());
}

TEST_F(MusicStream, MissingOrBrokenTracksLogOneErrorAndStaySilent) {
    std::string error;
    EXPECT_FALSE(AudioStream::Open("music/no_such_track", error));
    EXPECT_NE(error.find("no_such_track"), std::string::npos) << error;
    struct Case { std::string bytes; const char* expected; };
    std::string truncated(200, '\0');
    truncated.replace(0, 4, "OggS");
    const Case cases[] = {
        {"RIFF....WAVEfmt ", "not an Ogg Vorbis file"},
        {truncated, "cannot be decoded"},
    };
    for (const Case& c : cases) {
        error.clear();
        EXPECT_FALSE(AudioStream::FromBytes(c.bytes, "bad.ogg", error));
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_EQ(error.rfind("bad.ogg", 0), 0u) << error;
    }
    Log::ClearCapture();
    auto* s = Make("Music")->AddComponent<AudioSource>();
    s->clip = "music/no_such_track";
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_NE(Log::Captured().find("no_such_track"), std::string::npos);
}

// Music on a real device shares the sound tests' device set-up.
using MusicOnDevice = AudioDevice;

TEST_F(MusicOnDevice, TheDeviceIsFedBufferByBufferAndNeverRunsDry) {
    auto* music = Make("Music")->AddComponent<AudioSource>();
    music->clip = "music/menu_theme";
    music->loop = true;
    music->Play();
    ALint queued = 0;
    alGetSourcei(music->voice_, AL_BUFFERS_QUEUED, &queued);
    EXPECT_EQ(queued, 4);
    // The null driver mixes in real time; frames of a few milliseconds keep the queue topped up.
    for (int i = 0; i < 120; ++i) Step(1, 1.0f / 60.0f);
    EXPECT_TRUE(music->isPlaying());
    alGetSourcei(music->voice_, AL_BUFFERS_QUEUED, &queued);
    EXPECT_EQ(queued, 4);
    music->Stop();
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(AudioModule::Get().voicesPlaying(), 0);
}

TEST_F(MusicOnDevice, OnlyTheLoudestThirtyTwoSourcesHoldAVoiceAndTheRestComeBackInStep) {
    GameObject* ears = Make("Ears");
    ears->AddComponent<AudioListener>();
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 40; ++i) {
        GameObject* go = Make("Car " + std::to_string(i));
        go->transform()->SetPosition({0.0f, 0.0f, 5.0f + 4.0f * static_cast<float>(i)});
        auto* s = go->AddComponent<AudioSource>();
        s->clip = "car_engine";
        s->loop = true;
        s->spatial = true;
        s->minDistance = 3.0f;
        s->maxDistance = 300.0f;
        s->Play();
        sources.push_back(s);
    }
    Step(2);
    EXPECT_EQ(AudioModule::Get().voicedSources(), AudioModule::kMaxVoices);
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(sources[static_cast<size_t>(i)]->voice_ != 0, i < AudioModule::kMaxVoices) << "source " << i;
        EXPECT_TRUE(sources[static_cast<size_t>(i)]->isPlaying()) << "a silent one still plays " << i;
    }
    // The farthest drives up close: it takes a voice, the farthest voiced one gives its voice up.
    sources.back()->transform()->SetPosition({0.0f, 0.0f, 1.0f});
    Step(2);
    EXPECT_NE(sources.back()->voice_, 0u);
    EXPECT_EQ(sources[AudioModule::kMaxVoices - 1]->voice_, 0u);
    EXPECT_EQ(AudioModule::Get().voicedSources(), AudioModule::kMaxVoices);
}
