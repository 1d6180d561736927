// Game time, frame time, the fixed physics step and the wall clock (virtual in headless runs).
#pragma once

#include <cstdint>

class Time {
public:
    /// Scaled seconds of the current frame (the fixed step inside FixedUpdate).
    static float deltaTime();
    /// Unscaled seconds of the current frame.
    static float unscaledDeltaTime();
    /// Physics step length in seconds; 0.02.
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    /// Scaled seconds since start (at the current fixed step inside FixedUpdate).
    static double time();
    /// Unscaled seconds since start.
    static double unscaledTime();
    static double realtimeSinceStartup() { return unscaledTime(); }
    static float timeScale();
    static void SetTimeScale(float scale);
    /// Frames completed since start.
    static int64_t frameCount();
    /// True while FixedUpdate and the physics step run.
    static bool inFixedTimeStep();
    /// Wall clock in 100-ns ticks since 0001-01-01 (local time); virtual when headless.
    static int64_t NowTicks();
};
