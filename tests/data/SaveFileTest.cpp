// The save file byte for byte: first start, reading back, the older layout, damaged and longer
// files, failed saves, and the mission-result operations of the profile.
#include "data/CatalogueFixture.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

#include "data/GameData.h"
#include "frontend/UpgradeItem.h"
#include "platform/gui/Localization.h"
#include "platform/gui/UINotice.h"

// The loader refuses upgrade levels above this limit. If the garage gained another step and the
// limit stayed, a player who bought it would find the save treated as damaged at the next start.
static_assert(SweeperData::kMaxUpgradeLevel == UpgradeItem::kLastBuyableLevel + 1,
              "the save file accepts the levels the garage can reach");

namespace {

// Bytes written by hand after the layout tables, independent of the game's own writer.
struct Bytes {
    std::string b;
    Bytes& u8(uint8_t v) { b.push_back(static_cast<char>(v)); return *this; }
    Bytes& flag(bool v) { return u8(v ? 1 : 0); }
    Bytes& i32(int32_t v) {
        // The lowest byte goes first: 500 becomes F4 01 00 00. The value is made unsigned before
        // the shift, so negative numbers keep their two's complement bytes and -3 becomes FD FF FF
        // FF.
        for (int i = 0; i < 4; ++i) u8(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
        return *this;
    }
    // The bits of the float are copied unchanged and then written like an integer, so 0.5 becomes
    // 00 00 00 3F. Passing the value itself to i32 would convert it to 0.
    Bytes& f32(float v) { uint32_t u; std::memcpy(&u, &v, 4); return i32(static_cast<int32_t>(u)); }
    // The length comes before the characters, so "SC20" takes 5 bytes. A single length byte is
    // enough only below 128.
    Bytes& str(const std::string& s) { u8(static_cast<uint8_t>(s.size())); b += s; return *this; }  // < 128 bytes
    Bytes& raw(const std::string& s) { b += s; return *this; }

    // Version text, options (tilt, HQ, sound, music, tilt sensitivity), coins, bought coins and
    // count, the two tutorial flags.
    Bytes& header(const std::string& version, int coins = 0) {
        // With a version of four letters the header is 33 bytes long: 5 for the text, 4 flags, 3
        // floats and 3 integers. The offsets used in the tests below build on this.
        return str(version).flag(false).flag(true).f32(0.5f).f32(0.5f).f32(0.5f).i32(coins).i32(0).i32(0).flag(false).flag(false);
    }
    Bytes& sweeper(bool locked, int fuel, int water, int trash, int cargoLevel, int fuelLevel, int waterLevel) {
        // One flag and six integers make 25 bytes. The order is fixed, with the three levels
        // before the three upgrade levels.
        return flag(locked).i32(fuel).i32(water).i32(trash).i32(cargoLevel).i32(fuelLevel).i32(waterLevel);
    }
    // The older record has no upgrade levels and is 13 bytes long.
    Bytes& oldSweeper(bool locked, int fuel, int water, int trash) { return flag(locked).i32(fuel).i32(water).i32(trash); }
    Bytes& mission(const std::string& name, bool done, const std::string& best, int count, bool locked) {
        return str(name).flag(done).str(best).i32(count).flag(locked);
    }
};

// This is the largest time span as text, in days, hours, minutes, seconds and ten-millionths of a
// second. It is what an unplayed mission has in the file.
const char* kNoBest = "10675199.02:48:05.4775807";

// Every test gets a small catalogue and its own helpers for the save file. A test arranges the
// files first and then calls CreateProfile, because adding the component already loads the save or
// writes the first one.
class SaveFile : public CatalogueFixture {
protected:
    void SetUp() override {
        CatalogueFixture::SetUp();
        // Six sweepers: fuel capacity 100, water 50 (slot 4: no water tank), cargo levels 2; missions m1, m2.
        std::string sweepers;
        for (int id = 0; id < 6; ++id) sweepers += Sweeper(id, "", id == 4 ? 0 : 40);
        WriteCatalogue("<SweeperSettings>" + sweepers + "</SweeperSettings><SweeperMissions>" + Mission("m1") +
                       Mission("m2") + "</SweeperMissions><GarbageSettings>" + Garbage("SMALL") + "</GarbageSettings>");
    }

    // The first-start file of this catalogue.
    static Bytes Defaults() {
        Bytes f;
        f.header("SC20");
        // Only slot 0 is unlocked. The tanks are full, the cargo is empty and the upgrade levels
        // are those of the catalogue: cargo 2, fuel 1, water 1. Slot 4 has no tank and therefore
        // no water.
        for (int id = 0; id < 6; ++id) f.sweeper(id != 0, 100, id == 4 ? 0 : 50, 0, 2, 1, 1);
        f.i32(2).mission("m1", false, kNoBest, 0, false).mission("m2", false, kNoBest, 0, true);
        return f;
    }

    std::string FilePath() const { return dataDir() + "/Vardello.dat"; }
    std::string ReadSave() const {
        std::string bytes;
        // The check does not stop the test, because the fatal form cannot be used in a function
        // that returns a value.
        EXPECT_TRUE(ReadFile(FilePath(), bytes));
        return bytes;
    }
    // Binary mode keeps the bytes as given on platforms that translate line ends. The temporary
    // stream closes at the end of the statement, so the file is complete before a profile reads
    // it.
    void WriteSave(const std::string& bytes) const { std::ofstream(FilePath(), std::ios::binary) << bytes; }

    // A profile object as the menu scene creates it.
    GameData* CreateProfile() {
        GameObject* go = Make("GameData");
        go->SetTag("GameData");
        return go->AddComponent<GameData>();
    }
    // Ends the run: the next profile is a new one, as on the next start of the game.
    void Restart() { Engine::Get().Reset(); Log::ClearCapture(); UINotice::Clear(); }
    // The notices in the game's own words (the fixture's content folder has no texts).
    void UseShippedTexts() {
        std::string text;
        ASSERT_TRUE(ReadFile(std::string(VARDELLO_SOURCE_CONTENT) + "/localisation/English.txt", text));
        ASSERT_TRUE(Localization::LoadText(text, "English.txt"));
    }
    void TearDown() override {
        // Texts and notices are kept globally, so they are cleared here to keep them out of the
        // next test.
        Localization::Reset();
        UINotice::Clear();
        CatalogueFixture::TearDown();
    }
    // The kept damaged copies, oldest first.
    std::vector<std::string> DamagedCopies() const {
        std::vector<std::string> copies;
        // The prefix must match at position 0 and includes the suffix, so the live save file is
        // not counted as a copy.
        for (const auto& e : std::filesystem::directory_iterator(dataDir()))
            if (e.path().filename().string().rfind("Vardello.dat.damaged-", 0) == 0) copies.push_back(e.path().string());
        // A directory is listed in no particular order; sorting by name gives the order by age.
        std::sort(copies.begin(), copies.end());
        return copies;
    }
};

TEST_F(SaveFile, FirstStartWritesTheDefaults) {
    GameData* data = CreateProfile();
    ASSERT_TRUE(data->catalogueLoaded());
    std::string bytes = ReadSave();
    // The fixed part is the header with 33 bytes, six sweepers with 25 each and the mission count
    // with 4, which gives 187. Each mission takes 35: 3 for the name, 26 for the best time, 4 for
    // the count and 2 flags.
    EXPECT_EQ(bytes.size(), 187u + 2 * 35u);
    EXPECT_EQ(bytes, Defaults().b);
    EXPECT_EQ(Log::Captured(), "Data Saved\n") << "the first start logs no load";
}

TEST_F(SaveFile, GoingToTheBackgroundSavesTheProfile) {
    GameData* data = CreateProfile();
    data->PlayerCoins = 4321;
    Engine::Get().NotifyApplicationPause(true);
    // The file is compared with the profile as it would be written now. After the second change
    // the two must differ, which proves that the return to the foreground did not save.
    EXPECT_EQ(ReadSave(), data->SerializeProfile());
    data->PlayerCoins = 5;
    Engine::Get().NotifyApplicationPause(false);  // coming back writes nothing
    EXPECT_NE(ReadSave(), data->SerializeProfile());
}

TEST_F(SaveFile, ASecondStartReadsBackWhatWasSaved) {
    GameData* data = CreateProfile();
    data->bUseTiltSteering = true;
    data->bUseHQTerrain = false;
    data->SoundFxValue = 0.25f;
    data->MusicValue = 0.0f;
    data->TiltSensitivity = 1.0f;
    data->PlayerCoins = 123456;
    data->BoughtCoins = 7;
    data->BoughtCoinsCount = 2;
    data->IsTutorialDisplayed = true;
    data->IsCleanTutorialMessageDisplayed = true;
    data->IsCargoFullDisplayed = true;  // not saved
    data->SelectedSweeperIndex = 3;     // not saved
    // This is a copy, so the changes reach the profile only through Set further down. Mission
    // records are changed in place instead.
    SweeperData s = data->GameSweeperSettings[2];
    s.IsLocked = false;
    s.ActualFuelLevel = 37;
    s.ActualWaterLevel = 12;
    s.ActualTrashLevel = 9;
    s.CargoUpgradeLevel = 4;
    s.FuelUpgradeLevel = 3;
    s.WaterUpgradeLevel = 2;
    data->GameSweeperSettings.Set(2, s);
    data->GameMissionData[1].IsCompletted = true;
    data->GameMissionData[1].IsLocked = false;
    data->GameMissionData[1].ComplettedMissionCount = 3;
    data->GameMissionData[1].BestMissionTime = TimeSpan{835'000'000};  // 83.5 s
    data->GameMissionData[1].MissionObjName = "m2";
    data->SaveGameData();
    std::string saved = ReadSave();
    // The second mission record starts after the 187 fixed bytes and the 35 of the first.
    // 835,000,000 ticks at ten million a second are 83.5 seconds, written as 1 minute 23.5 with
    // seven decimals.
    EXPECT_EQ(saved.substr(187 + 35), Bytes().mission("m2", true, "00:01:23.5000000", 3, false).b);

    Restart();
    GameData* again = CreateProfile();
    EXPECT_EQ(Log::Captured(), "Data Loaded\n");
    EXPECT_TRUE(again->bUseTiltSteering);
    EXPECT_FALSE(again->bUseHQTerrain);
    EXPECT_FLOAT_EQ(again->SoundFxValue, 0.25f);
    EXPECT_FLOAT_EQ(again->TiltSensitivity, 1.0f);
    EXPECT_EQ(again->PlayerCoins, 123456);
    EXPECT_EQ(again->BoughtCoins, 7);
    EXPECT_EQ(again->BoughtCoinsCount, 2);
    EXPECT_TRUE(again->IsTutorialDisplayed);
    EXPECT_TRUE(again->IsCleanTutorialMessageDisplayed);
    // This flag and the selected sweeper last for one run only, so they are back at their defaults
    // although they were changed before the save.
    EXPECT_FALSE(again->IsCargoFullDisplayed);
    EXPECT_EQ(again->SelectedSweeperIndex, 0);
    EXPECT_EQ(again->GameSweeperSettings[2], s);
    EXPECT_EQ(again->GameMissionData[1].BestMissionTime.ticks, 835'000'000);
    EXPECT_EQ(again->GameMissionData[1].ComplettedMissionCount, 3);
    EXPECT_TRUE(again->GameMissionData[1].IsCompletted);
    EXPECT_FALSE(again->GameMissionData[1].IsLocked);
    EXPECT_EQ(ReadSave(), saved) << "loading does not write";
}

TEST_F(SaveFile, OlderLayoutIsReadAndTheNextSaveWritesTheCurrentOne) {
    Bytes old;
    // The older version has three sweepers instead of six and no upgrade levels. The version text
    // at the start decides which layout is read.
    old.header("SC10", 500).oldSweeper(false, 11, 12, 13).oldSweeper(false, 21, 22, 23).oldSweeper(true, 31, 32, 33);
    // The file knows only "m2", so "m1" must keep its catalogue state. The time has no fraction,
    // and a time of whole seconds is also written back without one.
    old.i32(1).mission("m2", true, "00:02:00", 1, false);
    WriteSave(old.b);

    GameData* data = CreateProfile();
    EXPECT_EQ(Log::Captured(), "Data Loaded\n");
    EXPECT_EQ(data->PlayerCoins, 500);
    SweeperData s1 = data->GameSweeperSettings[1];
    EXPECT_FALSE(s1.IsLocked);
    EXPECT_EQ(s1.ActualFuelLevel, 21);
    EXPECT_EQ(s1.ActualWaterLevel, 22);
    EXPECT_EQ(s1.ActualTrashLevel, 23);
    EXPECT_EQ(s1.CargoUpgradeLevel, 2) << "upgrade levels keep their catalogue values";
    EXPECT_TRUE(data->GameSweeperSettings[3].IsLocked) << "slots 3 to 5 keep their catalogue values";
    EXPECT_EQ(data->GameSweeperSettings[3].ActualFuelLevel, 100);
    EXPECT_EQ(data->GameMissionData[1].BestMissionTime.ticks, 120 * TimeSpan::TicksPerSecond);

    data->SaveGameData();
    Bytes now;
    // The stored levels of the first three slots carry over, and the upgrade levels missing from
    // the old file are filled in from the catalogue as 2, 1 and 1.
    now.header("SC20", 500).sweeper(false, 11, 12, 13, 2, 1, 1).sweeper(false, 21, 22, 23, 2, 1, 1).sweeper(true, 31, 32, 33, 2, 1, 1);
    for (int id = 3; id < 6; ++id) now.sweeper(true, 100, id == 4 ? 0 : 50, 0, 2, 1, 1);
    now.i32(2).mission("m1", false, kNoBest, 0, false).mission("m2", true, "00:02:00", 1, false);
    EXPECT_EQ(ReadSave(), now.b);
}

TEST_F(SaveFile, AFileCutInsideTheSweeperRecordsKeepsWhatCameBefore) {
    Bytes cut;
    cut.header("SC20", 77).sweeper(false, 5, 6, 7, 3, 3, 3);
    // The header and slot 0 take 33 + 25 = 58 bytes, and one flag and two integers bring the file
    // to 67. The third integer of slot 1 therefore finds no bytes left, which is the position the
    // message names.
    cut.flag(false).i32(99).i32(98);  // slot 1 breaks off after 9 of its 25 bytes
    WriteSave(cut.b);

    GameData* data = CreateProfile();
    const std::vector<std::string> copies = DamagedCopies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(Log::Captured(),
              "Load Error: Vardello.dat: the file ends at byte 67 (needed 4 more at byte 67), in the sweeper record of slot 1\n"
              "Vardello.dat: the damaged file is kept as " + copies[0] + "\n");
    EXPECT_EQ(data->PlayerCoins, 77);
    EXPECT_EQ(data->GameSweeperSettings[0].ActualFuelLevel, 5);
    EXPECT_EQ(data->GameSweeperSettings[0].WaterUpgradeLevel, 3);
    // A record is applied only when it has been read whole. The flag and two numbers that were
    // present must not leave slot 1 half changed.
    EXPECT_TRUE(data->GameSweeperSettings[1].IsLocked) << "the broken record is not applied";
    EXPECT_EQ(data->GameSweeperSettings[1].ActualFuelLevel, 100);
    EXPECT_TRUE(data->GameMissionData[1].IsLocked);
    // This has to be checked before the explicit save below, which does replace the file.
    EXPECT_EQ(ReadSave(), cut.b) << "a failed load does not rewrite the file";
    data->SaveGameData();
    std::string kept;
    ASSERT_TRUE(ReadFile(copies[0], kept));
    EXPECT_EQ(kept, cut.b) << "the damaged file survives the next save";
    // The save after the failed load is a full file again. Its size equals that of the defaults
    // because the missions were never reached and still have the same text lengths.
    EXPECT_EQ(ReadSave().size(), Defaults().b.size());
}

TEST_F(SaveFile, ValuesOutOfRangeMakeTheFileDamagedAndAreNotApplied) {
    struct Case { const char* label; Bytes file; const char* problem; };
    // The header helper of Bytes fixes both volumes at 0.5, so this one lets a case choose them.
    auto header = [](float sound, float music, int coins) {
        Bytes f;
        return f.str("SC20").flag(false).flag(true).f32(sound).f32(music).f32(0.5f).i32(coins).i32(0).i32(0).flag(false).flag(false);
    };
    // The files stop soon after the bad value. The expected messages name the value and not the
    // early end, so each value is checked as it is read.
    const Case cases[] = {
        {"negative coins", header(0.5f, 0.5f, -1400000000), "the coins -1400000000 is outside 0 to 2147483647, in the header"},
        {"huge volume", header(0.5f, -3.6e15f, 10), "the music volume"},
        {"NaN volume", header(std::nanf(""), 0.5f, 10), "the sound volume"},
        {"loud", header(1.5f, 0.5f, 10), "is not between 0 and 1"},
        {"upgrade beyond the garage", header(0.5f, 0.5f, 10).sweeper(false, 5, 5, 0, 99, 1, 1),
         "the cargo upgrade level 99 is outside 0 to 4, in the sweeper record of slot 0"},
        {"negative fuel", header(0.5f, 0.5f, 10).sweeper(false, -5, 5, 0, 1, 1, 1), "the fuel level -5"},
    };
    for (const Case& c : cases) {
        Restart();
        // Copies of earlier cases would add to the count, so they are removed and exactly one new
        // copy is expected.
        for (const std::string& old : DamagedCopies()) std::filesystem::remove(old);
        WriteSave(c.file.b);
        GameData* data = CreateProfile();
        EXPECT_NE(Log::Captured().find(c.problem), std::string::npos) << c.label << ": " << Log::Captured();
        EXPECT_EQ(DamagedCopies().size(), 1u) << c.label;
        EXPECT_GE(data->PlayerCoins, 0) << c.label;
        // Both comparisons are false for NaN, so this also catches a NaN that got into the
        // profile.
        EXPECT_TRUE(data->SoundFxValue >= 0.0f && data->SoundFxValue <= 1.0f) << c.label;
        EXPECT_TRUE(data->MusicValue >= 0.0f && data->MusicValue <= 1.0f) << c.label;
        EXPECT_LE(data->GameSweeperSettings[0].CargoUpgradeLevel, SweeperData::kMaxUpgradeLevel) << c.label;
        EXPECT_GE(data->GameSweeperSettings[0].ActualFuelLevel, 0) << c.label;
    }
}

TEST_F(SaveFile, OnlyTheNewestFiveDamagedCopiesAreKept) {
    for (int i = 0; i < 7; ++i) {
        Restart();
        // The text is written without a length byte, so its "S" is taken as a length of 83, far
        // more than the file holds. The number makes each copy recognisable by its content.
        WriteSave("SC20 damaged " + std::to_string(i));
        CreateProfile();
    }
    const std::vector<std::string> copies = DamagedCopies();
    // Seven damaged starts leave the copies 2 to 6. Two are checked to be gone and the last to be
    // present, so the oldest are the ones dropped.
    ASSERT_EQ(copies.size(), 5u);
    std::string newest;
    for (const std::string& c : copies) {
        std::string bytes;
        ASSERT_TRUE(ReadFile(c, bytes));
        EXPECT_NE(bytes, "SC20 damaged 0");
        EXPECT_NE(bytes, "SC20 damaged 1");
        if (bytes == "SC20 damaged 6") newest = c;
    }
    EXPECT_FALSE(newest.empty());
}

TEST_F(SaveFile, AProfileThatCannotBeReadIsNeverSavedOver) {
    UseShippedTexts();
    // A directory with something in it can neither be read as a file nor be replaced by one, which
    // separates "cannot be read" from "not there yet". A missing file would count as a first start
    // and be written.
    std::filesystem::create_directories(FilePath() + "/progress");  // something there that is no file
    GameData* data = CreateProfile();
    EXPECT_NE(data->saveBlockedReason().find(FilePath()), std::string::npos) << data->saveBlockedReason();
    EXPECT_NE(Log::Captured().find("saves nothing over it"), std::string::npos) << Log::Captured();
    EXPECT_NE(UINotice::Current().find("Your progress cannot be kept"), std::string::npos) << UINotice::Current();
    EXPECT_NE(UINotice::Current().find(FilePath()), std::string::npos) << UINotice::Current();
    data->PlayerCoins = 55;
    // Saving is blocked for the whole run, even on an explicit call. The profile holds defaults at
    // this point and would replace progress that may still exist.
    data->SaveGameData();
    EXPECT_TRUE(std::filesystem::is_directory(FilePath()));
    EXPECT_TRUE(std::filesystem::exists(FilePath() + "/progress"));
    // There are no bytes to keep, so no damaged copy appears either.
    EXPECT_TRUE(DamagedCopies().empty());

    std::filesystem::remove_all(FilePath());  // the player mends it: the next start saves again
    Restart();
    data = CreateProfile();
    EXPECT_TRUE(data->saveBlockedReason().empty());
    EXPECT_TRUE(std::filesystem::is_regular_file(FilePath()));
}

TEST_F(SaveFile, AFailedSaveTellsThePlayerOnce) {
    UseShippedTexts();
    // The profile loads normally first and the path is blocked only afterwards. Here the save
    // itself fails, unlike in the test above, where saving is already blocked at the start.
    GameData* data = CreateProfile();
    std::filesystem::remove(FilePath());
    std::filesystem::create_directories(FilePath() + "/in-the-way");
    data->SaveGameData();
    EXPECT_NE(UINotice::Current().find("Your progress could not be saved: cannot replace " + FilePath()), std::string::npos)
        << UINotice::Current();
    // Clearing the notice makes a repeated one visible, so the empty text shows that the second
    // failure was not announced.
    UINotice::Clear();
    data->SaveGameData();
    EXPECT_EQ(UINotice::Current(), "") << "said once a run";
}

TEST_F(SaveFile, MissionRecordsAreMatchedByNameAndTrailingBytesIgnored) {
    std::string sweepers;
    for (int id = 0; id < 6; ++id) sweepers += Sweeper(id);
    // This replaces the catalogue of SetUp and must come before the profile is created. Every slot
    // has a water tank here, so the records below use 50 for slot 4 as well.
    WriteCatalogue("<SweeperSettings>" + sweepers + "</SweeperSettings><SweeperMissions>" + Mission("m1") +
                   Mission("m2") + Mission("m3") + "</SweeperMissions>");
    Bytes f;
    f.header("SC20");
    for (int id = 0; id < 6; ++id) f.sweeper(id != 0, 100, 50, 0, 2, 1, 1);
    f.i32(4)
        .mission("gone", true, "00:00:10", 9, false)   // not in the catalogue: read and dropped
        .mission("m1", true, "00:00:42", 2, false)     // the first "m1" gets it
        .mission("m2", false, "soon", 0, false)        // an unreadable best time
        .mission("m1", true, "00:00:30", 5, false)     // "m1" again: the later record wins
        .raw("left over from a longer save");
    WriteSave(f.b);

    GameData* data = CreateProfile();
    EXPECT_EQ(Log::Captured(), "Data Loaded\n");
    const MissionData& m = data->GameMissionData;
    // Both "m1" records name the same mission. The later one replaces the earlier completely, so
    // the best time is 30 seconds and the count 5, not the sum of both.
    EXPECT_EQ(m[0].BestMissionTime.ticks, 30 * TimeSpan::TicksPerSecond);
    EXPECT_EQ(m[0].ComplettedMissionCount, 5);
    // A best time that cannot be parsed becomes the smallest time span. The record is still used,
    // as the lock it removes shows, and the file does not count as damaged.
    EXPECT_EQ(m[1].BestMissionTime, durations::MinValue);
    EXPECT_FALSE(m[1].IsLocked);
    EXPECT_TRUE(m[2].IsLocked) << "m3 has no record";
    EXPECT_EQ(m[2].BestMissionTime, TimeSpan::MaxValue());
}

TEST_F(SaveFile, AMissionCountOfZeroOrLessReadsNoRecords) {
    for (int count : {0, -3}) {
        Restart();
        Bytes f = Defaults();
        // 183 bytes are the header and six sweepers, 33 + 6 x 25. This cuts off the count and the
        // missions, so that a count of zero or less can be followed by a record that would unlock
        // "m2" if it were read.
        f.b.resize(183);
        f.i32(count).mission("m2", true, "00:00:01", 1, false);
        WriteSave(f.b);
        GameData* data = CreateProfile();
        EXPECT_EQ(Log::Captured(), "Data Loaded\n") << count;
        EXPECT_TRUE(data->GameMissionData[1].IsLocked) << count;
    }
}

TEST_F(SaveFile, AFailedSaveNamesTheFileAndKeepsTheProfile) {
    GameData* data = CreateProfile();
    std::filesystem::remove(FilePath());
    std::filesystem::create_directories(FilePath() + "/in-the-way");  // the file cannot be replaced
    // The first start has already logged "Data Saved", which would spoil the check below that the
    // failed save does not claim success.
    Log::ClearCapture();
    data->PlayerCoins = 999;
    data->SaveGameData();
    // A failed save is logged with the same prefix as a failed load.
    EXPECT_TRUE(Log::Captured().starts_with("Load Error: ")) << Log::Captured();
    EXPECT_NE(Log::Captured().find(FilePath()), std::string::npos) << Log::Captured();
    EXPECT_EQ(Log::Captured().find("Data Saved"), std::string::npos);
    EXPECT_EQ(data->PlayerCoins, 999);
    // A save that fails must not leave its temporary file in the data folder.
    for (const auto& e : std::filesystem::directory_iterator(dataDir()))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();

    std::filesystem::remove_all(FilePath());
    // A failed save does not block later ones. Once the path is free, the same profile is written
    // with the coins it kept in memory.
    data->SaveGameData();
    Restart();
    EXPECT_EQ(CreateProfile()->PlayerCoins, 999);
}

TEST_F(SaveFile, ABrokenCatalogueNeverTouchesTheSaveFile) {
    // Price is not a number, so the catalogue fails to load. Without it the profile has no valid
    // sweepers or missions, and writing it could destroy real progress; saving is therefore
    // refused both at the start and on request.
    WriteCatalogue("<SweeperSettings>" + Sweeper(0, " Price=\"free\"") + "</SweeperSettings>");
    GameData* data = CreateProfile();
    EXPECT_FALSE(data->catalogueLoaded());
    EXPECT_FALSE(Application::failure().empty());
    EXPECT_FALSE(std::filesystem::exists(FilePath()));
    data->SaveGameData();
    EXPECT_FALSE(std::filesystem::exists(FilePath()));
}

TEST_F(SaveFile, MissionResults) {
    GameData* data = CreateProfile();
    const TimeSpan minute{60 * TimeSpan::TicksPerSecond};
    struct Case { int selected; TimeSpan time; bool completed; TimeSpan best; bool done; int count; };
    // The cases run one after another on the same profile, so each expected value builds on the
    // one before. The best time goes from none to one minute, ignores two minutes and then drops
    // to thirty seconds. The count rises only with completed runs.
    const Case cases[] = {
        {1, minute, false, minute, false, 0},                 // a shorter time counts without completion
        {1, TimeSpan{minute.ticks * 2}, true, minute, true, 1},  // a longer one does not
        {1, TimeSpan{minute.ticks / 2}, true, TimeSpan{minute.ticks / 2}, true, 2},
        {GameData::freeplayMissionIndex, TimeSpan{1}, true, TimeSpan{minute.ticks / 2}, true, 2},
        {0, TimeSpan{1}, true, TimeSpan{minute.ticks / 2}, true, 2},  // no such mission: nothing changes
    };
    for (const Case& c : cases) {
        // The selected index is a mission number from 1, so 1 means the record at position 0. That
        // is why 0 matches no mission.
        data->SelectedMissionIndex = c.selected;
        data->UpdateActualMissionData(c.time, c.completed);
        const MissionItem& m = data->GameMissionData[0];
        EXPECT_EQ(m.BestMissionTime, c.best) << c.selected;
        EXPECT_EQ(m.IsCompletted, c.done) << c.selected;
        EXPECT_EQ(m.ComplettedMissionCount, c.count) << c.selected;
    }
    EXPECT_EQ(data->GameMissionData[1].BestMissionTime, TimeSpan::MaxValue());

    // The argument is the number of the finished mission. Because numbers start at 1 and positions
    // at 0, the next mission is the record at position 1.
    data->UnlockNextMission(1);
    EXPECT_FALSE(data->GameMissionData[1].IsLocked);
    // The mission is locked again so that a wrong unlock would show. Number 2 is the last mission
    // and has no successor; the free play index and -1 are not in the list at all.
    data->GameMissionData[1].IsLocked = true;
    for (int index : {2, GameData::freeplayMissionIndex, -1}) data->UnlockNextMission(index);
    EXPECT_TRUE(data->GameMissionData[1].IsLocked);
}

TEST_F(SaveFile, TheFirstProfileStaysAndALaterCopyRemovesItself) {
    GameData* first = CreateProfile();
    first->PlayerCoins = 42;
    // The profile has to outlive scene changes, because it carries the player's progress from one
    // scene to the next.
    EXPECT_TRUE(first->gameObject()->dontDestroyOnLoad_);
    Log::ClearCapture();
    GameObject* copyObject = Make("GameData copy");
    // The reference turns empty when its object is destroyed, so it can be tested after the
    // removal. The plain pointer must not be used by then.
    Ref<GameObject> copy(copyObject);
    copyObject->AddComponent<GameData>();
    EXPECT_FALSE(copy) << "removed at once";
    EXPECT_EQ(Log::Captured(), "") << "the copy reads and writes nothing";

    // Loading a scene that brings its own profile object is the usual way a second copy appears,
    // for example on a return to the menu.
    ASSERT_EQ(LoadScene("<Scene name=\"Again\"><GameObject name=\"GameData\" tag=\"GameData\"><GameData/></GameObject></Scene>"), "");
    Step(1);
    std::vector<GameObject*> tagged;
    GameObject::FindGameObjectsWithTag("GameData", tagged);
    ASSERT_EQ(tagged.size(), 1u);
    // The survivor must be the same component as before, since a new one would have lost the
    // unsaved coins.
    EXPECT_EQ(tagged[0]->GetComponent<GameData>(), first);
    EXPECT_EQ(first->PlayerCoins, 42);
}

}  // namespace

namespace {

// A scene may list records for the catalogue collections; more sweepers than the six slots, or
// garbage kinds at all, must neither write past the collections nor replace the catalogue.
TEST_F(SaveFile, ASceneListingCatalogueRecordsCannotOverrunTheCollections) {
    // Eight records are two more than there are slots, and their price of 5 differs from the
    // catalogue's, so a value left over from the scene would be noticed.
    std::string sweepers;
    for (int i = 0; i < 8; ++i) sweepers += "<Item ID=\"" + std::to_string(i) + "\" Price=\"5\"/>";
    ASSERT_EQ(LoadScene("<Scene name=\"Menu\"><GameObject name=\"GameData\" tag=\"GameData\"><GameData>"
                        "<GameSweeperSettings>" + sweepers + "</GameSweeperSettings>"
                        "<GameGarbageData><Item CargoSpace=\"7\"/><Item CargoSpace=\"7\"/><Item CargoSpace=\"7\"/></GameGarbageData>"
                        "</GameData></GameObject></Scene>"),
              "");
    EXPECT_NE(Log::Captured().find("SweeperSettings: 8 sweeper records given for the 6 catalogue slots"), std::string::npos)
        << Log::Captured();
    GameData* data = GameObject::FindWithTag("GameData")->GetComponent<GameData>();
    ASSERT_TRUE(data->catalogueLoaded());
    EXPECT_EQ(data->GameSweeperSettings[5].Price, 5000) << "the catalogue is loaded over the scene's values";
    // The scene listed three kinds with a cargo space of 7. The catalogue has a single one with 1,
    // so the scene's list is replaced and not added to.
    EXPECT_EQ(data->GameGarbageData.Count(), 1);
    EXPECT_EQ(data->GameGarbageData[GARBAGE_TYPE::SMALL].CargoSpace, 1);
}

}  // namespace
