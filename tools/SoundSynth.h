// Small building blocks of the sound tools: a fixed-seed noise source, a one-pole filter, clip
// shaping (loops without a seam, normalising, envelopes) and a mono 16-bit WAV writer.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace synth {


inline constexpr int kRate = 22050;
inline constexpr double kPi = 3.14159265358979323846;

// Xorshift generator whose sequence depends only on the seed, so equal seeds give equal clips. The
// seed must not be 0: the shifts would keep it at 0 and Next() would return -1 forever.
struct Noise {
    uint32_t s;
    double Next() {  // -1..1
        s ^= s << 13; s ^= s >> 17; s ^= s << 5;
        return static_cast<double>(s) / 2147483647.5 - 1.0;
    }
};

// One-pole low-pass filter.
struct LowPass {
    double a, y = 0;
    // The share of the gap to the input closed per sample: a cutoff of 180 Hz gives about 0.05.
    LowPass(double cutoff) : a(1.0 - std::exp(-2.0 * kPi * cutoff / kRate)) {}
    double operator()(double x) { y += a * (x - y); return y; }
};

using Samples = std::vector<double>;

// Calls f once per sample in time order, which lets f carry state such as a LowPass or Noise
// between calls.
inline Samples Make(double seconds, const std::function<double(double t, int i)>& f) {
    Samples s(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < s.size(); ++i) s[i] = f(static_cast<double>(i) / kRate, static_cast<int>(i));
    return s;
}

// Blends the last `fade` seconds into the start, so a looping clip has no seam.
inline void MakeLoop(Samples& s, double fade) {
    size_t n = static_cast<size_t>(fade * kRate);
    // Too short for separate head and tail: the clip keeps its length and stays unblended.
    if (n * 2 >= s.size()) return;
    size_t len = s.size() - n;
    for (size_t i = 0; i < n; ++i) {
        double w = static_cast<double>(i) / static_cast<double>(n);
        // At i = 0 this is purely s[len], the sample that followed the new last one, so the wrap
        // continues the wave. A 6 s clip with a 0.4 s fade becomes 5.6 s.
        s[i] = s[i] * w + s[len + i] * (1.0 - w);
    }
    s.resize(len);
}

inline void Normalise(Samples& s, double peak) {
    // The tiny floor avoids dividing by zero on a silent clip.
    double m = 1e-9;
    for (double v : s) m = std::max(m, std::abs(v));
    for (double& v : s) v *= peak / m;
}

inline bool WriteWav(const std::string& path, const Samples& s) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    auto u32 = [&](uint32_t v) { uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; std::fwrite(b, 1, 4, f); };
    auto u16 = [&](uint16_t v) { uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)}; std::fwrite(b, 1, 2, f); };
    uint32_t dataBytes = static_cast<uint32_t>(s.size() * 2);
    // 36 is the header after this size field: 4 for WAVE, 24 for the fmt chunk, 8 for the data
    // chunk's head.
    std::fwrite("RIFF", 1, 4, f); u32(36 + dataBytes); std::fwrite("WAVE", 1, 4, f);
    std::fwrite("fmt ", 1, 4, f); u32(16); u16(1); u16(1); u32(kRate); u32(kRate * 2); u16(2); u16(16);
    std::fwrite("data", 1, 4, f); u32(dataBytes);
    // Clamping comes first because a value beyond full scale would wrap around in the 16-bit cast.
    for (double v : s) u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0))));
    bool ok = std::fclose(f) == 0;
    return ok;
}

inline double Env(double t, double attack, double decay) {
    // Linear rise, then a fall to about 0.37 every `decay` seconds; an attack of 0 skips the
    // division.
    return (t < attack ? t / attack : 1.0) * std::exp(-(t > attack ? t - attack : 0.0) / decay);
}

}  // namespace synth
