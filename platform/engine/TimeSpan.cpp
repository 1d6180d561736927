// Text form of durations.
#include "platform/engine/TimeSpan.h"

#include <cstdio>

// Converts between tick counts and text. ToString splits the unsigned magnitude into fields and
// leaves out zero days and a zero fraction, so 90061.5 seconds print as "1.01:01:01.5000000".
// Parse reads the same fields from left to right, with ReadDigits moving a shared position
// forward, and assigns the result only after every check has passed.
std::string TimeSpan::ToString() const {
    // Magnitude as unsigned so the minimum value prints too.
    bool negative = ticks < 0;
    // The minimum has no positive counterpart in int64_t, so one is added before negating and
    // again afterwards: -5 becomes 4, then 5.
    uint64_t t = negative ? static_cast<uint64_t>(-(ticks + 1)) + 1 : static_cast<uint64_t>(ticks);
    uint64_t fraction = t % TicksPerSecond;
    uint64_t totalSeconds = t / TicksPerSecond;
    uint64_t days = totalSeconds / 86400;
    unsigned hours = static_cast<unsigned>((totalSeconds / 3600) % 24);
    unsigned minutes = static_cast<unsigned>((totalSeconds / 60) % 60);
    unsigned seconds = static_cast<unsigned>(totalSeconds % 60);
    char buf[64];
    int n = 0;
    if (negative) buf[n++] = '-';
    if (days) n += std::snprintf(buf + n, sizeof buf - n, "%llu.", static_cast<unsigned long long>(days));
    n += std::snprintf(buf + n, sizeof buf - n, "%02u:%02u:%02u", hours, minutes, seconds);
    if (fraction) std::snprintf(buf + n, sizeof buf - n, ".%07llu", static_cast<unsigned long long>(fraction));
    return buf;
}

namespace {
// Reads 1 to `maxDigits` digits at `pos` into `value`; false when there is none, too many, or the
// value passes `limit`.
bool ReadDigits(std::string_view s, size_t& pos, uint64_t limit, uint64_t& value, size_t maxDigits) {
    size_t start = pos;
    value = 0;
    while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
        if (pos - start >= maxDigits) return false;
        const uint64_t digit = static_cast<uint64_t>(s[pos] - '0');
        // Tested before multiplying, so the value cannot wrap. With limit 23 and value 2, digit 3
        // passes because (23-3)/10 is 2, but digit 4 fails because (23-4)/10 is 1. The limit must
        // be at least 9 for the subtraction.
        if (value > (limit - digit) / 10) return false;
        value = value * 10 + digit;
        ++pos;
    }
    return pos > start;
}
}  // namespace

bool TimeSpan::Parse(std::string_view s, TimeSpan& out) {
    size_t pos = 0;
    const bool negative = !s.empty() && s[0] == '-';
    if (negative) ++pos;
    uint64_t days = 0, hours = 0, minutes = 0, seconds = 0, fraction = 0, first = 0;
    // Whether this number is days or hours shows only at the next character, so it is read with a
    // wide limit and checked afterwards.
    if (!ReadDigits(s, pos, UINT64_MAX / 2, first, 20)) return false;
    if (pos < s.size() && s[pos] == '.') {
        days = first;
        ++pos;
        if (!ReadDigits(s, pos, 23, hours, 2)) return false;
    } else {
        if (first > 23) return false;
        hours = first;
    }
    if (pos >= s.size() || s[pos++] != ':') return false;
    if (!ReadDigits(s, pos, 59, minutes, 2)) return false;
    if (pos >= s.size() || s[pos++] != ':') return false;
    if (!ReadDigits(s, pos, 59, seconds, 2)) return false;
    if (pos < s.size()) {
        if (s[pos++] != '.') return false;
        const size_t digitsStart = pos;
        if (!ReadDigits(s, pos, 9'999'999, fraction, 7)) return false;
        // Missing places count as zeros: ".5" reads as 5 and is multiplied six times to 5000000
        // ticks, half a second.
        for (size_t d = pos - digitsStart; d < 7; ++d) fraction *= 10;
        if (pos != s.size()) return false;
    }
    // The negative range holds one tick more than the positive one.
    const uint64_t limit = negative ? (uint64_t{1} << 63) : (uint64_t{1} << 63) - 1;
    constexpr uint64_t kTicksPerDay = 86400 * static_cast<uint64_t>(TicksPerSecond);
    // Dividing the limit first keeps the multiplication below from wrapping.
    if (days > limit / kTicksPerDay) return false;
    uint64_t ticks = days * kTicksPerDay;
    const uint64_t rest = ((hours * 60 + minutes) * 60 + seconds) * static_cast<uint64_t>(TicksPerSecond) + fraction;
    // The rest is less than one day, so the subtraction cannot go below zero.
    if (ticks > limit - rest) return false;
    ticks += rest;
    // The negation is done unsigned, so a magnitude of 2^63 maps onto the minimum value without
    // signed overflow.
    out.ticks = negative ? static_cast<int64_t>(0 - ticks) : static_cast<int64_t>(ticks);
    return true;
}
