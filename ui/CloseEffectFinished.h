// The close-finished notification of the pop-up window components: a callback without arguments
// run when a window's closing animation is over, and the handler list that holds them.
#pragma once

#include <functional>

#include "platform/gui/UIEvent.h"

using CloseEffectFinished = std::function<void()>;

/// Handlers are added and removed (by the token Add returns, or by owner) and run in the order
/// added; raising it without handlers does nothing.
using CloseEffectFinishedEvent = UIEvent<>;
