// The analytics service: every event becomes one JSON line appended to "analytics.jsonl" in the
// data directory, and a debug-log line. Events carry at most one string parameter:
//   {"time":"2026-12-22T22:44:00.123","name":"M01_start","parameter":"mission_start","value":"Sweeper_Mini"}
// "parameter" and "value" are null for an event without one. The time is the game's wall clock
// (local time; virtual and repeatable in headless runs).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class AnalyticsService {
public:
    static AnalyticsService& Get();

    /// Reports an event without a parameter.
    void LogEvent(std::string_view name);
    /// Reports an event with one string parameter.
    void LogEvent(std::string_view name, std::string_view parameter, std::string_view value);

    /// The file events are appended to.
    static std::string FilePath();
    /// One event as a JSON line, with its newline; `parameter` null for none.
    static std::string EventLine(int64_t ticks, std::string_view name, const std::string_view* parameter,
                                 const std::string_view* value);
    /// Appends `text` as a JSON string literal; invalid UTF-8 bytes become U+FFFD.
    static void AppendJsonString(std::string& out, std::string_view text);
    /// 100-ns ticks since 0001-01-01 as "YYYY-MM-DDTHH:MM:SS.mmm".
    static std::string FormatTicks(int64_t ticks);

private:
    AnalyticsService() = default;
    void Write(std::string_view name, const std::string_view* parameter, const std::string_view* value);

    std::string failedPath_;  // the file that could not be written last (reported once)
};
