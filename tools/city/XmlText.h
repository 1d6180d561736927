// Small helpers for writing the city's XML files: short numbers, vectors, colours, a stable hash.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include <glm/glm.hpp>

namespace city {

/// A number with at most two decimals and no trailing zeros ("12.5", "-3", "0.15").
inline std::string F(float v) {
    char buf[32];
    float r = std::round(v * 100.0f) / 100.0f;
    if (r == 0.0f) r = 0.0f;   // no "-0"
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(r));
    std::string s = buf;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}
inline std::string V(const glm::vec3& v) { return F(v.x) + " " + F(v.y) + " " + F(v.z); }

/// Deterministic hash of a few integers, 0..1: the same layout always builds the same city.
inline float Hash01(int a, int b, int salt = 0) {
    uint32_t h = 2166136261u;
    for (int v : {a, b, salt}) {
        h ^= static_cast<uint32_t>(v) * 0x9E3779B1u;
        h *= 16777619u;
        h ^= h >> 15;
    }
    return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0x1000000u);
}

}  // namespace city
