// Durations as signed counts of 100-nanosecond ticks, and their text form [-][d.]hh:mm:ss[.fffffff].
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

struct TimeSpan {
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerMillisecond = 10'000;

    int64_t ticks = 0;

    static constexpr TimeSpan MaxValue() { return {std::numeric_limits<int64_t>::max()}; }
    static constexpr TimeSpan MinValue() { return {std::numeric_limits<int64_t>::min()}; }
    /// Seconds to ticks, toward zero; beyond the range the nearest end, NaN zero.
    static constexpr TimeSpan FromSeconds(double s) {
        const double t = s * static_cast<double>(TicksPerSecond);
        if (!(t == t)) return {0};
        if (t >= 9223372036854775807.0) return MaxValue();
        if (t <= -9223372036854775808.0) return MinValue();
        return {static_cast<int64_t>(t)};
    }
    double TotalSeconds() const { return static_cast<double>(ticks) / TicksPerSecond; }
    double TotalMilliseconds() const { return static_cast<double>(ticks) / TicksPerMillisecond; }
    int Days() const { return static_cast<int>(ticks / (TicksPerSecond * 86400)); }
    int Hours() const { return static_cast<int>((ticks / (TicksPerSecond * 3600)) % 24); }
    int Minutes() const { return static_cast<int>((ticks / (TicksPerSecond * 60)) % 60); }
    int Seconds() const { return static_cast<int>((ticks / TicksPerSecond) % 60); }
    int Milliseconds() const { return static_cast<int>((ticks / TicksPerMillisecond) % 1000); }

    /// "[-][d.]hh:mm:ss[.fffffff]"
    std::string ToString() const;
    /// Reads the text form back: digits only, hours 0-23, minutes and seconds 0-59, at most 7
    /// fraction digits, the total within the range. False (and `out` untouched) otherwise.
    static bool Parse(std::string_view text, TimeSpan& out);

    auto operator<=>(const TimeSpan&) const = default;
    TimeSpan operator-(const TimeSpan& o) const { return {ticks - o.ticks}; }
    TimeSpan operator+(const TimeSpan& o) const { return {ticks + o.ticks}; }
};
