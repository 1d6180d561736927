// Duration text of the save file.
#include "core/Durations.h"

#include <cstdio>

namespace durations {

namespace {

// Unsigned, so that the tick arithmetic in FromText stays unsigned throughout.
constexpr uint64_t kTicksPerSecond = static_cast<uint64_t>(TimeSpan::TicksPerSecond);

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads up to `maxDigits` digits; false when there is none or the value passes `limit`.
bool ReadNumber(std::string_view s, size_t& pos, uint64_t limit, uint64_t& value, size_t maxDigits = 20) {
    size_t start = pos;
    value = 0;
    while (pos < s.size() && IsDigit(s[pos])) {
        // One digit too many is a failure, not a stopping point: "012" is refused where two digits
        // are allowed.
        if (pos - start >= maxDigits) return false;
        uint64_t digit = static_cast<uint64_t>(s[pos] - '0');
        // Tested before multiplying, so the value cannot wrap. With limit 23 and value 2, digit 3
        // passes (20 / 10 = 2) and digit 4 fails (19 / 10 = 1). The limit must be at least 9, or
        // the subtraction wraps.
        if (value > (limit - digit) / 10) return false;
        value = value * 10 + digit;
        ++pos;
    }
    return pos > start;
}

}  // namespace

std::string ToText(TimeSpan value) { return value.ToString(); }

bool FromText(std::string_view s, TimeSpan& out) {
    size_t pos = 0;
    while (pos < s.size() && IsSpace(s[pos])) ++pos;
    size_t end = s.size();
    while (end > pos && IsSpace(s[end - 1])) --end;
    // Only the tail is cut, so `pos` still points at the first character after the leading white
    // space.
    s = s.substr(0, end);

    bool negative = false;
    if (pos < s.size() && s[pos] == '-') { negative = true; ++pos; }

    // What follows decides its meaning: the end or '.' makes it days, ':' makes it hours.
    uint64_t first = 0;
    if (!ReadNumber(s, pos, UINT64_MAX / 2, first)) return false;
    uint64_t days = 0, hours = 0, minutes = 0, seconds = 0, fraction = 0;
    if (pos == s.size()) {
        days = first;  // a bare number is a count of days
    } else {
        if (s[pos] == '.') {
            days = first;
            ++pos;
            if (!ReadNumber(s, pos, 23, hours, 2)) return false;
        } else {
            if (first > 23) return false;
            hours = first;
        }
        if (pos >= s.size() || s[pos] != ':') return false;
        ++pos;
        if (!ReadNumber(s, pos, 59, minutes, 2)) return false;
        if (pos < s.size()) {
            if (s[pos] != ':') return false;
            ++pos;
            if (!ReadNumber(s, pos, 59, seconds, 2)) return false;
            if (pos < s.size()) {
                if (s[pos] != '.') return false;
                ++pos;
                size_t digitsStart = pos;
                if (!ReadNumber(s, pos, 9'999'999, fraction, 7)) return false;
                // Scales to 7 digits: ".5" reads 5 and becomes 5,000,000 ticks, half a second.
                for (size_t d = pos - digitsStart; d < 7; ++d) fraction *= 10;
                if (pos != s.size()) return false;
            }
        }
    }

    // Total ticks, with room for the one extra tick of the negative range.
    const uint64_t limit = negative ? (uint64_t{1} << 63) : (uint64_t{1} << 63) - 1;
    constexpr uint64_t kTicksPerDay = 86400 * kTicksPerSecond;
    if (days > limit / kTicksPerDay) return false;
    uint64_t ticks = days * kTicksPerDay;
    uint64_t rest = ((hours * 60 + minutes) * 60 + seconds) * kTicksPerSecond + fraction;
    // `rest` is less than one day, so the subtraction cannot wrap.
    if (ticks > limit - rest) return false;
    ticks += rest;
    // Negating while unsigned also reaches the minimum, whose magnitude 2^63 has no positive
    // int64_t.
    out.ticks = negative ? static_cast<int64_t>(0 - ticks) : static_cast<int64_t>(ticks);
    return true;
}

}  // namespace durations
