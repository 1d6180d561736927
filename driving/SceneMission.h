// Places a drive's content in the scene: a mission's garbage, markers and decals, or the free-play
// piles with the names of the free-play points.
#pragma once

#include <string>

class FreeplayManager;
class GameObject;

class SceneMission {
public:
    SceneMission() = delete;

    /// "Prefabs/Missions/Mission_007" for mission 7 (at least three digits).
    static std::string MissionPath(int index);
    static constexpr const char* FreeplayPath = "Prefabs/Missions/Freeplay";

    /// Places a copy of the mission's template (named after it); null with `error` set when the
    /// template is missing or broken.
    static GameObject* LoadMission(int index, std::string& error);
    /// Places the free-play content and returns its FreeplayManager; null with `error` set when the
    /// template is missing, broken or has no FreeplayManager.
    static FreeplayManager* LoadFreePlay(std::string& error);

private:
    static GameObject* Place(const std::string& path, std::string& error);
};
