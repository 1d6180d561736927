// Smoothing and angle helpers shared by the cameras, the brushes and the garage carousel.
#pragma once

#include <glm/glm.hpp>

namespace Smoothing {

/// One critically damped smoothing step from `current` toward `target`, with no speed limit.
/// `velocity` is the caller's state (units per second), read and updated; `smoothTime` is roughly
/// the time to reach the target (seconds, at least 0.0001); `dt` is the frame time in seconds.
/// Never overshoots: a result past the target lands on it with the velocity zeroed.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt);

/// The same step for angles in degrees: moves along the shortest way round to `target`.
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float dt);

/// Shortest signed difference from `current` to `target` in degrees, in (-180, 180].
float DeltaAngle(float current, float target);

/// a + (b - a) * t with t clamped to [0, 1].
float Lerp(float a, float b, float t);
glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t);

/// Unsigned angle between two vectors in degrees, 0..180; 0 when either is (nearly) zero length.
float Angle(const glm::vec3& from, const glm::vec3& to);

/// +1 for zero and positive numbers, -1 for negative ones.
inline float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

}  // namespace Smoothing
