// A drive started from the command line (`--mission N`, `--freeplay`, `--sweeper NAME`): checked
// against the catalogue before anything loads, then handed to the driving scene's controller,
// which writes it into the profile as the menu would have.
#pragma once

#include <array>
#include <string>

class GameData;

class DriveLaunch {
public:
    DriveLaunch() = delete;

    /// Object names of the six sweepers of the driving scene, in catalogue order.
    static constexpr std::array<const char*, 6> SweeperNames = {
        "Sweeper_Mini", "Sweeper_Compact", "Sweeper_City", "Sweeper_Vacuum", "Sweeper_Heavy", "Sweeper_Titan"};

    /// Catalogue slot of a sweeper name ("Sweeper_Mini" or "Mini", any case); -1 when unknown.
    static int SweeperIndex(const std::string& name);

    /// Checks a mission start (`mission` >= 1) or free play (`mission` == 0) with an optional
    /// sweeper against the catalogue; false with `error` naming the bad value and listing the valid
    /// ones. On success the request waits for the driving scene.
    static bool Request(int mission, const std::string& sweeper, std::string& error);
    /// True while a request waits.
    static bool Pending();
    /// Writes a waiting request into the profile (mode, mission, sweeper) and clears it; a locked
    /// mission or sweeper is allowed and logged. Does nothing without a request or a profile.
    static void ApplyPending(GameData* profile);
    static void Clear();
};
