// The shared smoothing and angle helpers.
#include <gtest/gtest.h>

#include <cmath>

#include "core/Smoothing.h"

namespace {

TEST(Smoothing, SmoothDampApproachesWithoutOvershoot) {
    float velocity = 0.0f;
    float x = 0.0f;
    float last = x;
    // 200 frames at 1/60 s are about 3.3 s, eleven times the smoothing time, enough to close the
    // gap to 0.001. The same velocity variable has to be passed each frame, as it carries the
    // motion on.
    for (int frame = 0; frame < 200; ++frame) {
        x = Smoothing::SmoothDamp(x, 10.0f, velocity, 0.3f, 1.0f / 60.0f);
        ASSERT_GE(x, last) << "frame " << frame;
        ASSERT_LE(x, 10.0f) << "frame " << frame;
        last = x;
    }
    EXPECT_NEAR(x, 10.0f, 1e-3f);
}

TEST(Smoothing, SmoothDampFirstStepMatchesTheClosedForm) {
    // T = 1, dt = 0.1: omega = 2, x = 0.2, e = 1 / (1 + 0.2 + 0.0192 + 0.00188).
    float velocity = 0.0f;
    const float e = 1.0f / (1.0f + 0.2f + 0.48f * 0.04f + 0.235f * 0.008f);
    // k = (velocity + omega * (current - target)) * dt = -2. With e about 0.819 the value becomes
    // 10 - 12 * 0.819, about 0.17, and the velocity 4 * 0.819, about 3.28.
    const float k = (0.0f + 2.0f * -10.0f) * 0.1f;
    const float result = Smoothing::SmoothDamp(0.0f, 10.0f, velocity, 1.0f, 0.1f);
    EXPECT_FLOAT_EQ(result, 10.0f + (-10.0f + k) * e);
    EXPECT_FLOAT_EQ(velocity, (0.0f - 2.0f * k) * e);
}

TEST(Smoothing, SmoothDampLandsOnTheTargetWhenItWouldPassIt) {
    // A large velocity toward the target would carry the value past it in one step.
    float velocity = 1000.0f;
    // Exact comparison: the value is set to the target, and the velocity is zeroed so the next
    // call does not push past it.
    EXPECT_EQ(Smoothing::SmoothDamp(0.0f, 1.0f, velocity, 0.1f, 0.1f), 1.0f);
    EXPECT_EQ(velocity, 0.0f);
    // Downwards too.
    velocity = -1000.0f;
    EXPECT_EQ(Smoothing::SmoothDamp(1.0f, 0.0f, velocity, 0.1f, 0.1f), 0.0f);
    EXPECT_EQ(velocity, 0.0f);
}

TEST(Smoothing, SmoothDampZeroTimeBehavesAsTheSmallestTime) {
    // Separate velocities, since each call writes its own back. A time of zero would otherwise
    // divide by zero in omega = 2 / T.
    float v1 = 0.0f, v2 = 0.0f;
    EXPECT_FLOAT_EQ(Smoothing::SmoothDamp(0.0f, 5.0f, v1, 0.0f, 0.02f),
                    Smoothing::SmoothDamp(0.0f, 5.0f, v2, 0.0001f, 0.02f));
}

TEST(Smoothing, DeltaAngleIsTheShortestSignedWay) {
    struct Case { float from, to, expected; };
    // Results lie in (-180, 180]: a half turn is +180 in both directions, and 0 to -181 comes out
    // as 179.
    const Case cases[] = {
        {0, 90, 90}, {350, 10, 20}, {10, 350, -20}, {0, 180, 180}, {180, 0, 180},
        {0, 540, 180}, {720, 0, 0}, {-170, 170, -20}, {0, -181, 179},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(Smoothing::DeltaAngle(c.from, c.to), c.expected) << c.from << " -> " << c.to;
}

TEST(Smoothing, SmoothDampAngleTurnsTheShortWayRound) {
    float velocity = 0.0f;
    float a = 350.0f;
    for (int i = 0; i < 300; ++i) a = Smoothing::SmoothDampAngle(a, 10.0f, velocity, 0.2f, 0.02f);
    // Reached 10 degrees by going up through 360, not down through 180.
    EXPECT_NEAR(a, 370.0f, 1e-2f);
}

TEST(Smoothing, LerpClampsItsParameter) {
    EXPECT_FLOAT_EQ(Smoothing::Lerp(2.0f, 4.0f, 0.5f), 3.0f);
    EXPECT_FLOAT_EQ(Smoothing::Lerp(2.0f, 4.0f, -1.0f), 2.0f);
    EXPECT_FLOAT_EQ(Smoothing::Lerp(2.0f, 4.0f, 7.0f), 4.0f);
    EXPECT_EQ(Smoothing::Lerp(glm::vec3(0), glm::vec3(2, 4, 6), 2.0f), glm::vec3(2, 4, 6));
}

TEST(Smoothing, AngleBetweenVectors) {
    // Lengths do not matter, only directions. Vectors of zero or almost zero length give 0 instead
    // of NaN.
    EXPECT_FLOAT_EQ(Smoothing::Angle({1, 0, 0}, {0, 0, 1}), 90.0f);
    EXPECT_FLOAT_EQ(Smoothing::Angle({1, 0, 0}, {-3, 0, 0}), 180.0f);
    // acos is steep near 1, so a tiny rounding error in the cosine shows up as a larger angle and
    // needs a tolerance.
    EXPECT_NEAR(Smoothing::Angle({1, 1, 0}, {2, 2, 0}), 0.0f, 1e-2f);
    EXPECT_EQ(Smoothing::Angle({0, 0, 0}, {1, 0, 0}), 0.0f);
    EXPECT_EQ(Smoothing::Angle({1e-9f, 0, 0}, {1, 0, 0}), 0.0f);
}

TEST(Smoothing, SignCountsZeroAsPositive) {
    EXPECT_EQ(Smoothing::Sign(0.0f), 1.0f);
    // Negative zero compares equal to zero, so it counts as positive too.
    EXPECT_EQ(Smoothing::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Smoothing::Sign(3.0f), 1.0f);
    EXPECT_EQ(Smoothing::Sign(-0.5f), -1.0f);
}

}  // namespace
