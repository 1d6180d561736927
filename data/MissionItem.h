// One mission of the catalogue with the player's progress in it. The list holds one instance per
// mission; callers change its fields in place.
#pragma once

#include <cstdint>
#include <string>

#include "core/Durations.h"
#include "platform/engine/Reflection.h"

class MissionItem {
    RECORD_CLASS(MissionItem);

    int32_t MissionIndex = 0;           // 1-based mission number; selects the mission's scene content
    std::string MissionObjName;         // identifier: key in the save file, prefix of analytics events
    int32_t MinSweeperLevel = 0;        // lowest SweeperLevel that may play it
    int32_t MissionIconNr = 0;          // a MISSION_ICON value
    std::string StartPosition;          // scene object where the sweeper starts
    int32_t AccomplishCoin = 0;         // coins for finishing it
    bool IsCompletted = false;
    TimeSpan BestMissionTime = durations::NoBestTime;  // shortest finishing time; max = none yet
    int32_t ComplettedMissionCount = 0;
    bool IsLocked = false;             // true while the mission cannot be selected
    std::string RefillWaterPoint;       // scene object used as the water point
    std::string EmptyTrashPoint;        // scene object used as the trash point
};
