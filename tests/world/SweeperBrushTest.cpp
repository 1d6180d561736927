// The sweeper brush: spin-up and spin-down, effects and sounds, pause, collider tag and swivel.
#include <gtest/gtest.h>

#include <cmath>

#include "core/Smoothing.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/ParticleSystem.h"
#include "support/EngineFixture.h"
#include "world/SweeperBrushBehaviour.h"

namespace {

// Drives a brush through start, stop and pause calls and checks its state frame by frame. The
// prefab places a brush yawed by 20 degrees on a sweeper yawed by 90, so that local and world
// angles cannot be confused. Starting raises the spin rate over some frames, and dust and sounds
// begin once it is full; stopping lowers it again to zero. The later tests cover the swivel, which
// follows the steer angle of the reference wheel.
const char* kSweeper = R"(
<Prefab>
  <GameObject name="Sweeper">
    <Transform rotation="0 90 0"/>
    <GameObject name="Wheel"><WheelCollider/></GameObject>
    <GameObject name="Brush">
      <Transform rotation="0 20 0"/>
      <SweeperBrushBehaviour SweeperBrushObject="Spinner" SweeperBrushParticle="Dust" BrushNoiseSound="."
                             BrushWaterSound="Water" referenceWheel="../Wheel" IsBushFollowingWheel="true"/>
      <AudioSource clip="brush_noise" loop="true"/>
      <GameObject name="Spinner" tag="Untagged"/>
      <GameObject name="Dust"><ParticleSystem/></GameObject>
      <GameObject name="Water"><AudioSource clip="water_spray" loop="true"/></GameObject>
    </GameObject>
  </GameObject>
</Prefab>)";

// Builds the prefab anew for each test and keeps plain pointers into it. The parts come from the
// brush's own references, so a path that does not resolve fails here and the test body is not run.
class SweeperBrushTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        root = Build(kSweeper);
        ASSERT_TRUE(root);
        GameObject* brushObject = root->transform()->Find("Brush")->gameObject();
        brush = brushObject->GetComponent<SweeperBrushBehaviour>();
        spinner = brush->SweeperBrushObject.Get();
        // The path "." means the Brush object itself, which carries the noise source; the water
        // source sits on a child.
        noise = brush->BrushNoiseSound.Get();
        water = brush->BrushWaterSound.Get();
        dust = brush->SweeperBrushParticle.Get();
        wheel = brush->referenceWheel.Get();
        ASSERT_TRUE(spinner && noise && water && dust && wheel);
    }
    bool EffectsOn() const { return dust->isPlaying() && noise->isPlaying() && water->isPlaying(); }
    // Not the opposite of EffectsOn. A false result here proves that all three are off, while a
    // false EffectsOn would still allow two of them to play.
    bool AnyEffectOn() const { return dust->isPlaying() || noise->isPlaying() || water->isPlaying(); }

    GameObject* root = nullptr;
    SweeperBrushBehaviour* brush = nullptr;
    GameObject* spinner = nullptr;
    AudioSource *noise = nullptr, *water = nullptr;
    ParticleSystem* dust = nullptr;
    WheelCollider* wheel = nullptr;
};

TEST_F(SweeperBrushTest, CreationTagsTheColliderOffAndTakesTheBaseYaw) {
    // The prefab says Untagged, so this tag can only have been set while the brush was created.
    EXPECT_EQ(spinner->tag(), "SweeperBrushOff");
    // The yaw on the sweeper, not in the world: the sweeper itself stands turned by 90 degrees.
    EXPECT_NEAR(brush->baseBrushRotationY, 20.0f, 1e-3f);
}

TEST_F(SweeperBrushTest, SpinUpThenRunThenSpinDown) {
    brush->StartCleaningSimulation();
    EXPECT_EQ(spinner->tag(), "SweeperBrushOn");  // at once, during the spin-up
    Step();
    EXPECT_GT(brush->ActualBrushRotationAngle, 0.0f);
    EXPECT_LT(brush->ActualBrushRotationAngle, 9.0f);
    EXPECT_FALSE(AnyEffectOn());

    // Counts the step already made. The limit of 200 ends the loop if the spin-up never finishes,
    // and the next check then reports it.
    int frames = 1;
    while (brush->IsStartCleaning && frames < 200) { Step(); ++frames; }
    EXPECT_FALSE(brush->IsStartCleaning);
    // Compared exactly: the ramp has to land on the full speed, not just come close to it.
    EXPECT_EQ(brush->ActualBrushRotationAngle, 10.0f);
    EXPECT_TRUE(EffectsOn());
    // Full speed turns the spinner 10 degrees about its up axis every frame.
    const float yaw0 = spinner->transform()->localEulerAngles().y;
    Step();
    // DeltaAngle takes the short way round, so a turn from 355 to 5 degrees counts as 10 and not
    // as -350.
    EXPECT_NEAR(Smoothing::DeltaAngle(yaw0, spinner->transform()->localEulerAngles().y), 10.0f, 1e-2f);

    brush->StopCleaningSimulation();
    EXPECT_EQ(spinner->tag(), "SweeperBrushOff");
    EXPECT_TRUE(brush->IsCleaningSimulate);  // still spinning down
    frames = 0;
    while (brush->IsCleaningSimulate && frames < 200) { Step(); ++frames; }
    EXPECT_FALSE(brush->IsCleaningSimulate);
    EXPECT_EQ(brush->ActualBrushRotationAngle, 0.0f);
    EXPECT_FALSE(AnyEffectOn());
}

TEST_F(SweeperBrushTest, StopBeforeFullSpeedNeverStartsTheEffects) {
    brush->StartCleaningSimulation();
    Step();
    brush->StopCleaningSimulation();
    for (int i = 0; i < 120 && brush->IsCleaningSimulate; ++i) {
        Step();
        // Checked after each step, since an effect that came on for a single frame would be missed
        // by a check at the end.
        ASSERT_FALSE(AnyEffectOn()) << "frame " << i;
    }
    EXPECT_FALSE(brush->IsCleaningSimulate);
    EXPECT_EQ(brush->ActualBrushRotationAngle, 0.0f);

    // Starting again during a spin-down goes back to spinning up from the current rate.
    brush->StartCleaningSimulation();
    Step(3);
    brush->StopCleaningSimulation();
    Step();
    // The restart below tests something only if the spin-down is still under way, hence the
    // assertion.
    ASSERT_TRUE(brush->IsCleaningSimulate);
    brush->StartCleaningSimulation();
    Step();
    EXPECT_TRUE(brush->IsStartCleaning);
    EXPECT_FALSE(brush->IsStopCleaning);
    EXPECT_GT(brush->ActualBrushRotationAngle, 1.0f);
}

TEST_F(SweeperBrushTest, SlowBrushReachesFullSpeedInTheFirstFrame) {
    // With a full speed of 1 the ramp ends within one step, so the flag, the rate and the effects
    // must all change in that same step.
    brush->BrushRotationSpeed = 1.0f;
    brush->StartCleaningSimulation();
    Step();
    EXPECT_FALSE(brush->IsStartCleaning);
    EXPECT_EQ(brush->ActualBrushRotationAngle, 1.0f);
    EXPECT_TRUE(EffectsOn());
}

TEST_F(SweeperBrushTest, PauseSilencesAndResumeRestartsOnlyARunningBrush) {
    brush->OnPause(false);  // idle: nothing to resume
    EXPECT_FALSE(noise->isPlaying());
    EXPECT_FALSE(water->isPlaying());

    brush->StartCleaningSimulation();
    // Long enough to reach full speed. The assertion stops the test otherwise, as the pause checks
    // need sounds that are playing.
    Step(60);
    ASSERT_TRUE(EffectsOn());
    brush->OnPause(true);
    EXPECT_FALSE(noise->isPlaying());
    EXPECT_FALSE(water->isPlaying());
    EXPECT_TRUE(dust->isPlaying());  // the effect is not touched
    const float rate = brush->ActualBrushRotationAngle;
    Step();
    EXPECT_EQ(brush->ActualBrushRotationAngle, rate);  // the spin goes on
    brush->OnPause(false);
    EXPECT_TRUE(noise->isPlaying());
    EXPECT_TRUE(water->isPlaying());

    // Spinning down still counts as running.
    brush->StopCleaningSimulation();
    // No step runs after the stop, so the brush has not yet slowed when it is paused and resumed.
    brush->OnPause(true);
    brush->OnPause(false);
    EXPECT_TRUE(noise->isPlaying());
}

TEST_F(SweeperBrushTest, SwivelFollowsTheWheelWithinItsLimit) {
    Transform* bt = brush->transform();
    const float qy = wheel->transform()->rotation().y;  // the parent's yaw of 90 degrees: sin(45)
    struct Case { float steer, swivel; };
    // A steer of 10 is expected to give 15, half as much again. At that ratio 45 would give 67.5,
    // so the first two cases show the limit of 45 on both sides.
    const Case cases[] = {{45.0f, 45.0f}, {-45.0f, -45.0f}, {10.0f, 15.0f}};
    brush->StartCleaningSimulation();
    for (const Case& c : cases) {
        wheel->steerAngle = c.steer;
        // Gives the swivel time to settle. The cases share one brush, so the second has to travel
        // from 45 all the way to -45.
        Step(180);
        EXPECT_NEAR(brush->actSteerAngle * brush->directionMultiplier, c.swivel, 1e-2f) << c.steer;
        // Base yaw, plus qy of about 0.707, plus the swivel: the first case gives 65.707 locally
        // and 155.707 in the world.
        const float expectedYaw = 20.0f + qy + c.swivel;
        const float yaw = bt->localEulerAngles().y;
        EXPECT_NEAR(Smoothing::DeltaAngle(expectedYaw, yaw), 0.0f, 0.05f) << c.steer << " yaw " << yaw;
        // On a turned sweeper the brush keeps its place on it: world yaw = sweeper yaw + its own.
        const float worldYaw = bt->eulerAngles().y;
        EXPECT_NEAR(Smoothing::DeltaAngle(90.0f + expectedYaw, worldYaw), 0.0f, 0.05f) << c.steer;
    }
    // Stopping returns the swivel to the base yaw while the brush spins down.
    brush->StopCleaningSimulation();
    Step(180);
    EXPECT_NEAR(brush->actSteerAngle, 0.0f, 1e-3f);
}

TEST_F(SweeperBrushTest, WithoutFollowingTheOrientationIsNeverWritten) {
    for (int variant = 0; variant < 2; ++variant) {
        // Variant 0 turns following off but keeps the wheel; variant 1 turns it on but has no
        // wheel to follow.
        brush->IsBushFollowingWheel = variant == 0 ? false : true;
        if (variant == 1) brush->referenceWheel = nullptr;
        // Given as w, x, y, z. It has unit length, 0.81 + 0.19 = 1, and is a yaw of about 52
        // degrees, far from the base yaw of 20, so a write of the orientation would show.
        const glm::quat before(0.9f, 0.0f, 0.43589f, 0.0f);
        brush->transform()->SetLocalRotation(before);
        // The fixture's own pointer still reaches the wheel after the brush's reference has been
        // cleared.
        wheel->steerAngle = 20.0f;
        brush->StartCleaningSimulation();
        Step(30);
        const glm::quat after = brush->transform()->localRotation();
        // The dot product of two unit quaternions is the cosine of half the angle between them, so
        // this tolerance allows about 1.6 degrees.
        EXPECT_NEAR(glm::dot(before, after), 1.0f, 1e-4f) << "variant " << variant;
    }
}

}  // namespace
