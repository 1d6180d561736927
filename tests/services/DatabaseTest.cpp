// Remote tuning values: defaults before any fetch, activation of the stand-in server file on the
// main thread, failed fetches that keep the values in force, and one instance across scenes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "services/Database.h"
#include "support/EngineFixture.h"

namespace {

// Drives the remote values through a JSON file in the test's private data directory. A test writes
// the file, starts a fetch by creating the tagged object, calling Fetch or resuming the
// application, then runs a frame with Step. The outcome of a fetch shows only in that frame, so
// checks before and after Step see different values. Lookups are static and answer without an
// instance, while Fetch needs one. Values in force, the file and the captured log carry over
// between the steps of a test, so the capture is cleared before new lines are checked.
class DatabaseTest : public EngineFixture {
protected:
    void WriteRemote(const std::string& json) { std::ofstream(dataDir() + "/remote_config.json") << json; }
    // Adding the component to an active object starts a fetch at once, so tests write the file
    // before calling this. The result still needs a Step.
    GameObject* MakeDatabase() {
        GameObject* go = Make("Database");
        go->SetTag("Database");
        go->AddComponent<Database>();
        return go;
    }
    // Resumes the search one character after each hit, so overlapping matches count too: "aa" in
    // "aaa" gives 2.
    static size_t Count(const std::string& text, const std::string& what) {
        size_t n = 0;
        for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
        return n;
    }
};

TEST_F(DatabaseTest, DefaultsHoldBeforeAnyFetchEvenWithoutAnInstance) {
    EXPECT_EQ(Database::Instance(), nullptr);
    // A percentage is the integer value times 0.01, so the default of 100 reads as a factor of 1.
    EXPECT_EQ(Database::GetPercentage("sweeper_water_multiply"), 1.0f);
    EXPECT_EQ(Database::GetValue("rewarded_amount").AsLong(), 2500);
    EXPECT_EQ(Database::GetValue("interstitial_freq").AsDouble(), 40.0);
    // A key without a default reads as zero instead of failing.
    EXPECT_EQ(Database::GetValue("no_such_key").AsLong(), 0);

    WriteRemote("{\"sweeper_water_multiply\": 150}");
    MakeDatabase();
    // The fetch is under way: lookups do not wait for it.
    EXPECT_EQ(Database::GetPercentage("sweeper_water_multiply"), 1.0f);
    Step();
    // One frame is enough to activate the file: 150 x 0.01 = 1.5.
    EXPECT_EQ(Database::GetPercentage("sweeper_water_multiply"), 1.5f);
}

TEST_F(DatabaseTest, FetchLogsItsOutcomeAndEveryValueOnTheMainThread) {
    WriteRemote("{\"interstitial_freq\": 0, \"rewarded_amount\": 5000, \"extra_key\": \"hello\"}");
    MakeDatabase();
    EXPECT_NE(Log::Captured().find("Fetching remote config data..."), std::string::npos);
    Log::ClearCapture();
    Step();
    // Compares the whole capture, so order matters: the outcome comes first, then the keys
    // alphabetically. The list joins defaults the file leaves out with keys that have no default,
    // and an explicit 0 replaces the default of 40.
    EXPECT_EQ(Log::Captured(),
              "Remote config fetch completed: True\n"
              "extra_key: hello\n"
              "interstitial_freq: 0\n"
              "refill_panel_length: 100\n"
              "rewarded_amount: 5000\n"
              "sweeper_fueltank_multiply: 100\n"
              "sweeper_trash_multiply: 100\n"
              "sweeper_water_multiply: 100\n");
    // The same file again activates nothing new.
    Log::ClearCapture();
    // False means the fetch worked but changed nothing. A failed fetch logs no completion line at
    // all, so the two cases can be told apart.
    Database::Instance()->Fetch();
    Step();
    EXPECT_NE(Log::Captured().find("Remote config fetch completed: False"), std::string::npos);
}

TEST_F(DatabaseTest, ValuesReadAsTheKeyCallsForAndNonNumbersReadAsTheDefault) {
    WriteRemote(R"({
        "rewarded_amount": "5000",
        "interstitial_freq": 12.5,
        "sweeper_trash_multiply": "lots",
        "refill_panel_length": true,
        "sweeper_water_multiply": 99.9,
        "sweeper_fueltank_multiply": 2e2,
        "unknown_text": "abc"
    })");
    MakeDatabase();
    Step();
    struct Case { const char* key; int64_t asLong; double asDouble; };
    const Case cases[] = {
        {"rewarded_amount", 5000, 5000.0},        // a number written as text counts as a number
        {"interstitial_freq", 12, 12.5},          // a fraction truncates toward zero as an integer
        {"sweeper_trash_multiply", 100, 100.0},   // not a number: the default
        {"refill_panel_length", 100, 100.0},
        {"sweeper_water_multiply", 99, 99.9},
        {"sweeper_fueltank_multiply", 200, 200.0},
        {"unknown_text", 0, 0.0},                 // not a number and no default
    };
    for (const Case& c : cases) {
        RemoteConfigValue v = Database::GetValue(c.key);
        EXPECT_EQ(v.AsLong(), c.asLong) << c.key;
        EXPECT_EQ(v.AsDouble(), c.asDouble) << c.key;
        // The source stays Remote even where the number fell back to the default, because it tells
        // where the value came from and not whether it could be converted.
        EXPECT_EQ(v.source, RemoteConfigValue::Source::Remote) << c.key;
    }
    // The raw text stays readable although the same value reads as 100 when taken as a number.
    EXPECT_EQ(Database::GetValue("sweeper_trash_multiply").AsString(), "lots");
    // Percentages start from the truncated integer, so 99.9 becomes 99 and then 0.99, not 0.999.
    EXPECT_EQ(Database::GetPercentage("sweeper_water_multiply"), 99.0f * 0.01f);
}

TEST_F(DatabaseTest, MissingOrBrokenFileIsAFailedFetchThatKeepsTheValuesInForce) {
    WriteRemote("{\"rewarded_amount\": 4000}");
    MakeDatabase();
    Step();
    ASSERT_EQ(Database::GetValue("rewarded_amount").AsLong(), 4000);

    struct Case { const char* content; const char* message; };
    const Case cases[] = {
        {"{\"rewarded_amount\": 1,\n \"interstitial_freq\": }", "remote_config.json: line 2, column 23: unexpected '}'"},
        {"[1, 2]", "remote_config.json: the file must hold one JSON object"},
        {"{\"rewarded_amount\": [1]}", "key \"rewarded_amount\": a value must be a number, a string or a boolean"},
        {nullptr, "remote_config.json: no such file; keeping the values in force"},
    };
    for (const Case& c : cases) {
        if (c.content) WriteRemote(c.content);
        else std::filesystem::remove(dataDir() + "/remote_config.json");
        // Without this, messages of the previous case could satisfy or spoil the searches below.
        Log::ClearCapture();
        Database::Instance()->Fetch();
        Step();
        const std::string& log = Log::Captured();
        EXPECT_NE(log.find(c.message), std::string::npos) << log;
        EXPECT_EQ(log.find("fetch completed"), std::string::npos) << log;
        EXPECT_EQ(Database::GetValue("rewarded_amount").AsLong(), 4000);
    }

    // An option names another file.
    Application::SetOption("remote-config", dataDir() + "/other.json");
    // The same instance follows the new option, so the path is looked up for a fetch and not fixed
    // when the component is created.
    Database::Instance()->Fetch();
    Step();
    EXPECT_NE(Log::Captured().find("Remote config fetch failed, keeping the values in force: " + dataDir() +
                                   "/other.json: no such file"), std::string::npos) << Log::Captured();
    std::ofstream(dataDir() + "/other.json") << "{\"rewarded_amount\": 7}";
    Database::Instance()->Fetch();
    Step();
    EXPECT_EQ(Database::GetValue("rewarded_amount").AsLong(), 7);
    Application::SetOption("remote-config", "");
}

TEST_F(DatabaseTest, OneInstanceAcrossScenesButEveryCreationAndResumeFetches) {
    const std::string scene = R"(<Scene name="Menu"><GameObject name="Database" tag="Database"><Database/></GameObject></Scene>)";
    ASSERT_EQ(LoadScene(scene), "");
    Database* first = Database::Instance();
    ASSERT_NE(first, nullptr);
    for (int i = 0; i < 3; ++i) {
        // Each reload creates another Database object from the scene text. The first one survives
        // and the newcomer goes away, but not before it has started a fetch of its own.
        ASSERT_EQ(LoadScene(scene), "");
        Step();
    }
    EXPECT_EQ(Database::Instance(), first);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Database").size(), 1u);
    // One fetch from the first load plus three from the reloads.
    EXPECT_EQ(Count(Log::Captured(), "Fetching remote config data..."), 4u);
    EXPECT_EQ(Count(Log::Captured(), "Remote config fetch completed"), 0u);  // no file: each failed

    // Overlapping fetches each complete on their own.
    WriteRemote("{\"rewarded_amount\": 3}");
    Log::ClearCapture();
    engine().NotifyApplicationPause(true);  // going to the background does nothing
    engine().NotifyApplicationPause(false);
    engine().NotifyApplicationPause(true);
    engine().NotifyApplicationPause(false);
    EXPECT_EQ(Count(Log::Captured(), "Fetching remote config data..."), 2u);
    Step();
    // Both fetches finish within the single Step. The first brings in the 3 and reports True; the
    // second finds the same values in force and reports False.
    EXPECT_EQ(Count(Log::Captured(), "Remote config fetch completed: True"), 1u) << Log::Captured();
    EXPECT_EQ(Count(Log::Captured(), "Remote config fetch completed: False"), 1u);
    EXPECT_EQ(Database::GetValue("rewarded_amount").AsLong(), 3);
}

}  // namespace
