// Duration text of the save file and the game's float-to-integer conversions.
#include <gtest/gtest.h>

#include <limits>

#include "core/Durations.h"
#include "core/Rounding.h"

namespace {

// Round-trips duration text and checks the two double-to-integer conversions through tables of
// cases. Formatted text is parsed back to the same tick count, so writer and parser are held to
// one form. Texts the parser must accept or refuse follow, then rounding and truncation run side
// by side on the same values.
constexpr int64_t kSecond = TimeSpan::TicksPerSecond;

TEST(DurationText, WritesTheSaveFileForm) {
    // The smallest tick count is included because its magnitude is one above the largest, so it
    // cannot be negated in 64 bits.
    struct Case { int64_t ticks; const char* text; };
    const Case cases[] = {
        {0, "00:00:00"},
        {83 * kSecond + kSecond / 2, "00:01:23.5000000"},
        {1, "00:00:00.0000001"},
        {86400 * kSecond, "1.00:00:00"},
        {-(90 * kSecond), "-00:01:30"},
        {std::numeric_limits<int64_t>::max(), "10675199.02:48:05.4775807"},
        {std::numeric_limits<int64_t>::min(), "-10675199.02:48:05.4775808"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(durations::ToText(TimeSpan{c.ticks}), c.text) << c.ticks;
        // Starts from an unrelated value, so a parser that returns true without storing a result
        // is caught.
        TimeSpan back{12345};
        ASSERT_TRUE(durations::FromText(c.text, back)) << c.text;
        EXPECT_EQ(back.ticks, c.ticks) << c.text;
    }
}

TEST(DurationText, ReadsShortFormsAndRejectsBadText) {
    struct Good { const char* text; int64_t ticks; };
    const Good good[] = {
        {"2", 2 * 86400 * kSecond},              // bare days
        {"01:02", (3600 + 120) * kSecond},       // hours and minutes
        {" 00:00:01.5 ", kSecond * 3 / 2},       // short fraction, white space around
        {"-0.00:00:02", -2 * kSecond},
    };
    for (const Good& g : good) {
        TimeSpan t;
        ASSERT_TRUE(durations::FromText(g.text, t)) << g.text;
        EXPECT_EQ(t.ticks, g.ticks) << g.text;
    }
    // Hours stop at 23, minutes and seconds at 59, and a fraction has at most seven digits. The
    // long day form is one tick above the largest duration.
    const char* bad[] = {"", "abc", "24:00:00", "00:60:00", "00:00:60", "00:00:01.12345678", "1.2.3",
                         "00:00:01x", "10675199.02:48:05.4775808", "99999999999999999999", ":00:00", "--1"};
    for (const char* text : bad) {
        TimeSpan t{7};
        EXPECT_FALSE(durations::FromText(text, t)) << text;
        EXPECT_EQ(t.ticks, 7) << "untouched on failure: " << text;
    }
}

TEST(Rounding, NearestSendsHalvesToEvenAndTruncationDropsTheFraction) {
    struct Case { double value; int32_t nearest; int32_t truncated; };
    // 22.5 goes to 22 but 3.5 to 4; values beyond 32 bits saturate and NaN gives 0.
    const Case cases[] = {
        {2.5, 2, 2}, {3.5, 4, 3}, {22.5, 22, 22}, {-2.5, -2, -2}, {-3.5, -4, -3},
        {4.5, 4, 4}, {2.4999, 2, 2}, {2.5001, 3, 2}, {-0.4, 0, 0}, {0.0, 0, 0},
        {1e12, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max()},
        {-1e12, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min()},
        {std::numeric_limits<double>::quiet_NaN(), 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RoundToEven(c.value), c.nearest) << c.value;
        EXPECT_EQ(TruncToInt(c.value), c.truncated) << c.value;
    }
}

}  // namespace
