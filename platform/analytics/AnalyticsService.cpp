// Analytics events as JSON lines in the data directory.
#include "platform/analytics/AnalyticsService.h"

#include <cstdio>
#include <cstring>

#include "platform/engine/Application.h"
#include "platform/engine/FileWriter.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/Utf8.h"

// The service is built on the first call and shared from then on, so all events work with the same
// failedPath_.
AnalyticsService& AnalyticsService::Get() {
    static AnalyticsService service;
    return service;
}

std::string AnalyticsService::FilePath() { return Application::persistentDataPath() + "/analytics.jsonl"; }

void AnalyticsService::LogEvent(std::string_view name) { Write(name, nullptr, nullptr); }

// An empty parameter or value still passes a non-null pointer, so the line holds "" where the
// overload above gives null.
void AnalyticsService::LogEvent(std::string_view name, std::string_view parameter, std::string_view value) {
    Write(name, &parameter, &value);
}

// Quotes and backslashes are escaped, whole multi-byte sequences are copied as they are, and a raw
// newline never gets through, which keeps one event on one line.
void AnalyticsService::AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            switch (c) {
                case '"': out += "\\\""; break;
                case '\\': out += "\\\\"; break;
                case '\n': out += "\\n"; break;
                case '\r': out += "\\r"; break;
                case '\t': out += "\\t"; break;
                case '\b': out += "\\b"; break;
                case '\f': out += "\\f"; break;
                default:
                    if (c < 0x20 || c == 0x7F) {
                        char buf[8];
                        std::snprintf(buf, sizeof buf, "\\u%04x", c);
                        out += buf;
                    } else {
                        out += static_cast<char>(c);
                    }
            }
            ++i;
            continue;
        }
        // A length of 0 marks a byte that starts no valid sequence. Skipping just that byte lets
        // decoding pick up again at the next one.
        size_t n = Utf8SequenceLength(text, i);
        if (n == 0) {
            out += "\xEF\xBF\xBD";  // U+FFFD keeps the line valid JSON
            ++i;
        } else {
            out.append(text.substr(i, n));
            i += n;
        }
    }
    out += '"';
}

// Negative ticks count as 0, which gives 0001-01-01T00:00:00.000.
std::string AnalyticsService::FormatTicks(int64_t ticks) {
    constexpr int64_t kTicksPerDay = 864'000'000'000;
    if (ticks < 0) ticks = 0;
    int64_t days = ticks / kTicksPerDay;
    int64_t rest = ticks % kTicksPerDay;
    // Civil date from a day count (proleptic Gregorian), counted from 0000-03-01.
    int64_t z = days + 306;  // 0001-01-01 is day 306 after 0000-03-01
    // The calendar repeats every 400 years, or 146097 days. Starting years in March puts the leap
    // day last, so month lengths need no leap-year case.
    int64_t era = z / 146097;
    int64_t doe = z - era * 146097;
    // The divisions take out leap days before dividing by 365: doe 1460, a 29 February, gives 1459
    // / 365 = 3, where 1460 / 365 would already give year 4.
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t year = yoe + era * 400;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March as 0. For ticks 0, doy is 306, so mp is 1532 / 153 = 10, day is 306
    // - 306 + 1 = 1 and month is 1.
    int64_t mp = (5 * doy + 2) / 153;
    int64_t day = doy - (153 * mp + 2) / 5 + 1;
    int64_t month = mp < 10 ? mp + 3 : mp - 9;
    // January and February belong to the March-based year before, so the civil year is one higher.
    if (month <= 2) ++year;
    int64_t ms = rest / 10'000;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04lld-%02lld-%02lldT%02lld:%02lld:%02lld.%03lld",
                  static_cast<long long>(year), static_cast<long long>(month), static_cast<long long>(day),
                  static_cast<long long>(ms / 3'600'000), static_cast<long long>(ms / 60'000 % 60),
                  static_cast<long long>(ms / 1000 % 60), static_cast<long long>(ms % 1000));
    return buf;
}

std::string AnalyticsService::EventLine(int64_t ticks, std::string_view name, const std::string_view* parameter,
                                        const std::string_view* value) {
    std::string line = "{\"time\":\"" + FormatTicks(ticks) + "\",\"name\":";
    AppendJsonString(line, name);
    line += ",\"parameter\":";
    if (parameter) AppendJsonString(line, *parameter); else line += "null";
    line += ",\"value\":";
    // A value counts only together with a parameter; without one it is written as null.
    if (parameter && value) AppendJsonString(line, *value); else line += "null";
    line += "}\n";
    return line;
}

void AnalyticsService::Write(std::string_view name, const std::string_view* parameter, const std::string_view* value) {
    std::string debug = "Analytics: " + std::string(name);
    if (parameter) debug += " " + std::string(*parameter) + "=" + std::string(value ? *value : std::string_view());
    Log::Debug(debug);

    const std::string line = EventLine(Time::NowTicks(), name, parameter, value);
    const std::string path = FilePath();
    // Appending a whole line with one write keeps every line intact even if the game dies later.
    std::string error;
    if (FileWriter::Append(path, line, &error)) {
        // A successful write clears the mark, so a later failure of the same file is logged again.
        if (failedPath_ == path) failedPath_.clear();
        return;
    }
    if (failedPath_ != path) {  // say it once per file, not once per event
        failedPath_ = path;
        Log::Error("Analytics: " + error);
    }
}
