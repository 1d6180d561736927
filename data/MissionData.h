// The ordered mission list of the catalogue (positions 0-based, MissionIndex 1-based) and the
// queries the menu and the driving scene ask of it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/MissionItem.h"

class MissionData {
public:
    /// The mission at 0-based `position`. Outside the list an error is logged and a detached
    /// placeholder is returned, so a wrong index never touches another mission.
    MissionItem& operator[](int position);
    const MissionItem& operator[](int position) const;
    /// Replaces the list entry at `position` (logged and ignored outside the list).
    void Set(int position, const MissionItem& item);

    int32_t MissionCount() const { return static_cast<int32_t>(items_.size()); }
    /// MissionIndex of the last unlocked mission whose minimum level is at most `sweeperLevel`; 0 if none.
    int32_t ActualUnlockedMissionIndex(int sweeperLevel) const;
    /// 0-based position of the first mission with this exact name, or -1.
    int32_t MissionIndexByName(const std::string& name) const;

    /// Fills the list from "raw/GameSettings"; false after a fatal data error (reported), with the
    /// missions read before it kept.
    bool LoadMissionSettings();

    /// Appends a mission as the loader does: numbered, unplayed, locked unless it is the first.
    void Append(MissionItem item);

    std::vector<MissionItem>& ItemsForBinding() { return items_; }

private:
    std::vector<MissionItem> items_;
};

// Seen by the automation runner and the scene loader as a list of records ("GameMissionData[2].IsLocked").
template <> const TypeInfo* TypeOf<MissionData>();
