// The three capacity upgrades a sweeper can buy in the garage.
#pragma once

#include "platform/engine/Reflection.h"

ENGINE_ENUM(UPGRADE_TYPE, FUEL = 0, TRASH = 1, WATER = 2, UNKNOWN = 3);
