// Float-to-integer conversions of the game: nearest with halves to even, otherwise toward zero.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace rounding {

/// Clamps a whole-number double into int32 (NaN gives 0), so a wild value never is undefined behaviour.
inline int32_t SaturateToInt32(double whole) {
    if (std::isnan(whole)) return 0;
    if (whole >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (whole <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(whole);
}

}  // namespace rounding

/// Nearest integer; an exact half goes to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
inline int32_t RoundToEven(double value) {
    double lower = std::floor(value);
    double diff = value - lower;
    double result = lower;
    if (diff > 0.5) result = lower + 1.0;
    else if (diff == 0.5 && std::fmod(lower, 2.0) != 0.0) result = lower + 1.0;
    return rounding::SaturateToInt32(result);
}

/// Drops the fraction (4.5 -> 4, -4.5 -> -4).
inline int32_t TruncToInt(double value) { return rounding::SaturateToInt32(std::trunc(value)); }
