/*
 * Computes easing steps and angles without state of its own: the caller keeps the velocity and
 * passes the same variable each frame, and SmoothDampAngle uses DeltaAngle to turn an angle into a
 * plain distance for SmoothDamp.
 */
#include "core/Smoothing.h"

#include <algorithm>
#include <cmath>

namespace Smoothing {

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float k = (velocity + omega * change) * dt;
    velocity = (velocity - omega * k) * e;
    float result = target + (change + k) * e;
    // Landing past the target means the step overshot: stop on it.
    if ((target - current > 0.0f) == (result > target)) {
        result = target;
        velocity = 0.0f;
    }
    return result;
}

float DeltaAngle(float current, float target) {
    // From 350 to 10: -340, then 20. From 10 to 350: 340, then -20.
    float d = std::fmod(target - current, 360.0f);
    if (d < 0.0f) d += 360.0f;
    if (d > 180.0f) d -= 360.0f;
    return d;
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float dt) {
    // The result is not wrapped: from 350 to 10 it heads for 370.
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, velocity, smoothTime, dt);
}

float Lerp(float a, float b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return a + (b - a) * t;
}

glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return a + (b - a) * t;
}

float Angle(const glm::vec3& from, const glm::vec3& to) {
    const float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the quotient just past 1, where acos gives NaN.
    const float c = std::clamp(glm::dot(from, to) / denom, -1.0f, 1.0f);
    return glm::degrees(std::acos(c));
}

}  // namespace Smoothing
