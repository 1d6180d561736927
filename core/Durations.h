// Durations (mission times, best times, countdowns) as signed 64-bit counts of 100-ns ticks,
// and the duration text stored in the save file.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "platform/engine/TimeSpan.h"

namespace durations {

/// A mission that has never been finished has this best time.
inline constexpr TimeSpan NoBestTime = TimeSpan::MaxValue();
/// What a stored best time becomes when its text cannot be read.
inline constexpr TimeSpan MinValue{std::numeric_limits<int64_t>::min()};

/// "[-][d.]hh:mm:ss[.fffffff]": days only when not zero, the fraction (7 digits) only when not zero.
std::string ToText(TimeSpan value);

/// Reads a duration text. Accepts the written form and the short forms "d", "hh:mm",
/// "[d.]hh:mm:ss[.f…]" with 1 to 7 fraction digits, white space around it and a leading sign.
/// False (and `out` untouched) when the text is malformed or out of range.
bool FromText(std::string_view text, TimeSpan& out);

}  // namespace durations
