// One kind of garbage: cargo space and reward of one item, and the sweeper level that may clean it
// in free play. A value record.
#pragma once

#include <cstdint>

#include "data/GarbageType.h"

class GarbageItem {
    RECORD_CLASS(GarbageItem);

    GARBAGE_TYPE GarbageType = GARBAGE_TYPE::UNKNOWN;
    int32_t CargoSpace = 0;        // cargo units one item takes
    int32_t RewardCoin = 0;        // coins for cleaning one item
    int32_t minSweeperLevel = 0;   // lowest SweeperLevel that can clean this kind in free play

    bool operator==(const GarbageItem&) const = default;
};
