// Time queries over the engine's clock, and the real wall clock.
#include "platform/engine/Time.h"

#include <chrono>
#include <ctime>

#include "platform/engine/Engine.h"

// Passes time queries and changes to fields of the one Engine, so no clock state lives here. The
// wall clock function is apart from that: it reads the system clock and does not consult Engine.
float Time::deltaTime() { return Engine::Get().deltaTime; }
float Time::unscaledDeltaTime() { return Engine::Get().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return Engine::Get().fixedDeltaTime; }
// Zero and negative steps are ignored, keeping the old length.
void Time::SetFixedDeltaTime(float seconds) { if (seconds > 0) Engine::Get().fixedDeltaTime = seconds; }
// Inside a fixed step this follows the physics clock, not the frame clock.
double Time::time() { Engine& e = Engine::Get(); return e.inFixedStep ? e.fixedTime : e.time; }
double Time::unscaledTime() { return Engine::Get().unscaledTime; }
float Time::timeScale() { return Engine::Get().timeScale; }
void Time::SetTimeScale(float scale) { Engine::Get().timeScale = scale < 0 ? 0 : scale; }
int64_t Time::frameCount() { return Engine::Get().frameCount; }
bool Time::inFixedTimeStep() { return Engine::Get().inFixedStep; }
int64_t Time::NowTicks() { return Engine::Get().NowTicks(); }

/// Local wall-clock time in 100-ns ticks since 0001-01-01.
int64_t PlatformWallClockTicks() {
    constexpr int64_t kUnixEpochTicks = 621355968000000000LL;
    auto now = std::chrono::system_clock::now();
    int64_t unixTicks = std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count() / 100;
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    // tm_gmtoff is in seconds east of UTC: at UTC+2, 7200 s adds 72,000,000,000 ticks.
    return kUnixEpochTicks + unixTicks + static_cast<int64_t>(local.tm_gmtoff) * 10'000'000LL;
}
