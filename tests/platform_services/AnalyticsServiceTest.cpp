// Analytics events as JSON lines: escaping, time stamps, and the file they are appended to.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "platform/analytics/AnalyticsService.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/remoteconfig/JsonReader.h"

namespace {

// Checks how an analytics event turns into one JSON line and reaches a file. The escaper, the tick
// formatter and the line builder are first tried on their own against expected text; the last test
// then sends events through the shared service and reads the file back with the strict JSON
// reader. The data path is global state, so that test sets it before it sends anything and
// restores it at the end.
TEST(AnalyticsService, EscapesStringsIntoValidJson) {
    struct Case { std::string in; std::string out; };
    // The NUL case passes its length, 9, because a std::string built from a bare literal would end
    // at the NUL. In the last case 0xFF cannot occur in UTF-8 and 0xC3 lacks its second byte, so
    // each of the two becomes its own U+FFFD.
    const Case cases[] = {
        {"plain_name", "\"plain_name\""},
        {"quote\" back\\slash", "\"quote\\\" back\\\\slash\""},
        {"line\nfeed\ttab\rret", "\"line\\nfeed\\ttab\\rret\""},
        {std::string("nul\0bell\x07", 9), "\"nul\\u0000bell\\u0007\""},
        {"caf\xC3\xA9", "\"caf\xC3\xA9\""},                    // UTF-8 kept as it is
        {"bad\xFF\xC3", "\"bad\xEF\xBF\xBD\xEF\xBF\xBD\""},   // broken bytes become U+FFFD
    };
    for (const Case& c : cases) {
        std::string out;
        AnalyticsService::AppendJsonString(out, c.in);
        EXPECT_EQ(out, c.out);
        JsonValue v;
        std::string error;
        ASSERT_TRUE(JsonReader::Parse(out, v, error)) << out << ": " << error;
    }
}

TEST(AnalyticsService, FormatsTheWallClock) {
    EXPECT_EQ(AnalyticsService::FormatTicks(0), "0001-01-01T00:00:00.000");
    EXPECT_EQ(AnalyticsService::FormatTicks(599317056000000000), "1900-03-01T00:00:00.000");
    // Ticks are 100 ns long, so a second has 10,000,000. The last seven digits here, 9999999, are
    // 0.9999999 s and must be cut to .999; rounding would carry into the next second.
    EXPECT_EQ(AnalyticsService::FormatTicks(638448479989999999), "2024-02-29T23:59:58.999");
    EXPECT_EQ(AnalyticsService::FormatTicks(639335762401230000), "2026-12-22T22:44:00.123");
}

TEST(AnalyticsService, LinesCarryNameParameterAndValue) {
    const std::string_view param = "error_value", value = "No \"fill\"";
    EXPECT_EQ(AnalyticsService::EventLine(0, "interstitial_failed", &param, &value),
              "{\"time\":\"0001-01-01T00:00:00.000\",\"name\":\"interstitial_failed\","
              "\"parameter\":\"error_value\",\"value\":\"No \\\"fill\\\"\"}\n");
    // Null pointers give a bare JSON null, not an empty string.
    EXPECT_EQ(AnalyticsService::EventLine(0, "rewarded_req", nullptr, nullptr),
              "{\"time\":\"0001-01-01T00:00:00.000\",\"name\":\"rewarded_req\",\"parameter\":null,\"value\":null}\n");
}

TEST(AnalyticsService, AppendsOneLinePerEventAndLogsIt) {
    const std::string saved = Application::persistentDataPath();
    // The process id keeps parallel runs apart. Leftovers are deleted first because the file is
    // appended to, and old lines would break the count below.
    const auto dir = std::filesystem::temp_directory_path() / ("vardello_analytics_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    Application::SetPersistentDataPath(dir.string());
    Log::ClearCapture();

    AnalyticsService::Get().LogEvent("M01_start", "mission_start", "Sweeper_Mini");
    AnalyticsService::Get().LogEvent("freeplay_clean");

    std::ifstream in(dir / "analytics.jsonl");
    std::string line;
    std::vector<JsonValue> events;
    while (std::getline(in, line)) {
        JsonValue v;
        std::string error;
        ASSERT_TRUE(JsonReader::Parse(line, v, error)) << line << ": " << error;
        events.push_back(v);
    }
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].Find("name")->text, "M01_start");
    EXPECT_EQ(events[0].Find("parameter")->text, "mission_start");
    EXPECT_EQ(events[0].Find("value")->text, "Sweeper_Mini");
    EXPECT_EQ(events[1].Find("name")->text, "freeplay_clean");
    EXPECT_EQ(events[1].Find("parameter")->kind, JsonValue::Kind::Null);
    EXPECT_NE(Log::Captured().find("Analytics: M01_start mission_start=Sweeper_Mini"), std::string::npos);

    // A data directory that cannot be written: one error, not one per event, and no throw.
    Application::SetPersistentDataPath((dir / "missing" / "deeper").string());
    Log::ClearCapture();
    AnalyticsService::Get().LogEvent("a");
    AnalyticsService::Get().LogEvent("b");
    const std::string& log = Log::Captured();
    // Finds the first report, then searches from just past it: a second match would mean one error
    // for each event.
    size_t first = log.find("cannot append to");
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_EQ(log.find("cannot append to", first + 1), std::string::npos) << log;

    Application::SetPersistentDataPath(saved);
    std::filesystem::remove_all(dir);
}

}  // namespace
