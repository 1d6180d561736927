// Text form of durations.
#include "platform/engine/TimeSpan.h"

#include <cstdio>
#include <cstdlib>

// Converts a tick count to text and back. ToString splits the magnitude into days, hours, minutes,
// seconds and leftover ticks, and leaves out days and fraction when they are zero; 90061.5 s
// prints as "1.01:01:01.5000000". Parse reads the same fields from left to right and sets its
// result only after all checks pass.
std::string TimeSpan::ToString() const {
    // Magnitude as unsigned so the minimum value prints too.
    bool negative = ticks < 0;
    // The minimum value has no positive int64_t counterpart, so 1 is added before negating and
    // again after the cast to unsigned.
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

bool TimeSpan::Parse(const std::string& text, TimeSpan& out) {
    const char* p = text.c_str();
    bool negative = false;
    if (*p == '-') { negative = true; ++p; }
    long long days = 0, h = 0, m = 0, s = 0;
    char* end = nullptr;
    long long first = std::strtoll(p, &end, 10);
    if (end == p) return false;
    // The first number is days if a '.' follows, otherwise hours: "1.02:03:04" gives days 1, h 2.
    if (*end == '.') { days = first; p = end + 1; h = std::strtoll(p, &end, 10); if (end == p) return false; }
    else h = first;
    if (*end != ':') return false;
    p = end + 1;
    m = std::strtoll(p, &end, 10);
    if (end == p || *end != ':') return false;
    p = end + 1;
    s = std::strtoll(p, &end, 10);
    if (end == p) return false;
    long long fraction = 0;
    if (*end == '.') {
        p = end + 1;
        int digits = 0;
        while (*p >= '0' && *p <= '9' && digits < 7) { fraction = fraction * 10 + (*p - '0'); ++p; ++digits; }
        if (digits == 0) return false;
        // Pads to seven digits so the fraction counts ticks: ".5" becomes 5,000,000.
        while (digits < 7) { fraction *= 10; ++digits; }
        end = const_cast<char*>(p);
    }
    // An eighth fraction digit is left over here and fails the parse.
    if (*end != '\0' || h > 23 || m > 59 || s > 59) return false;
    int64_t t = ((days * 86400 + h * 3600 + m * 60 + s) * TicksPerSecond) + fraction;
    out.ticks = negative ? -t : t;
    return true;
}
