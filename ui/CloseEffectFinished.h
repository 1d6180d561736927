// The close-finished notification of the pop-up window components: a callback without arguments
// run when a window's closing animation is over, and the handler list that holds them.
#pragma once

#include <functional>

#include "platform/gui/UIEvent.h"
#include "platform/gui/UITweener.h"

using CloseEffectFinished = std::function<void()>;

/// Handlers are added and removed (by the token Add returns, or by owner) and run in the order
/// added; raising it without handlers does nothing.
using CloseEffectFinishedEvent = UIEvent<>;

/// Closes a pop-up: replays its close tween from the start (the tween's finished binding reports
/// the end), or reports the end at once when it has none. A close already under way is left alone.
inline void PlayCloseEffect(UITweener* close, CloseEffectFinishedEvent& finished) {
    if (close && close->isPlaying()) return;
    if (close) {
        close->ResetToBeginning();
        close->PlayForward();
        return;
    }
    finished.Invoke();
}
