// The player profile: options, coins, one-time message flags, the catalogue with the player's
// progress in it, the current selections and the run state of the sweeper being driven. One
// instance per run of the game, created with the menu scene and kept across scene loads; it is
// the only owner of the save file "Vardello.dat".
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/Durations.h"
#include "data/GarbageData.h"
#include "data/MissionData.h"
#include "data/SweeperSettings.h"
#include "data/InGameSweeper.h"
#include "platform/engine/Component.h"

class GameData : public Component {
    COMPONENT_CLASS(GameData);

    /// SelectedMissionIndex while free play runs.
    static constexpr int32_t freeplayMissionIndex = 200;
    static constexpr const char* GAME_DATA_FILE = "Vardello.dat";
    static constexpr const char* GAME_FILE_VERSION = "SC20";

    bool bUseTiltSteering = false;     // steer by tilting instead of the on-screen buttons
    bool bUseHQTerrain = true;         // high graphics quality
    float SoundFxValue = 0.5f;         // 0 to 1
    float MusicValue = 0.5f;           // 0 to 1
    float TiltSensitivity = 0.5f;      // 0 to 1
    SweeperSettings GameSweeperSettings;
    MissionData GameMissionData;
    int32_t PlayerCoins = 0;
    int32_t BoughtCoins = 0;           // stored and loaded only
    int32_t BoughtCoinsCount = 0;      // stored and loaded only
    bool IsIngameMessageDisplayed = false;          // a message or fuel-refill window is open (not saved)
    bool IsTutorialDisplayed = false;               // driving tutorial shown once
    bool IsCleanTutorialMessageDisplayed = false;   // cleaning tutorial shown once
    bool IsCargoFullDisplayed = false;              // since the last refill window (not saved)
    bool IsWaterEmptyDisplayed = false;             // since the last refill window (not saved)
    GarbageData GameGarbageData;
    int32_t SelectedSweeperIndex = 0;  // catalogue slot chosen in the garage (not saved)
    int32_t SelectedMissionIndex = 0;  // 1-based MissionIndex being played, or freeplayMissionIndex (not saved)
    /// The run state of the current drive; null until the first drive is set up.
    std::shared_ptr<InGameSweeper> curSweeperIngameData;

    /// A copy of the selected sweeper's record.
    SweeperData SelectedSweeperData() const { return GameSweeperSettings[SelectedSweeperIndex]; }
    /// Fuel refill price of the sweeper being driven (0 when no drive is set up).
    int32_t FuelRefillPrice() const;

    /// Default options and coins, then the catalogue from "raw/GameSettings".
    void InitGameData();
    /// Reads the save file into the profile; writes the defaults when there is none. Errors are
    /// logged ("Load Error: ...") and whatever was read before them stays.
    void LoadGameData();
    /// Writes the whole profile. The file is replaced atomically: a failed save logs
    /// "Load Error: ..." and leaves the previous file as it was.
    void SaveGameData();
    /// While held, SaveGameData writes nothing (a demo drive must not leave its coins behind).
    static void HoldSaves(bool hold) { savesHeld_ = hold; }
    static bool savesHeld() { return savesHeld_; }
    /// Records a mission result for SelectedMissionIndex: best time, and completion when `IsCompletted`.
    void UpdateActualMissionData(TimeSpan curMissionTime, bool IsCompletted);
    /// Unlocks the mission after the one numbered `curMissionIndex`, when there is one.
    void UnlockNextMission(int32_t curMissionIndex);

    /// Full path of the save file in the data directory.
    static std::string SaveFilePath();
    /// The save file's bytes for the profile as it is now.
    std::string SerializeProfile() const;
    /// Reads save-file bytes into the profile; false with `error` set when they end early or are malformed.
    bool ApplySaveFile(std::string_view bytes, std::string& error);
    /// False when the catalogue failed to load; such a profile is never saved.
    bool catalogueLoaded() const { return catalogueLoaded_; }
    /// Why this run never saves ("" when it does): the save file exists but cannot be read, so
    /// writing the defaults would replace the player's progress.
    const std::string& saveBlockedReason() const { return saveBlocked_; }
    /// Damaged save files are kept beside the save file under "<file>.damaged-<time>"; this many
    /// of the newest stay.
    static constexpr int kDamagedCopiesKept = 5;

    void Awake() override;
    /// Going to the background saves the profile: a phone may end the game there unasked.
    void OnApplicationPause(bool paused) override;

private:
    /// Keeps the bytes of a damaged save file beside it; the oldest copies beyond the last five go.
    void KeepDamagedCopy(const std::string& path, const std::string& bytes);
    /// Tells the player on screen (once a run for each kind of notice).
    void NotifyPlayer(const char* key, std::string_view detail, bool& shown);

    bool catalogueLoaded_ = false;
    std::string saveBlocked_;
    bool unreadableShown_ = false;
    bool saveFailureShown_ = false;
    static inline Ref<GameData> instance_;
    static inline bool savesHeld_ = false;
};
