// Kinds of garbage; a garbage item in a scene names its kind, the catalogue gives its cargo space
// and reward.
#pragma once

#include "platform/engine/Reflection.h"

// There is no value 0.
ENGINE_ENUM(GARBAGE_TYPE, UNKNOWN = -1, SMALL = 1, MEDIUM = 2, LARGE = 3, HEAVY = 4);
