// Audio sources on the null device: the playing state follows the clock like real playback.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "support/EngineFixture.h"

class AudioSourceTest : public EngineFixture {
protected:
    AudioSource* Source(const std::string& clip, bool loop = false) {
        auto* s = Make("Speaker")->AddComponent<AudioSource>();
        s->clip = clip;
        s->loop = loop;
        return s;
    }
};

TEST_F(AudioSourceTest, OneShotClipStopsAtItsEndAndLoopKeepsPlaying) {
    AudioSource* hit = Source("hit");              // 0.4 s
    AudioSource* engine = Source("engine_loop", true);
    hit->Play();
    engine->Play();
    EXPECT_TRUE(hit->isPlaying());
    StepSeconds(0.2);
    EXPECT_TRUE(hit->isPlaying());
    EXPECT_GT(hit->time(), 0.1f);
    StepSeconds(0.4);
    EXPECT_FALSE(hit->isPlaying());
    EXPECT_EQ(hit->time(), 0.0f);
    StepSeconds(2.0);
    EXPECT_TRUE(engine->isPlaying());
    EXPECT_LT(engine->time(), 1.0f);
}

TEST_F(AudioSourceTest, PauseHoldsThePositionAndPlayResumesIt) {
    AudioSource* s = Source("jingle");
    s->Play();
    StepSeconds(0.5);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(s->isPaused());
    float held = s->time();
    StepSeconds(2.0);  // longer than the clip: a paused clip does not run out
    EXPECT_FLOAT_EQ(s->time(), held);
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), held);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    EXPECT_EQ(s->time(), 0.0f);
}

TEST_F(AudioSourceTest, PitchSpeedsPlaybackUp) {
    AudioSource* s = Source("jingle");  // 1.3 s
    s->pitch = 2.0f;
    s->Play();
    StepSeconds(0.75);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsAndHidingStops) {
    GameObject* go = Build(R"(<Prefab><GameObject name="Amb">
        <AudioSource clip="water_spray" loop="true" playOnAwake="true" volume="0.3"/></GameObject></Prefab>)");
    ASSERT_NE(go, nullptr);
    auto* s = go->GetComponent<AudioSource>();
    Step(1);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->volume, 0.3f);
    go->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    go->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    DestroyImmediate(go);
    Step(2);  // the module forgot the destroyed source
}

TEST_F(AudioSourceTest, SourceWithoutAUsableClipStaysSilent) {
    AudioSource* none = Source("");
    none->Play();
    EXPECT_FALSE(none->isPlaying());

    AudioSource* missing = Source("not_a_clip");
    missing->Play();
    EXPECT_FALSE(missing->isPlaying());
    EXPECT_NE(Log::Captured().find("not_a_clip"), std::string::npos);

    // Changing the clip of a playing source stops the old one.
    AudioSource* s = Source("engine_loop", true);
    s->Play();
    s->clip = "click";
    s->loop = false;
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    StepSeconds(0.2);
    EXPECT_FALSE(s->isPlaying());
}

// A machine whose sound device cannot be opened: the game goes on silent, and sources still
// report playing and stop at the end of their clip.
TEST_F(AudioSourceTest, NoDeviceFallsBackToTheSilentDevice) {
    AudioModule& audio = AudioModule::Get();
    audio.Shutdown();
    const char* before = std::getenv("ALSOFT_DRIVERS");
    std::string saved = before ? before : "";
    setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
    audio.Init(false);
    if (before) setenv("ALSOFT_DRIVERS", saved.c_str(), 1); else unsetenv("ALSOFT_DRIVERS");
    if (audio.hasDevice()) {
        audio.Shutdown();
        GTEST_SKIP() << "OpenAL read its driver list earlier in this process";
    }
    EXPECT_NE(Log::Captured().find("no sound device"), std::string::npos) << Log::Captured();
    AudioSource* s = Source("pickup");  // 0.25 s
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    StepSeconds(0.4);
    EXPECT_FALSE(s->isPlaying());
    audio.Shutdown();
}
