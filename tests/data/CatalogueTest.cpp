// Loading the catalogue: list rules of the three sections, derived values, queries, and the
// fatal data errors with the message that names file, element, attribute and value.
#include "data/CatalogueFixture.h"

#include "data/CatalogueReader.h"
#include "data/GarbageData.h"
#include "data/MissionData.h"
#include "data/SweeperSettings.h"

namespace {

using Catalogue = CatalogueFixture;

// The three sections treat foreign nodes differently. Sweeper reading passes whitespace between
// elements but stops for good at the comment, so slot 2 stays equal to a default record. The
// mission and garbage lists step over comments, other elements and text and read on.
TEST_F(Catalogue, SweeperListEndsAtTheFirstOtherNode) {
    WriteCatalogue("<SweeperSettings>" + Sweeper(0) + "\n  " + Sweeper(1) + "<!-- more later -->" + Sweeper(2) +
                   "</SweeperSettings>"
                   "<SweeperMissions>" + Mission("a") + "<!-- skipped --><Other/>" + Mission("b") + "</SweeperMissions>"
                   "<GarbageSettings><!-- skipped -->" + Garbage("small") + "text" + Garbage("2") + "</GarbageSettings>");
    SweeperSettings sweepers;
    ASSERT_TRUE(sweepers.LoadDefaultSweeperSettings());
    EXPECT_EQ(sweepers[1].ID, 1);
    EXPECT_EQ(sweepers[1].Price, 1000);
    EXPECT_EQ(sweepers[2], SweeperData{}) << "after the comment nothing is read";

    MissionData missions;
    ASSERT_TRUE(missions.LoadMissionSettings());
    EXPECT_EQ(missions.MissionCount(), 2);
    EXPECT_EQ(missions[1].MissionObjName, "b");

    GarbageData garbage;
    // A garbage type may be written as a name in any letter case or as a number: "small" fills the
    // SMALL kind and "2" the MEDIUM one.
    ASSERT_TRUE(garbage.LoadGarbageSettings());
    EXPECT_EQ(garbage.Count(), 2);
    EXPECT_EQ(garbage[GARBAGE_TYPE::SMALL].GarbageType, GARBAGE_TYPE::SMALL);
    EXPECT_EQ(garbage[GARBAGE_TYPE::MEDIUM].CargoSpace, 1);
    EXPECT_TRUE(Application::failure().empty());
}

TEST_F(Catalogue, SweeperSlotsFullTanksAndIdRules) {
    // The arguments of Sweeper are the id, extra attribute text and the base water capacity. The
    // list leaves gaps, repeats id 3 and gives one element an id that is no number, so it shows
    // that the id picks the slot and the position in the list does not.
    WriteCatalogue("<SweeperSettings>" + Sweeper(0) + Sweeper(1, "", 0) + Sweeper(3) +
                   Sweeper(3, " Price=\"777\"") + Sweeper(2, " id=\"two\"") + Sweeper(2, " id=\" 2 \"", 1) +
                   "</SweeperSettings>");
    SweeperSettings s;
    ASSERT_TRUE(s.LoadDefaultSweeperSettings());

    SweeperData first = s[0];
    EXPECT_EQ(first.ID, 0);
    EXPECT_EQ(first.SweeperLevel, 1);
    EXPECT_FALSE(first.IsLocked);
    EXPECT_EQ(first.CleaninSpeed, 9);
    EXPECT_EQ(first.FuelRefillPrice, 120);
    EXPECT_FLOAT_EQ(first.cleanConsumeMultiplier, 1.5f);
    // The capacities are derived, base plus unit times level, and the starting levels are derived
    // from them in turn. Water here is the base 40 plus one upgrade step of 10, which gives 50,
    // and a new sweeper starts with that much.
    EXPECT_EQ(first.SweeperFuelCapacity(), 100);
    EXPECT_EQ(first.SweeperCargoCapacity(), 20);
    EXPECT_EQ(first.SweeperWaterCapacity(), 50);
    EXPECT_EQ(first.ActualFuelLevel, 100) << "tank starts full";
    EXPECT_EQ(first.ActualWaterLevel, 50);
    EXPECT_EQ(first.ActualTrashLevel, 0);

    // A base water capacity of 0 means there is no tank at all. The upgrade step of 10 is not
    // added then, otherwise this sweeper would start with 10.
    EXPECT_EQ(s[1].ActualWaterLevel, 0) << "no water tank, even with a water upgrade";
    EXPECT_EQ(s[2].WaterCapacity, 1) << "an unreadable id is skipped; ' 2 ' is slot 2";
    // Base 1 plus one upgrade step of 10 gives 11.
    EXPECT_EQ(s[2].ActualWaterLevel, 11);
    EXPECT_EQ(s[3].Price, 777) << "the later element of an id wins";
    // Slots that no element names keep a default record. Such a record is not locked, so the lock
    // flag alone does not tell an empty slot from an owned sweeper.
    EXPECT_EQ(s[4], SweeperData{});
    EXPECT_EQ(s[5], SweeperData{});
    EXPECT_FALSE(s[5].IsLocked);
    EXPECT_TRUE(Application::failure().empty());
}

TEST_F(Catalogue, MissionsAreNumberedAndOnlyTheFirstIsOpen) {
    WriteCatalogue("<SweeperMissions>" + Mission("m1") + Mission("m2", 2, 250) + Mission("m3") + Mission("m4") +
                   "</SweeperMissions><SweeperMissions>" + Mission("ignored") + "</SweeperMissions>");
    MissionData m;
    ASSERT_TRUE(m.LoadMissionSettings());
    ASSERT_EQ(m.MissionCount(), 4);
    // MissionIndex counts from 1 while the collection is indexed from 0. The locks follow from the
    // position: the first mission is open and the rest wait to be unlocked.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(m[i].MissionIndex, i + 1);
        EXPECT_EQ(m[i].IsLocked, i > 0);
        EXPECT_FALSE(m[i].IsCompletted);
        EXPECT_EQ(m[i].ComplettedMissionCount, 0);
        // The largest time span stands for "no best time yet", so the first real time is shorter
        // and replaces it without a special case.
        EXPECT_EQ(m[i].BestMissionTime, TimeSpan::MaxValue());
    }
    EXPECT_EQ(m[1].AccomplishCoin, 250);
    EXPECT_EQ(m[1].StartPosition, "Start_A");
    EXPECT_EQ(m[1].RefillWaterPoint, "Water_A");
    EXPECT_EQ(m[1].EmptyTrashPoint, "Trash_A");
    // The lookup returns the position from 0, not MissionIndex: "m3" is at 2 although its
    // MissionIndex is 3. Names are compared with their letter case, and -1 means not found.
    EXPECT_EQ(m.MissionIndexByName("m3"), 2);
    EXPECT_EQ(m.MissionIndexByName("m2"), 1);
    EXPECT_EQ(m.MissionIndexByName("M3"), -1);
    EXPECT_EQ(m.MissionIndexByName("ignored"), -1) << "a second section of the same name is not read";
}

// The result is a mission number counted from 1, and 0 means that no mission qualifies. A mission
// qualifies when it is unlocked and its MinSweeperLevel is not above the sweeper's level. In the
// first case the locked third mission does not end the search, so the fourth is found. In the
// second, level 2 reaches missions 1 and 2 but not 3.
TEST_F(Catalogue, ActualUnlockedMissionIndexIsTheLastQualifyingMission) {
    struct Case { std::vector<bool> locks; std::vector<int> levels; int sweeperLevel; int expected; };
    const Case cases[] = {
        {{false, false, true, false}, {1, 1, 1, 1}, 1, 4},
        {{false, false, false, false}, {1, 2, 3, 4}, 2, 2},
        {{false, true, true}, {1, 1, 1}, 5, 1},
        {{false, false}, {3, 3}, 2, 0},
        {{}, {}, 6, 0},
    };
    for (const Case& c : cases) {
        MissionData m;
        for (size_t i = 0; i < c.locks.size(); ++i) {
            MissionItem item;
            item.MinSweeperLevel = c.levels[i];
            m.Append(item);
            // The lock is written to the stored record after Append, so the case decides it and
            // not the state the record had when it was appended.
            m[static_cast<int>(i)].IsLocked = c.locks[i];
        }
        EXPECT_EQ(m.ActualUnlockedMissionIndex(c.sweeperLevel), c.expected);
    }
}

// The sum base + unit x level is multiplied by the percentage and rounded to the nearest whole
// number, with ties going to the even neighbour. The factors 1.5 and 2.5 are exact in binary, so
// the ties here are real ones. Rounding halves away from zero would give 23, 3, 5 and 11 where 22,
// 2, 4 and 10 are expected.
TEST(SweeperCapacity, SumScaledByTheRemotePercentageRoundsHalfToEven) {
    struct Case { int base, unit, level; float percentage; int expected; };
    const Case cases[] = {
        {10, 5, 1, 1.0f, 15},
        {10, 5, 1, 1.5f, 22},   // 22.5 -> 22
        {1, 0, 0, 2.5f, 2},     // 2.5 -> 2
        {3, 0, 0, 1.5f, 4},     // 4.5 -> 4
        {7, 0, 0, 1.5f, 10},    // 10.5 -> 10
        {5, 0, 0, 1.5f, 8},     // 7.5 -> 8
        {100, 20, 3, 0.0f, 0},
        {0, 0, 0, 1.5f, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SweeperData::ScaledCapacity(c.base, c.unit, c.level, c.percentage), c.expected)
            << c.base << " + " << c.unit << " x " << c.level << " at " << c.percentage;
}

// Commas in the whole part are dropped as group separators without a check of the group size, so
// "1,5" reads as 15 and not as one and a half. A comma at the start or after the decimal point
// makes the text invalid. Spaces around the number, a single sign and an exponent are accepted,
// while "nan" and "inf" are refused although the standard C conversions take them.
TEST_F(Catalogue, ValueSyntax) {
    struct Case { const char* text; bool ok; float value; };
    const Case floats[] = {{"1.5", true, 1.5f}, {" -2.25e1 ", true, -22.5f}, {"1,000.5", true, 1000.5f},
                           {"+.5", true, 0.5f}, {"1,5", true, 15.0f}, {"1.5,0", false, 0}, {"1;5", false, 0},
                           {"", false, 0}, {"nan", false, 0}, {"inf", false, 0}, {",5", false, 0},
                           {"+-5", false, 0}, {"-1,250", true, -1250.0f}};
    for (const Case& c : floats) {
        float v = 0;
        EXPECT_EQ(CatalogueReader::ParseFloat(c.text, v), c.ok) << c.text;
        // The output is compared only for accepted text; for refused text the test promises
        // nothing about it.
        if (c.ok) {
            EXPECT_FLOAT_EQ(v, c.value) << c.text;
        }
    }
    int32_t i = 0;
    EXPECT_TRUE(CatalogueReader::ParseInt(" -2147483648 ", i));
    EXPECT_EQ(i, INT32_MIN);
    EXPECT_TRUE(CatalogueReader::ParseInt("+7", i));
    EXPECT_EQ(i, 7);
    // The first text is one above the largest 32-bit value, so it must be refused and not wrap to
    // a negative number. The others show that the whole text has to be one decimal number.
    for (const char* bad : {"2147483648", "1.0", "0x10", "", "-", "1 2", "--1"}) EXPECT_FALSE(CatalogueReader::ParseInt(bad, i)) << bad;
    bool b = false;
    // Letter case and surrounding white space do not matter, but the words are required: "1" is
    // not taken for true.
    EXPECT_TRUE(CatalogueReader::ParseBool(" TrUe\t", b));
    EXPECT_TRUE(b);
    EXPECT_FALSE(CatalogueReader::ParseBool("1", b));
    GARBAGE_TYPE t{};
    EXPECT_TRUE(CatalogueReader::ParseGarbageType("heavy", t));
    EXPECT_EQ(t, GARBAGE_TYPE::HEAVY);
    // Numbers are accepted when they are the value of an existing kind. -1 is UNKNOWN, whereas 0
    // belongs to none and is refused like an unknown name.
    EXPECT_TRUE(CatalogueReader::ParseGarbageType("-1", t));
    EXPECT_EQ(t, GARBAGE_TYPE::UNKNOWN);
    EXPECT_FALSE(CatalogueReader::ParseGarbageType("0", t)) << "no kind has the value 0";
    EXPECT_FALSE(CatalogueReader::ParseGarbageType("TINY", t));
}

// Each broken catalogue stops its loader with one message; what was read before stays.
TEST_F(Catalogue, FatalDataErrorsNameFileElementAttributeAndValue) {
    // Each case runs one of the three loaders, because a loader reports the errors of its own
    // section.
    enum Loader { Sweepers, Missions, Kinds };
    // `kept`: records loaded before the error (sweeper slots filled + missions + garbage kinds).
    struct Case { const char* label; std::string text; Loader loader; std::string message; int kept = 0; };
    const std::string file = CatalogueFile();
    const Case cases[] = {
        {"bad int", "<GameSettings><SweeperSettings>" + Sweeper(0) + "\n" + Sweeper(1, " FuelCapacity=\"9x\"") +
                        "</SweeperSettings></GameSettings>",
         Sweepers, file + ": Sweeper (line 2): FuelCapacity '9x': not a whole number in the 32-bit range", 1},
        {"bad bool", "<GameSettings><SweeperSettings>" + Sweeper(0, " IsLocked=\"yes\"") + "</SweeperSettings></GameSettings>",
         Sweepers, file + ": Sweeper (line 1): IsLocked 'yes': not \"true\" or \"false\""},
        {"bad float", "<GameSettings><SweeperSettings>" + Sweeper(0, " cleanConsumeMultiplier=\"1,5.0.1\"") +
                          "</SweeperSettings></GameSettings>",
         Sweepers, file + ": Sweeper (line 1): cleanConsumeMultiplier '1,5.0.1': not a number (use \".\" as the decimal point)"},
        {"id out of range", "<GameSettings><SweeperSettings>" + Sweeper(6) + "</SweeperSettings></GameSettings>",
         Sweepers, file + ": Sweeper (line 1): id '6': outside the sweeper slots 0 to 5"},
        {"missing id", "<GameSettings><SweeperSettings><Sweeper/></SweeperSettings></GameSettings>",
         Sweepers, file + ": Sweeper (line 1): id: missing (the attribute is required)"},
        {"missing mission attribute", "<GameSettings><SweeperMissions>" + Mission("ok") +
                                          "<Mission MissionObjName=\"m\"/></SweeperMissions></GameSettings>",
         Missions, file + ": Mission (line 1): MinSweeperLevel: missing (the attribute is required)", 1},
        {"two missions of one name", "<GameSettings><SweeperMissions>" + Mission("m1") + "\n" + Mission("m2") + "\n" +
                                         Mission("m1") + "</SweeperMissions></GameSettings>",
         Missions, file + ": Mission (line 3): MissionObjName 'm1': the name of the mission at line 1 too (names must differ)", 2},
        {"no missions", "<GameSettings>\n<SweeperMissions>\n</SweeperMissions></GameSettings>",
         Missions, file + ": SweeperMissions (line 2): no <Mission> elements in SweeperMissions (the game needs at least one)"},
        {"no mission section", "<GameSettings/>",
         Missions, file + ": GameSettings (line 1): no <Mission> elements in SweeperMissions (the game needs at least one)"},
        {"no sweepers", "<GameSettings><SweeperSettings><!-- none --></SweeperSettings></GameSettings>",
         Sweepers, file + ": SweeperSettings (line 1): no <Sweeper> elements in SweeperSettings (the garage needs at least one)"},
        {"bad garbage type", "<GameSettings><GarbageSettings>" + Garbage("TINY") + "</GarbageSettings></GameSettings>",
         Kinds, file + ": Garbage (line 1): type 'TINY': not a garbage type (SMALL, MEDIUM, LARGE, HEAVY or UNKNOWN)"},
        {"second garbage of a type", "<GameSettings><GarbageSettings>" + Garbage("SMALL") + Garbage("small") +
                                         "</GarbageSettings></GameSettings>",
         Kinds, file + ": Garbage (line 1): type 'small': a second garbage kind of this type", 1},
        {"malformed", "<GameSettings>\n<SweeperSettings>\n</GameSettings>", Sweepers,
         file + ": malformed XML at line 3: Start-end tags mismatch"},
        {"no document element", "<Settings/>", Missions, file + ": no \"GameSettings\" element"},
        {"not text", std::string("<GameSettings>\0</GameSettings>", 30), Kinds, file + ": the resource is not text"},
    };
    for (const Case& c : cases) {
        // The failure text and exit code are global and must be cleared first, or a case could
        // pass on the message of the one before it.
        Application::ResetState();
        // These texts carry their own document element, so they are written as they stand and can
        // also be malformed or have the wrong root.
        WriteCatalogueText(c.text);
        bool ok = true;
        SweeperSettings s;
        MissionData m;
        GarbageData g;
        if (c.loader == Sweepers) ok = s.LoadDefaultSweeperSettings();
        if (c.loader == Missions) ok = m.LoadMissionSettings();
        if (c.loader == Kinds) ok = g.LoadGarbageSettings();
        EXPECT_FALSE(ok) << c.label;
        EXPECT_EQ(Application::failure(), c.message) << c.label;
        EXPECT_EQ(Application::exitCode(), 1) << c.label;
        int filled = 0;
        // An empty slot has a fuel capacity of 0, so a nonzero one marks a slot that was filled.
        for (int i = 0; i < SweeperSettings::kSlotCount; ++i) filled += s[i].FuelCapacity != 0;
        // The two collections whose loader did not run add 0 to the sum. For "bad int" it is 1:
        // the sweeper of slot 0 stays and the broken second one is not stored.
        EXPECT_EQ(filled + m.MissionCount() + g.Count(), c.kept) << c.label;
    }

    Application::ResetState();
    std::filesystem::remove(CatalogueFile());
    // Without the file there is no element or line to point at, so the message names the resource
    // instead of the path.
    MissionData m;
    EXPECT_FALSE(m.LoadMissionSettings());
    EXPECT_EQ(Application::failure(), "raw/GameSettings: the resource is missing");
}

}  // namespace
