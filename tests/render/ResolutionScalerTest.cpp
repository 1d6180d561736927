// The 3D resolution scaler: long frames shrink the 3D view at once, spare time grows it back
// slowly, always within the player's limits.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/render/ResolutionScaler.h"

namespace {
constexpr float kTarget = 1000.0f / 60.0f;

// Feeds `frames` frames of `ms` each; returns how many times the share changed.
int Feed(ResolutionScaler& s, int frames, float ms, bool paced = false) {
    int changes = 0;
    for (int i = 0; i < frames; ++i) changes += s.AddFrame(ms, paced) ? 1 : 0;
    return changes;
}
}  // namespace

TEST(ResolutionScaler, ShrinksForLongFramesAndGrowsBackWithinTheLimits) {
    ResolutionScaler s;
    s.Configure(kTarget, 0.5f, 1.0f);
    s.Reset();
    EXPECT_FLOAT_EQ(s.scale(), 1.0f);
    // 28 ms a frame, fill-bound: one judgement jumps most of the way (pixels go with the square).
    EXPECT_EQ(Feed(s, 20, 28.0f), 1);
    EXPECT_NEAR(s.scale(), 0.75f, 1e-4f);
    Feed(s, 400, 60.0f);  // however slow, never below the player's floor
    EXPECT_FLOAT_EQ(s.scale(), 0.5f);
    // Plenty of time to spare: back up one step a second, to the ceiling and no further.
    EXPECT_EQ(Feed(s, 60, 5.0f), 1);
    EXPECT_NEAR(s.scale(), 0.55f, 1e-4f);
    Feed(s, 60 * 20, 5.0f);
    EXPECT_FLOAT_EQ(s.scale(), 1.0f);
    // Just under the target is no reason to move either way.
    EXPECT_EQ(Feed(s, 600, kTarget * 0.9f), 0);
}

TEST(ResolutionScaler, PacedByVsyncItTriesToGrowOnlyAfterAWhile) {
    ResolutionScaler s;
    s.Configure(kTarget, 0.5f, 1.0f);
    Feed(s, 20, 30.0f);
    float shrunk = s.scale();
    ASSERT_LT(shrunk, 1.0f);
    // With vsync every frame reads as the period: five seconds at the rate, then one step up.
    EXPECT_EQ(Feed(s, 299, kTarget, true), 0);
    EXPECT_EQ(Feed(s, 1, kTarget, true), 1);
    EXPECT_NEAR(s.scale(), shrunk + 0.05f, 1e-4f);
}

TEST(ResolutionScaler, LimitsAreKeptAndBadSamplesIgnored) {
    struct Case { float lo, hi, wantLo, wantHi; };
    const Case cases[] = {{0.5f, 1.0f, 0.5f, 1.0f}, {1.0f, 0.5f, 0.5f, 1.0f}, {0.1f, 2.0f, 0.25f, 1.0f}, {0.7f, 0.7f, 0.7f, 0.7f}};
    for (const Case& c : cases) {
        ResolutionScaler s;
        s.Configure(kTarget, c.lo, c.hi);
        s.Reset();
        EXPECT_FLOAT_EQ(s.minScale(), c.wantLo);
        EXPECT_FLOAT_EQ(s.maxScale(), c.wantHi);
        Feed(s, 200, 100.0f);
        EXPECT_FLOAT_EQ(s.scale(), c.wantLo);
        Feed(s, 2000, 1.0f);
        EXPECT_FLOAT_EQ(s.scale(), c.wantHi);
    }
    ResolutionScaler s;
    s.Configure(kTarget, 0.5f, 1.0f);
    EXPECT_EQ(Feed(s, 100, std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(Feed(s, 100, -5.0f), 0);
    EXPECT_EQ(Feed(s, 100, std::numeric_limits<float>::infinity()), 0);
    EXPECT_FLOAT_EQ(s.scale(), 1.0f);
}
