#include "data/GameData.h"

#include <filesystem>
#include <system_error>

#include "data/SaveFileReader.h"
#include "data/SaveFileWriter.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/StoredSettings.h"

REGISTER_COMPONENT(GameData);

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
    if (existing && existing != this) {
        // The profile of the first scene stays in force; a later copy removes itself at once.
        DestroyImmediate(gameObject());
        return;
    }
    if (existing == this) return;
    instance_ = this;
    DontDestroyOnLoad(gameObject());
    InitGameData();
    // With a broken catalogue the game stops; reading or first-writing the save file then could
    // only spoil it.
    if (catalogueLoaded_) LoadGameData();
}

void GameData::OnApplicationPause(bool paused) {
    if (paused && instance_.Get() == this && catalogueLoaded_) SaveGameData();
}

int32_t GameData::FuelRefillPrice() const {
    return curSweeperIngameData ? curSweeperIngameData->curSweeperData().FuelRefillPrice : 0;
}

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

    GameSweeperSettings = SweeperSettings{};
    GameMissionData = MissionData{};
    GameGarbageData = GarbageData{};
    catalogueLoaded_ = GameSweeperSettings.LoadDefaultSweeperSettings() && GameMissionData.LoadMissionSettings() &&
                       GameGarbageData.LoadGarbageSettings();
}

std::string GameData::SaveFilePath() {
    return (std::filesystem::path(Application::persistentDataPath()) / GAME_DATA_FILE).string();
}

void GameData::LoadGameData() {
    const std::string path = SaveFilePath();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        SaveGameData();  // first start: the defaults become the file
        return;
    }
    std::string bytes;
    if (!ReadFile(path, bytes)) {
        Log::Error("Load Error: " + path + ": the file cannot be opened for reading");
        return;
    }
    std::string error;
    if (!ApplySaveFile(bytes, error)) {
        Log::Error("Load Error: " + error);
        // The next save replaces the file with what could be read; keep the damaged one beside it
        // so that nothing of it is lost.
        const std::string kept = path + ".damaged";
        if (WriteFileAtomic(kept, bytes.data(), bytes.size(), &error))
            Log::Warning(std::string(GAME_DATA_FILE) + ": the damaged file is kept as " + kept);
        return;
    }
    Log::Info("Data Loaded\n");
}

bool GameData::ApplySaveFile(std::string_view bytes, std::string& error) {
    SaveFileReader in(bytes, GAME_DATA_FILE);
    try {
        in.SetContext("the version text");
        const std::string version = in.ReadString();

        // Each header value goes into the profile as soon as it is read.
        in.SetContext("the header");
        bUseTiltSteering = in.ReadBool();
        bUseHQTerrain = in.ReadBool();
        SoundFxValue = in.ReadFloat();
        MusicValue = in.ReadFloat();
        TiltSensitivity = in.ReadFloat();
        PlayerCoins = in.ReadInt32();
        BoughtCoins = in.ReadInt32();
        BoughtCoinsCount = in.ReadInt32();
        IsTutorialDisplayed = in.ReadBool();
        IsCleanTutorialMessageDisplayed = in.ReadBool();

        if (version == GAME_FILE_VERSION) {
            for (int slot = 0; slot < SweeperSettings::kSlotCount; ++slot) {
                in.SetContext("the sweeper record of slot " + std::to_string(slot));
                SweeperData d = GameSweeperSettings[slot];
                d.IsLocked = in.ReadBool();
                d.ActualFuelLevel = in.ReadInt32();
                d.ActualWaterLevel = in.ReadInt32();
                d.ActualTrashLevel = in.ReadInt32();
                d.CargoUpgradeLevel = in.ReadInt32();
                d.FuelUpgradeLevel = in.ReadInt32();
                d.WaterUpgradeLevel = in.ReadInt32();
                GameSweeperSettings.Set(slot, d);
            }
        } else {
            // The older layout: three sweepers, without upgrade levels.
            for (int slot = 0; slot < 3; ++slot) {
                in.SetContext("the older sweeper record of slot " + std::to_string(slot));
                SweeperData d = GameSweeperSettings[slot];
                d.IsLocked = in.ReadBool();
                d.ActualFuelLevel = in.ReadInt32();
                d.ActualWaterLevel = in.ReadInt32();
                d.ActualTrashLevel = in.ReadInt32();
                GameSweeperSettings.Set(slot, d);
            }
        }

        in.SetContext("the mission count");
        const int32_t count = in.ReadInt32();
        for (int32_t i = 0; i < count; ++i) {
            in.SetContext("mission record " + std::to_string(i + 1) + " of " + std::to_string(count));
            std::string name = in.ReadString();
            bool completed = in.ReadBool();
            std::string timeText = in.ReadString();
            int32_t completedCount = in.ReadInt32();
            bool locked = in.ReadBool();

            TimeSpan best;
            if (!durations::FromText(timeText, best)) best = durations::MinValue;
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
        out.WriteString(m.MissionObjName);
        out.WriteBool(m.IsCompletted);
        out.WriteString(durations::ToText(m.BestMissionTime));
        out.WriteInt32(m.ComplettedMissionCount);
        out.WriteBool(m.IsLocked);
    }
    return out.bytes();
}

void GameData::SaveGameData() {
    if (!catalogueLoaded_) {
        Log::Error("Load Error: the profile is not saved because the catalogue did not load");
        return;
    }
    const std::string bytes = SerializeProfile();
    const std::string path = SaveFilePath();
    std::string error;
    if (!WriteFileAtomic(path, bytes.data(), bytes.size(), &error)) {
        Log::Error("Load Error: " + error);  // names the file
        return;
    }
    Log::Info("Data Saved\n");
}

void GameData::UpdateActualMissionData(TimeSpan curMissionTime, bool IsCompletted) {
    if (SelectedMissionIndex == freeplayMissionIndex) return;
    const int32_t position = SelectedMissionIndex - 1;
    if (position < 0 || position >= GameMissionData.MissionCount()) {
        Log::Error("UpdateActualMissionData: no mission numbered " + std::to_string(SelectedMissionIndex));
        return;
    }
    MissionItem m = GameMissionData[position];
    if (m.BestMissionTime > curMissionTime) m.BestMissionTime = curMissionTime;
    if (IsCompletted) {
        m.IsCompletted = true;
        m.ComplettedMissionCount += 1;
    }
    GameMissionData.Set(position, m);
}

void GameData::UnlockNextMission(int32_t curMissionIndex) {
    if (curMissionIndex < 0 || curMissionIndex >= GameMissionData.MissionCount()) return;
    MissionItem m = GameMissionData[curMissionIndex];
    m.IsLocked = false;
    GameMissionData.Set(curMissionIndex, m);
}
