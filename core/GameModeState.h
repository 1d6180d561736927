// The kind of run the driving scene starts: a numbered mission or free play. The menu writes it
// when a run starts (GameMain::ActiveGameMode is this same value); the driving scene, the
// garbage items and the radar read it from here, below the folders that hold them.
#pragma once

#include "platform/engine/Reflection.h"

ENGINE_ENUM(GameMode, Mission = 0, Freeplay = 1);

class GameModeState {
public:
    /// Process-wide; Mission until the menu starts a free-play run.
    static inline GameMode Active = GameMode::Mission;
};
