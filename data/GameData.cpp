/*
 * Keeps the one player profile that outlives scene changes, and moves it between memory and the
 * save file. Awake picks the surviving instance, InitGameData fills it from defaults and the
 * catalogue, and LoadGameData then lays the saved progress over that. ApplySaveFile and
 * SerializeProfile are two halves of one binary layout and must read and write the same values in
 * the same order. Two states hold back a save with an error: a catalogue that did not load, and
 * saveBlocked_, set when an existing save file could not be read.
 */
#include "data/GameData.h"

#include <algorithm>
#include <cstdint>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

#include "core/Format.h"

#include "data/SaveFileReader.h"
#include "data/SaveFileWriter.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/FileReader.h"
#include "platform/engine/FileWriter.h"
#include "platform/engine/StoredSettings.h"
#include "platform/gui/Localization.h"
#include "platform/gui/UINotice.h"

REGISTER_COMPONENT(GameData);

// Binding a field does not make it part of the save file: IsCargoFullDisplayed is bound here but
// never written, since the file holds only what SerializeProfile puts there.
void GameData::Bind(ClassBinder<GameData>& b) {
    b.Inherit<Component>();
    b.Field("bUseTiltSteering", &GameData::bUseTiltSteering);
    b.Field("bUseHQTerrain", &GameData::bUseHQTerrain);
    b.Field("SoundFxValue", &GameData::SoundFxValue);
    b.Field("MusicValue", &GameData::MusicValue);
    b.Field("TiltSensitivity", &GameData::TiltSensitivity);
    b.Field("GameSweeperSettings", &GameData::GameSweeperSettings);
    b.Field("GameMissionData", &GameData::GameMissionData);
    b.Field("PlayerCoins", &GameData::PlayerCoins);
    b.Field("BoughtCoins", &GameData::BoughtCoins);
    b.Field("BoughtCoinsCount", &GameData::BoughtCoinsCount);
    b.Field("IsIngameMessageDisplayed", &GameData::IsIngameMessageDisplayed);
    b.Field("IsTutorialDisplayed", &GameData::IsTutorialDisplayed);
    b.Field("IsCleanTutorialMessageDisplayed", &GameData::IsCleanTutorialMessageDisplayed);
    b.Field("IsCargoFullDisplayed", &GameData::IsCargoFullDisplayed);
    b.Field("IsWaterEmptyDisplayed", &GameData::IsWaterEmptyDisplayed);
    b.Field("GameGarbageData", &GameData::GameGarbageData);
    b.Field("SelectedSweeperIndex", &GameData::SelectedSweeperIndex);
    b.Field("SelectedMissionIndex", &GameData::SelectedMissionIndex);
    b.Field("curSweeperIngameData", &GameData::curSweeperIngameData);
    b.Property("SelectedSweeperData", &GameData::SelectedSweeperData);
    b.Property("FuelRefillPrice", &GameData::FuelRefillPrice);
    b.Message("InitGameData", &GameData::InitGameData);
    b.Message("LoadGameData", &GameData::LoadGameData);
    b.Message("SaveGameData", &GameData::SaveGameData);
    b.Message("UnlockNextMission", &GameData::UnlockNextMission);
}

void GameData::Awake() {
    GameData* existing = instance_.Get();
    // This destroys the object that owns the running method, so no member may be touched
    // afterwards and the return has to follow directly.
    if (existing && existing != this) {
        // The profile of the first scene stays in force; a later copy removes itself at once.
        DestroyImmediate(gameObject());
        return;
    }
    // A repeated Awake on the surviving instance must not run InitGameData again, which would put
    // the player's progress back to the defaults.
    if (existing == this) return;
    instance_ = this;
    DontDestroyOnLoad(gameObject());
    InitGameData();
    // With a broken catalogue the game stops; reading or first-writing the save file then could
    // only spoil it.
    if (catalogueLoaded_) LoadGameData();
}

// Only the surviving instance saves, so a duplicate profile cannot overwrite the file with its own
// values.
void GameData::OnApplicationPause(bool paused) {
    if (paused && instance_.Get() == this && catalogueLoaded_) SaveGameData();
}

// Gives 0 while no sweeper is in play, so callers need no null check of their own.
int32_t GameData::FuelRefillPrice() const {
    return curSweeperIngameData ? curSweeperIngameData->curSweeperData().FuelRefillPrice : 0;
}

// Resets the whole profile, not just the parts that are empty. The flags for the in-game message,
// the full cargo and the empty water tank are not stored in the file, so they begin as false in
// each run.
void GameData::InitGameData() {
    PlayerCoins = 0;
    BoughtCoins = 0;
    BoughtCoinsCount = 0;
    IsIngameMessageDisplayed = false;
    IsTutorialDisplayed = false;
    IsCleanTutorialMessageDisplayed = false;
    IsCargoFullDisplayed = false;
    IsWaterEmptyDisplayed = false;
    bUseTiltSteering = false;
    bUseHQTerrain = true;
    TiltSensitivity = 0.5f;
    SoundFxValue = 0.5f;
    MusicValue = 0.5f;

    // Fresh objects drop everything from an earlier call before the tables are read again.
    GameSweeperSettings = SweeperSettings{};
    GameMissionData = MissionData{};
    GameGarbageData = GarbageData{};
    // The chain stops at the first table that fails, leaving the later ones unread. The single
    // flag therefore means that all three are complete, which loading and saving depend on.
    catalogueLoaded_ = GameSweeperSettings.LoadDefaultSweeperSettings() && GameMissionData.LoadMissionSettings() &&
                       GameGarbageData.LoadGarbageSettings();
}

std::string GameData::SaveFilePath() {
    return (std::filesystem::path(Application::persistentDataPath()) / GAME_DATA_FILE).string();
}

// Expects InitGameData to have run, because the file holds only progress and settings; whatever it
// lacks keeps the value already in the profile.
void GameData::LoadGameData() {
    const std::string path = SaveFilePath();
    // Lifts the block of an earlier attempt, so a later load that can read the file also allows
    // saving again.
    saveBlocked_.clear();
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    // Tested before ec, because the library may set an error code for a missing file too, and that
    // would turn a first start into an unreadable profile.
    if (status.type() == std::filesystem::file_type::not_found) {
        SaveGameData();  // first start: the defaults become the file
        return;
    }
    // The file is there (or its directory cannot be searched): whatever stops it from being read,
    // saving the defaults over it would lose the player's progress. Nothing is saved this run.
    std::string bytes, why;
    // The first cause found is kept: a failed status query, then a path that is not a regular
    // file, then the reader's own reason, with a general text only if it gave none.
    if (ec) why = ec.message();
    else if (status.type() != std::filesystem::file_type::regular) why = "it is not a plain file";
    else if (!FileReader::Read(path, bytes, &why) && why.empty()) why = "it cannot be opened for reading";
    if (!why.empty()) {
        saveBlocked_ = path + " cannot be read (" + why + ")";
        Log::Error("Load Error: " + saveBlocked_ + "; the game runs on defaults and saves nothing over it");
        NotifyPlayer("NOTICE_PROFILE_UNREADABLE", saveBlocked_, unreadableShown_);
        return;
    }
    std::string error;
    // A failure here does not undo the values already applied, so the run goes on with a mix of
    // saved values and defaults. Saving stays allowed, unlike in the unreadable case above.
    if (!ApplySaveFile(bytes, error)) {
        Log::Error("Load Error: " + error);
        // The next save replaces the file with what could be read; the damaged bytes are kept
        // beside it so that nothing of them is lost.
        KeepDamagedCopy(path, bytes);
        return;
    }
    Log::Info("Data Loaded\n");
}

// Writes the bytes already in memory, not the file again, into the directory of the save file. If
// that write fails the method returns before the clean-up, so no older copy is removed without a
// new one in place.
void GameData::KeepDamagedCopy(const std::string& path, const std::string& bytes) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(path).parent_path();
    const std::string prefix = fs::path(path).filename().string() + ".damaged-";
    // UTC time to the microsecond: the names sort in the order the copies were made.
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const long micros = static_cast<long>(
        std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count() % 1000000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char stamp[48];
    const size_t n = std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    // Continues at the end of the strftime text, over its terminator. The zero padding keeps name
    // order equal to time order: 42 microseconds become ".000042", which sorts before ".000100".
    std::snprintf(stamp + n, sizeof stamp - n, ".%06ld", micros);
    std::string kept = (dir / (prefix + stamp)).string();
    std::error_code ec;
    // symlink_status looks at the name itself, so even a link to nowhere counts as taken. A clash
    // gets the suffix "-2", then "-3", up to "-99".
    for (int i = 2; fs::exists(fs::symlink_status(kept, ec)) && i < 100; ++i)
        kept = (dir / (prefix + stamp + "-" + std::to_string(i))).string();
    std::string error;
    if (!FileWriter::WriteAtomic(kept, bytes, &error)) {
        Log::Error("Load Error: the damaged save file could not be kept: " + error);
        return;
    }
    Log::Warning(std::string(GAME_DATA_FILE) + ": the damaged file is kept as " + kept);
    // The time stamps sort by name: the oldest copies beyond the newest five go.
    std::vector<std::string> copies;
    for (const fs::directory_entry& e : fs::directory_iterator(dir, ec))
        if (e.path().filename().string().rfind(prefix, 0) == 0) copies.push_back(e.path().string());
    std::sort(copies.begin(), copies.end());
    // Written as a sum because the sizes are unsigned: copies.size() minus the limit would wrap to
    // a huge number when there are few copies. With seven copies and a limit of five, indexes 0
    // and 1 are removed.
    for (size_t i = 0; i + kDamagedCopiesKept < copies.size(); ++i) fs::remove(copies[i], ec);
}

// Each kind of problem has its own flag, passed in by the caller, so a save that keeps failing
// shows one notice while the log still gets an entry for every attempt.
void GameData::NotifyPlayer(const char* key, std::string_view detail, bool& shown) {
    if (shown) return;
    shown = true;
    UINotice::Show(Format(Localization::Get(key), detail));
}

namespace {
// A volume or sensitivity of the save file: a number from 0 to 1.
float Fraction(SaveFileReader& in, const char* what) {
    const float v = in.ReadFloat();
    // The negated form also refuses NaN, for which both comparisons are false; testing for below 0
    // or above 1 would let it through.
    if (!(v >= 0.0f && v <= 1.0f)) in.Fail(std::string(what) + " " + std::to_string(v) + " is not between 0 and 1");
    return v;
}
// A count or level of the save file: 0 to `max`.
int32_t Count(SaveFileReader& in, const char* what, int32_t max) {
    const int32_t v = in.ReadInt32();
    // With INT32_MAX as the limit only negative numbers are refused; the upgrade levels pass a
    // real upper bound.
    if (v < 0 || v > max)
        in.Fail(std::string(what) + " " + std::to_string(v) + " is outside 0 to " + std::to_string(max));
    return v;
}
}  // namespace

// Reads the bytes strictly in sequence, so a value added, dropped or moved here needs the same
// change in SerializeProfile and a new version text, or existing files would be read out of step.
// The contexts set along the way tell an error which part was being read.
bool GameData::ApplySaveFile(std::string_view bytes, std::string& error) {
    SaveFileReader in(bytes, GAME_DATA_FILE);
    try {
        in.SetContext("the version text");
        const std::string version = in.ReadString();

        // Each header value goes into the profile as soon as it is read and found in range; a
        // value out of range makes the file damaged and is not applied.
        in.SetContext("the header");
        bUseTiltSteering = in.ReadBool();
        bUseHQTerrain = in.ReadBool();
        SoundFxValue = Fraction(in, "the sound volume");
        MusicValue = Fraction(in, "the music volume");
        TiltSensitivity = Fraction(in, "the tilt sensitivity");
        PlayerCoins = Count(in, "the coins", INT32_MAX);
        BoughtCoins = Count(in, "the bought coins", INT32_MAX);
        BoughtCoinsCount = Count(in, "the count of coin purchases", INT32_MAX);
        IsTutorialDisplayed = in.ReadBool();
        IsCleanTutorialMessageDisplayed = in.ReadBool();

        // Any version text other than the current one is taken as the older layout. Slots and
        // upgrade levels that layout does not mention keep the values they had before loading.
        if (version == GAME_FILE_VERSION) {
            for (int slot = 0; slot < SweeperSettings::kSlotCount; ++slot) {
                in.SetContext("the sweeper record of slot " + std::to_string(slot));
                // Starts from the slot's present record, so the fields the file does not hold keep
                // their catalogue values. Set follows only when the whole record has been read, so
                // a record that breaks off halfway changes nothing.
                SweeperData d = GameSweeperSettings[slot];
                d.IsLocked = in.ReadBool();
                d.ActualFuelLevel = Count(in, "the fuel level", INT32_MAX);
                d.ActualWaterLevel = Count(in, "the water level", INT32_MAX);
                d.ActualTrashLevel = Count(in, "the cargo load", INT32_MAX);
                d.CargoUpgradeLevel = Count(in, "the cargo upgrade level", SweeperData::kMaxUpgradeLevel);
                d.FuelUpgradeLevel = Count(in, "the fuel upgrade level", SweeperData::kMaxUpgradeLevel);
                d.WaterUpgradeLevel = Count(in, "the water upgrade level", SweeperData::kMaxUpgradeLevel);
                GameSweeperSettings.Set(slot, d);
            }
        } else {
            // The older layout: three sweepers, without upgrade levels.
            for (int slot = 0; slot < 3; ++slot) {
                in.SetContext("the older sweeper record of slot " + std::to_string(slot));
                SweeperData d = GameSweeperSettings[slot];
                d.IsLocked = in.ReadBool();
                d.ActualFuelLevel = Count(in, "the fuel level", INT32_MAX);
                d.ActualWaterLevel = Count(in, "the water level", INT32_MAX);
                d.ActualTrashLevel = Count(in, "the cargo load", INT32_MAX);
                GameSweeperSettings.Set(slot, d);
            }
        }

        in.SetContext("the mission count");
        const int32_t count = in.ReadInt32();
        for (int32_t i = 0; i < count; ++i) {
            in.SetContext("mission record " + std::to_string(i + 1) + " of " + std::to_string(count));
            // The whole record goes into locals before the profile is touched. That keeps a broken
            // record from being half applied, and leaves the reader at the next record even when
            // this one is skipped.
            std::string name = in.ReadString();
            bool completed = in.ReadBool();
            std::string timeText = in.ReadString();
            int32_t completedCount = Count(in, "the count of finished runs", INT32_MAX);
            bool locked = in.ReadBool();

            TimeSpan best;
            // An unreadable time costs only this value; the rest of the record and the file are
            // still used.
            if (!durations::FromText(timeText, best)) best = durations::MinValue;
            // Records are matched by name and not by position, so the catalogue can reorder or add
            // missions without mixing up progress. A mission with no record in the file keeps its
            // defaults.
            int32_t position = GameMissionData.MissionIndexByName(name);
            if (position < 0) continue;  // a mission this catalogue does not have
            MissionItem& m = GameMissionData[position];
            m.BestMissionTime = best;
            m.ComplettedMissionCount = completedCount;
            m.IsCompletted = completed;
            m.IsLocked = locked;
        }
    } catch (const SaveFileError& e) {
        error = e.what();
        return false;
    }
    return true;
}

// Builds the complete file in memory and changes nothing. It always writes the current layout, so
// a profile loaded from an older file is converted by its next save.
std::string GameData::SerializeProfile() const {
    SaveFileWriter out;
    out.WriteString(GAME_FILE_VERSION);
    out.WriteBool(bUseTiltSteering);
    out.WriteBool(bUseHQTerrain);
    out.WriteFloat(SoundFxValue);
    out.WriteFloat(MusicValue);
    out.WriteFloat(TiltSensitivity);
    out.WriteInt32(PlayerCoins);
    out.WriteInt32(BoughtCoins);
    out.WriteInt32(BoughtCoinsCount);
    out.WriteBool(IsTutorialDisplayed);
    out.WriteBool(IsCleanTutorialMessageDisplayed);
    for (int slot = 0; slot < SweeperSettings::kSlotCount; ++slot) {
        SweeperData d = GameSweeperSettings[slot];
        out.WriteBool(d.IsLocked);
        out.WriteInt32(d.ActualFuelLevel);
        out.WriteInt32(d.ActualWaterLevel);
        out.WriteInt32(d.ActualTrashLevel);
        out.WriteInt32(d.CargoUpgradeLevel);
        out.WriteInt32(d.FuelUpgradeLevel);
        out.WriteInt32(d.WaterUpgradeLevel);
    }
    const int32_t count = GameMissionData.MissionCount();
    out.WriteInt32(count);
    for (int32_t i = 0; i < count; ++i) {
        const MissionItem& m = GameMissionData[i];
        // This name is the key by which ApplySaveFile finds the mission again; renaming a mission
        // in the catalogue detaches its saved progress.
        out.WriteString(m.MissionObjName);
        out.WriteBool(m.IsCompletted);
        out.WriteString(durations::ToText(m.BestMissionTime));
        out.WriteInt32(m.ComplettedMissionCount);
        out.WriteBool(m.IsLocked);
    }
    return out.bytes();
}

void GameData::SaveGameData() {
    if (savesHeld_) return;
    // A partly filled catalogue would produce a file with missing mission records, and writing it
    // would erase the player's progress in them.
    if (!catalogueLoaded_) {
        Log::Error("Load Error: the profile is not saved because the catalogue did not load");
        return;
    }
    const std::string bytes = SerializeProfile();
    const std::string path = SaveFilePath();
    if (!saveBlocked_.empty()) {
        Log::Error("Load Error: the profile is not saved: " + saveBlocked_);
        NotifyPlayer("NOTICE_PROFILE_UNREADABLE", saveBlocked_, unreadableShown_);
        return;
    }
    std::string error;
    if (!FileWriter::WriteAtomic(path, bytes, &error)) {
        Log::Error("Load Error: " + error);  // names the file
        // Uses a separate flag from the unreadable profile, so having shown one notice does not
        // silence the other.
        NotifyPlayer("NOTICE_SAVE_FAILED", error, saveFailureShown_);
        return;
    }
    Log::Info("Data Saved\n");
}

// Changes the profile in memory only; the result reaches the file with the next SaveGameData. Free
// play has no mission record and is left out at the start.
void GameData::UpdateActualMissionData(TimeSpan curMissionTime, bool IsCompletted) {
    if (SelectedMissionIndex == freeplayMissionIndex) return;
    // SelectedMissionIndex counts from 1 and the table from 0, so mission 3 is at position 2. A
    // selection of 0 gives -1 and is caught by the range test.
    const int32_t position = SelectedMissionIndex - 1;
    if (position < 0 || position >= GameMissionData.MissionCount()) {
        Log::Error("UpdateActualMissionData: no mission numbered " + std::to_string(SelectedMissionIndex));
        return;
    }
    MissionItem m = GameMissionData[position];
    // NoBestTime is the largest possible tick count, so any shorter time replaces it. An equal
    // time changes nothing.
    if (m.BestMissionTime > curMissionTime) m.BestMissionTime = curMissionTime;
    if (IsCompletted) {
        m.IsCompletted = true;
        m.ComplettedMissionCount += 1;
    }
    GameMissionData.Set(position, m);
}

// Takes a position counted from 0 and unlocks exactly that mission, adding nothing to it. Since
// mission 3 is at position 2, passing 3 unlocks the one after it.
void GameData::UnlockNextMission(int32_t curMissionIndex) {
    // A position past the last mission is ignored without an error, so finishing the final mission
    // needs no special case in the caller.
    if (curMissionIndex < 0 || curMissionIndex >= GameMissionData.MissionCount()) return;
    MissionItem m = GameMissionData[curMissionIndex];
    m.IsLocked = false;
    GameMissionData.Set(curMissionIndex, m);
}
