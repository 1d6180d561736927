// Every screen and modal panel of both scenes; the moves between them are GameNavigation's.
#pragma once

#include "platform/engine/Reflection.h"

// The numbers 0, 4 and 14 are not used.
ENGINE_ENUM(GAME_STATE,
            NONE = -1,
            MAIN_MENU = 1,
            CREDITS = 2,
            OPTIONS = 3,
            INGAME = 5,
            PAUSE = 6,
            GARAGE = 7,
            MISSION = 8,
            INGAME_OPTIONS = 9,
            INGAME_REFILL_CARGOS = 10,
            INGAME_MISSION_ACCOMPLISH = 11,
            INGAME_FUEL_REFILL = 12,
            ACHIEVEMENTS = 13,
            INGAME_MESSAGE_PANEL = 15,
            UPGRADE = 16);
