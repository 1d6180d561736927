// The menu scene's controller. Only the run mode lives here so far; the controller itself is
// built with the menu screens.
#pragma once

#include "core/GameModeState.h"

class GameMain {
public:
    using GameMode = ::GameMode;

    /// The kind of run the driving scene starts: written by the menu when a run starts. The
    /// value itself is kept in core/GameModeState.h so that lower folders can read it.
    static inline ::GameMode& ActiveGameMode = GameModeState::Active;
};
