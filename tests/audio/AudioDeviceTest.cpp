// Sources on a real OpenAL device (its null back end, which mixes without a sound card): what
// the player hears has to follow the game's state, not only the bookkeeping.
#include <gtest/gtest.h>

#include <cstdlib>

#include <AL/al.h>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "audio/AudioDeviceFixture.h"
#include "support/EngineFixture.h"


// A sound started while the game is in the background (the engine loop of a sweeper that was
// just placed) starts for real once the game is back.
TEST_F(AudioDevice, SoundStartedWhileInTheBackgroundPlaysOnReturn) {
    auto* s = Make("Speaker")->AddComponent<AudioSource>();
    s->clip = "engine_loop";
    s->loop = true;
    AudioListener::SetPause(true);
    s->Play();
    Step(2);
    EXPECT_EQ(AudioModule::Get().voicesPlaying(), 0);  // held while away
    EXPECT_TRUE(s->isPlaying());

    AudioListener::SetPause(false);
    Step(2);
    EXPECT_EQ(AudioModule::Get().voicesPlaying(), 1);
    EXPECT_TRUE(s->isPlaying());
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

// A click or jingle still ringing when the game goes to the background is held with the rest and
// finishes once the game is back, instead of playing on behind the player's back.
TEST_F(AudioDevice, OneShotsAreHeldWhileInTheBackground) {
    AudioModule& audio = AudioModule::Get();
    audio.PlayClip("jingle", 1.0f);
    Step(1);
    EXPECT_EQ(audio.voicesPlaying(), 1);
    AudioListener::SetPause(true);
    Step(1);
    EXPECT_EQ(audio.voicesPlaying(), 0);
    StepSeconds(5.0);  // longer than the clip: it must not be dropped meanwhile
    AudioListener::SetPause(false);
    Step(1);
    EXPECT_EQ(audio.voicesPlaying(), 1);
}
