// The menu scene's controller. Only the run mode lives here so far; the controller itself is
// built with the menu screens.
#pragma once

#include "platform/engine/Reflection.h"

class GameMain {
public:
    ENGINE_NESTED_ENUM(GameMode, Mission = 0, Freeplay = 1);

    /// The kind of run the driving scene starts: written by the menu when a run starts.
    static inline GameMode ActiveGameMode = GameMode::Mission;
};
