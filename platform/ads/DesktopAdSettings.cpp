// Parsing of the desktop ad service's settings.
#include "platform/ads/DesktopAdSettings.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/NumberText.h"
#include "platform/engine/StoredSettings.h"

namespace {

// Returns a view into the caller's text, without a copy. Stripping '\r' lets files with Windows
// line ends parse.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// The whole text must be a finite number: "5s" fails because reading stops before the s. Go by the
// result, since `out` may have been written even on failure.
bool ReadNumber(std::string_view text, double& out) {
    if (text.empty()) return false;
    auto [p, ec] = numbertext::FromChars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && p == text.data() + text.size() && std::isfinite(out);
}

}  // namespace

// Works through the text piece by piece and carries on after a bad entry. Empty pieces are
// skipped, so blank lines and a trailing comma do no harm, and a repeated key takes its last good
// value.
bool DesktopAdSettings::Parse(std::string_view text, DesktopAdSettings& s, std::string& problem) {
    bool ok = true;
    auto report = [&](std::string message) {
        // Only the first problem is kept for the caller; later ones just leave the result false.
        if (ok) problem = std::move(message);
        ok = false;
    };
    const bool multiLine = text.find('\n') != std::string_view::npos;
    int line = 1;
    size_t pos = 0;
    // The last piece sets pos to size + 1, which ends the loop before substr could throw on a
    // start past the end.
    while (pos <= text.size()) {
        size_t end = text.find_first_of(",;\n#", pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view entry = Trim(text.substr(pos, end - pos));
        if (!entry.empty()) {
            std::string where = multiLine ? "line " + std::to_string(line) + ": " : "";
            // The first '=' splits the entry, so "error=a=b" gives the message "a=b". A comma,
            // semicolon or '#' cannot be part of a value, as the text is cut there beforehand.
            size_t eq = entry.find('=');
            if (eq == std::string_view::npos) {
                report(where + "\"" + std::string(entry) + "\" is not key=value");
            } else {
                std::string_view key = Trim(entry.substr(0, eq));
                std::string_view value = Trim(entry.substr(eq + 1));
                double v = 0.0;
                bool isNumber = ReadNumber(value, v);
                // Both limits are allowed values. Anything outside them leaves the field as it
                // was: "fail=2" is reported and failRate keeps its earlier value.
                auto number = [&](auto& field, double lo, double hi) {
                    if (!isNumber || v < lo || v > hi)
                        report(where + std::string(key) + "=" + std::string(value) + ": expected a number from " +
                               std::to_string(static_cast<int>(lo)) + " to " + std::to_string(static_cast<int>(hi)));
                    else
                        field = static_cast<std::decay_t<decltype(field)>>(v);
                };
                if (key == "init") number(s.initTime, 0, 3600);
                else if (key == "load") number(s.loadTime, 0, 3600);
                else if (key == "fail") number(s.failRate, 0, 1);
                else if (key == "video") number(s.videoLength, 0, 3600);
                else if (key == "view") number(s.viewTime, 0, 3600);
                else if (key == "skip") {
                    // No range here, because a negative number is a valid choice.
                    if (!isNumber) report(where + "skip=" + std::string(value) + ": expected a number of seconds (negative: never)");
                    else s.skipAfter = static_cast<float>(v);
                } else if (key == "reward") number(s.reward, 0, 1e9);
                else if (key == "error") s.error = std::string(value);
                else report(where + "unknown setting \"" + std::string(key) +
                            "\" (known: init, load, fail, video, view, skip, reward, error)");
            }
        }
        if (end < text.size() && text[end] == '#') {  // comment: skip to the end of the line
            // Stops on the newline itself, so that the line count below still sees it.
            end = text.find('\n', end);
            if (end == std::string_view::npos) end = text.size();
        }
        if (end < text.size() && text[end] == '\n') ++line;
        pos = end + 1;
    }
    return ok;
}

DesktopAdSettings DesktopAdSettings::FromOptions() {
    DesktopAdSettings s;
    std::string option = Application::GetOption("ads");
    if (option.empty()) return s;
    std::string problem;
    // An '=' anywhere makes the option inline text, so a file path given here must not contain
    // one.
    if (option.find('=') != std::string::npos) {
        if (!Parse(option, s, problem)) Log::Error("Ads settings in --ads \"" + option + "\": " + problem);
        return s;
    }
    std::string text;
    if (!ReadFile(option, text)) {
        Log::Error("Ads settings: cannot read the file " + option + " (given with --ads); using the defaults");
        return s;
    }
    // Bad entries are logged but do not discard the settings read from the rest of the file.
    if (!Parse(text, s, problem)) Log::Error("Ads settings in " + option + ": " + problem);
    return s;
}
