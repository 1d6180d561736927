// Sources on a real OpenAL device (its null back end, which mixes without a sound card): what
// the player hears has to follow the game's state, not only the bookkeeping.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include <AL/al.h>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "support/EngineFixture.h"

class AudioDevice : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        AudioModule::Get().Shutdown();
        setenv("ALSOFT_DRIVERS", "null", 1);
        AudioModule::Get().Init(false);
        if (!AudioModule::Get().hasDevice()) GTEST_SKIP() << "OpenAL opened no device here";
    }
    void TearDown() override {
        AudioListener::SetPause(false);
        AudioModule::Get().Shutdown();
        EngineFixture::TearDown();
    }
    // The mixer runs on its own thread in real time.
    static void LetTheMixerRun() { std::this_thread::sleep_for(std::chrono::milliseconds(150)); }
};

// A sound started while the game is in the background (the engine loop of a sweeper that was
// just placed) starts for real once the game is back.
TEST_F(AudioDevice, SoundStartedWhileInTheBackgroundPlaysOnReturn) {
    auto* s = Make("Speaker")->AddComponent<AudioSource>();
    s->clip = "engine_loop";
    s->loop = true;
    AudioListener::SetPause(true);
    s->Play();
    Step(2);
    LetTheMixerRun();
    EXPECT_EQ(s->time(), 0.0f);  // held while away

    AudioListener::SetPause(false);
    Step(2);
    LetTheMixerRun();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_GT(s->time(), 0.0f);
}

// The ears sit on the main camera when no listener component is placed, in OpenAL's
// right-handed frame.
TEST_F(AudioDevice, ListenerFollowsTheCamera) {
    GameObject* cam = Make("Main Camera");
    cam->AddComponent<Camera>();
    cam->transform()->SetPosition({1, 2, 3});
    Step(1);
    ALfloat p[3] = {};
    alGetListenerfv(AL_POSITION, p);
    EXPECT_FLOAT_EQ(p[0], 1.0f);
    EXPECT_FLOAT_EQ(p[1], 2.0f);
    EXPECT_FLOAT_EQ(p[2], -3.0f);
    cam->transform()->SetPosition({-4, 0, 5});
    Step(1);
    alGetListenerfv(AL_POSITION, p);
    EXPECT_FLOAT_EQ(p[0], -4.0f);
    EXPECT_FLOAT_EQ(p[2], -5.0f);
}
