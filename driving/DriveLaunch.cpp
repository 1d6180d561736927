/*
 * Keeps one start request between the command line and the driving scene. Request checks the
 * values against the mission catalogue and the sweeper names, stores them in gRequest and sets the
 * run mode. ApplyPending later takes the request out, writes it into the profile and moves the
 * navigation state to INGAME. There is a single slot, so a second successful Request replaces the
 * first, while a failed one leaves the earlier request and the mode as they were.
 */
#include "driving/DriveLaunch.h"

#include <algorithm>
#include <cctype>

#include "data/GameData.h"
#include "data/MissionData.h"
#include "data/SweeperSettings.h"
#include "frontend/GameMain.h"
#include "frontend/GameNavigation.h"
#include "platform/engine/Log.h"

namespace {
struct LaunchRequest {
    bool pending = false;
    int mission = 0;      // 0: free play
    int sweeper = -1;     // -1: keep the profile's selection
};
LaunchRequest gRequest;

std::string Lower(std::string s) {
    // The cast through unsigned char matters: std::tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}
}  // namespace

int DriveLaunch::SweeperIndex(const std::string& name) {
    const std::string wanted = Lower(name);
    for (size_t i = 0; i < SweeperNames.size(); ++i) {
        const std::string full = Lower(SweeperNames[i]);
        // Both sides are in lower case, so "MINI" becomes "mini" and matches slot 0 through
        // "sweeper_mini".
        if (wanted == full || "sweeper_" + wanted == full) return static_cast<int>(i);
    }
    return -1;
}

bool DriveLaunch::Request(int mission, const std::string& sweeper, std::string& error) {
    MissionData missions;
    if (!missions.LoadMissionSettings()) {
        error = "the mission catalogue (raw/GameSettings) could not be read";
        return false;
    }
    if (mission < 0 || mission > missions.MissionCount()) {
        error = "unknown mission " + std::to_string(mission) + "; the missions are 1 to " +
                std::to_string(missions.MissionCount());
        return false;
    }
    // Stays -1 when no sweeper was named, which ApplyPending reads as keeping the profile's
    // selection.
    int index = -1;
    if (!sweeper.empty()) {
        index = SweeperIndex(sweeper);
        if (index < 0) {
            error = "unknown sweeper '" + sweeper + "'; the sweepers are";
            for (const char* n : SweeperNames) error += std::string(" ") + n;
            return false;
        }
    }
    gRequest = {true, mission, index};
    // The run mode is process-wide: set now, so that everything created with the scene sees it.
    GameMain::ActiveGameMode = mission == 0 ? GameMain::GameMode::Freeplay : GameMain::GameMode::Mission;
    return true;
}

bool DriveLaunch::Pending() { return gRequest.pending; }

void DriveLaunch::Clear() { gRequest = {}; }

void DriveLaunch::ApplyPending(GameData* profile) {
    if (!gRequest.pending || !profile) return;
    const LaunchRequest r = gRequest;
    // Emptied once it is copied, so a later load of the driving scene does not apply it again.
    gRequest = {};
    if (r.sweeper >= 0) profile->SelectedSweeperIndex = r.sweeper;
    const SweeperData sweeper = profile->GameSweeperSettings[profile->SelectedSweeperIndex];
    if (sweeper.IsLocked)
        Log::Info(std::string("Test start with the locked sweeper ") + SweeperNames[profile->SelectedSweeperIndex]);
    if (r.mission == 0) {
        GameMain::ActiveGameMode = GameMain::GameMode::Freeplay;
        profile->SelectedMissionIndex = GameData::freeplayMissionIndex;
    } else {
        GameMain::ActiveGameMode = GameMain::GameMode::Mission;
        profile->SelectedMissionIndex = r.mission;
        // Missions count from 1 and the catalogue from 0: mission 3 is read from slot 2. The range
        // test comes first to keep the index valid.
        if (r.mission <= profile->GameMissionData.MissionCount() && profile->GameMissionData[r.mission - 1].IsLocked)
            Log::Info("Test start of the locked mission " + std::to_string(r.mission));
    }
    GameNavigation::SetCurrentState(GAME_STATE::INGAME);
}
