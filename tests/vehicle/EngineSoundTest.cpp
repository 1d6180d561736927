// The engine heard by the player: loops cross-faded and pitched by the revolutions, louder under
// throttle, a clunk on each gear change; tyres squeal by their slip.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody.h"
#include "support/EngineFixture.h"
#include "vehicle/CarControll.h"
#include "vehicle/EngineSoundMixer.h"
#include "vehicle/TyreSound.h"

// Checks the engine sound at two levels. The first test calls the static Mix function with plain
// numbers and reads back three weights and three pitches. The second loads a whole scene, drives
// the car through scripted input axes and reads the volumes and playing states of the audio
// sources. That scene test is one continuous drive, so its stages depend on their order: rest,
// throttle, full lock, release, pause and resume.
TEST(EngineSoundMix, LoopsCrossFadeWithEqualPowerAndFollowTheRevolutions) {
    struct Case { float rpmShare; int loudest; };
    const Case cases[] = {{0.0f, 0}, {0.2f, 0}, {0.35f, 1}, {0.6f, 1}, {0.85f, 2}, {1.0f, 2}};
    // Carries the pitches from one case to the next, so the table must stay in ascending order of
    // revolutions.
    float lastPitch[3] = {0, 0, 0};
    for (const Case& c : cases) {
        float w[3], p[3];
        EngineSoundMixer::Mix(c.rpmShare * 3000.0f, 3000.0f, 3.4f, w, p);
        EXPECT_NEAR(w[0] * w[0] + w[1] * w[1] + w[2] * w[2], 1.0f, 1e-5f) << c.rpmShare;
        int loudest = 0;
        // The strict comparison leaves a tie with the lower loop.
        for (int i = 1; i < 3; ++i) if (w[i] > w[loudest]) loudest = i;
        EXPECT_EQ(loudest, c.loudest) << c.rpmShare;
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(p[i], lastPitch[i]) << "pitch rises with the revolutions, loop " << i;
            lastPitch[i] = p[i];
        }
    }
    // Reversing sounds like going forward at the same revolutions.
    float wf[3], pf[3], wb[3], pb[3];
    EngineSoundMixer::Mix(1500.0f, 3000.0f, 3.4f, wf, pf);
    EngineSoundMixer::Mix(-1500.0f, 3000.0f, 3.4f, wb, pb);
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(wf[i], wb[i]);
}

using EngineSoundScene = EngineFixture;

TEST_F(EngineSoundScene, TheDriveTestSweeperSoundsItsEngineGearsAndTyres) {
    std::string error;
    ASSERT_TRUE(engine().LoadSceneFileNow(std::string(VARDELLO_SOURCE_CONTENT) + "/scenes/DriveTest.xml", error)) << error;
    GameObject* mini = GameObject::Find("Sweeper_Mini");
    ASSERT_TRUE(mini);
    auto* mixer = mini->transform()->Find("Sounds")->gameObject()->GetComponent<EngineSoundMixer>();
    ASSERT_TRUE(mixer);
    AudioSource* idle = mixer->idleLoop.Get();
    AudioSource* high = mixer->highLoop.Get();
    AudioSource* gear = mixer->gearSound.Get();
    ASSERT_TRUE(idle && high && gear);
    // 0.4 seconds at rest before the idle volume is read.
    Step(20, 0.02f);
    EXPECT_TRUE(idle->isPlaying());
    const float idleAtRest = idle->volume;
    EXPECT_GT(idleAtRest, 0.0f);
    EXPECT_LT(high->volume, 1e-3f);

    Input::SetAxisSource("Vertical", Input::kScriptSource, 1.0f);
    bool gearClunk = false;
    for (int i = 0; i < 600; ++i) {
        Step(1, 0.02f);
        // Sampled after each step, because a short clunk may be over long before the 12 seconds
        // end.
        gearClunk |= gear->isPlaying();
    }
    EXPECT_TRUE(gearClunk);
    // Mid and high are summed, so the check holds whichever of them dominates in the current gear.
    EXPECT_GT(high->volume + mixer->midLoop->volume, idle->volume);

    // Full lock at speed: the tyres squeal.
    auto* tyres = mini->transform()->Find("Sounds")->gameObject()->GetComponent<TyreSound>();
    ASSERT_TRUE(tyres);
    Input::SetAxisSource("Horizontal", Input::kScriptSource, 1.0f);
    // Keeps the peak over two seconds, since the slip may come and go; the throttle is still held
    // from above.
    float loudest = 0.0f;
    for (int i = 0; i < 100; ++i) {
        Step(1, 0.02f);
        loudest = std::max(loudest, tyres->squeal->volume);
    }
    EXPECT_GT(loudest, 0.05f);
    Input::SetAxisSource("Horizontal", Input::kScriptSource, 0.0f);
    Input::SetAxisSource("Vertical", Input::kScriptSource, 0.0f);

    // Paused, the engine loops hold.
    mini->SendMessage(MessageId("OnPauseGame"));
    Step(2, 0.02f);
    EXPECT_FALSE(idle->isPlaying());
    mini->SendMessage(MessageId("OnResumeGame"));
    Step(2, 0.02f);
    EXPECT_TRUE(idle->isPlaying());
}
