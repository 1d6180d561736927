// Icons of the mission list; a mission's MissionIconNr holds one of these values.
#pragma once

#include "platform/engine/Reflection.h"

ENGINE_ENUM(MISSION_ICON, NONE = -1, ACID = 0, OIL = 1, SAND = 2);
