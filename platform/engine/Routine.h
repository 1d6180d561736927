// Routines: C++20 coroutines owned by a component that wait seconds of game time or frames.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>

/// Awaitable: resume after this many seconds of game time.
struct WaitForSeconds {
    float seconds = 0.0f;
};
/// Awaitable: resume after this many seconds of unscaled time.
struct WaitForSecondsRealtime {
    float seconds = 0.0f;
};
/// Awaitable: resume on the next frame.
struct NextFrame {};
/// Awaitable: resume after the next physics step.
struct WaitForFixedUpdate {};

/// A routine's body: `Routine Run() { co_await WaitForSeconds{1.5f}; ... }`.
class Routine {
public:
    struct promise_type {
        enum class Wait : uint8_t { None, GameTime, RealTime, Frame, Fixed };
        Wait wait = Wait::None;
        double wakeTime = 0.0;
        int64_t wakeFrame = 0;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }

        struct Awaiter {
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        Awaiter await_transform(WaitForSeconds w);
        Awaiter await_transform(WaitForSecondsRealtime w);
        Awaiter await_transform(NextFrame);
        Awaiter await_transform(WaitForFixedUpdate);
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) { Destroy(); handle_ = o.handle_; o.handle_ = nullptr; }
        return *this;
    }
    ~Routine() { Destroy(); }

    std::coroutine_handle<promise_type> Release() { auto h = handle_; handle_ = nullptr; return h; }

private:
    explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
    void Destroy() { if (handle_) { handle_.destroy(); handle_ = nullptr; } }
    std::coroutine_handle<promise_type> handle_;
};

/// Identifies a running routine, for StopCoroutine.
struct RoutineHandle {
    uint64_t id = 0;
};
