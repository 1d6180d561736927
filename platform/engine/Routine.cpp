// How a routine's waits record their wake-up condition.
#include "platform/engine/Routine.h"

#include "platform/engine/Engine.h"

using Promise = Routine::promise_type;

// Turns each awaited value into a wait kind in the promise, plus an absolute wake time or frame
// number except for fixed updates.
Promise::Awaiter Promise::await_transform(WaitForSeconds w) {
    wait = Wait::GameTime;
    // A negative wait counts as zero: -2 at time 10 gives wakeTime 10.
    wakeTime = Engine::Get().time + (w.seconds > 0 ? w.seconds : 0);
    return {};
}
Promise::Awaiter Promise::await_transform(WaitForSecondsRealtime w) {
    wait = Wait::RealTime;
    wakeTime = Engine::Get().unscaledTime + (w.seconds > 0 ? w.seconds : 0);
    return {};
}
Promise::Awaiter Promise::await_transform(NextFrame) {
    wait = Wait::Frame;
    wakeFrame = Engine::Get().frameCount + 1;
    return {};
}
Promise::Awaiter Promise::await_transform(WaitForFixedUpdate) {
    wait = Wait::Fixed;
    return {};
}
