// Stored settings in "settings.ini" (key=value lines).
#include "platform/engine/StoredSettings.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <map>
#include <sstream>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/FileReader.h"
#include "platform/engine/Log.h"

// Holds integer settings in memory and keeps them in step with a text file. The public calls share
// one process-wide Store: EnsureLoaded fills it from the file when needed, and a change edits the
// map and has SaveStore write the whole file again. Lines that do not parse are carried along in
// the Store, so a save does not lose them. There is no locking, so calls must not overlap between
// threads.
bool ReadFile(const std::string& path, std::string& out) { return FileReader::Read(path, out); }

namespace {
struct Store {
    bool loaded = false;
    std::string loadedFrom;
    // The transparent comparator lets find take a string_view without building a string first.
    std::map<std::string, int, std::less<>> values;
    std::vector<std::string> unread;  // lines that could not be read, written back as they were
};
Store& S() {
    static Store s;
    return s;
}
std::string FilePath() { return Application::persistentDataPath() + "/settings.ini"; }
constexpr const char* kHeader = "# Vardello stored settings";

// "key=value" with a 32-bit integer value; false for anything else.
bool ParseLine(std::string_view line, std::string& key, int& value) {
    size_t eq = line.find('=');
    if (eq == std::string_view::npos || eq == 0) return false;
    std::string_view number = line.substr(eq + 1);
    // from_chars accepts a minus sign but no plus, so a leading plus is dropped here: "a=+5" gives
    // 5.
    if (!number.empty() && number.front() == '+') number.remove_prefix(1);
    int64_t v = 0;
    auto r = std::from_chars(number.data(), number.data() + number.size(), v);
    // The parse must end exactly at the end of the line, so "a=5x" and "a=5 " are both refused.
    if (number.empty() || r.ec != std::errc() || r.ptr != number.data() + number.size()) return false;
    // 2147483648 fits the 64-bit parse and is refused here; a number too long even for 64 bits has
    // already failed in from_chars.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
    key.assign(line.substr(0, eq));
    value = static_cast<int>(v);
    return true;
}

void EnsureLoaded() {
    Store& s = S();
    std::string path = FilePath();
    // The path is compared on each call, so a changed data directory causes a reload even without
    // Reload.
    if (s.loaded && s.loadedFrom == path) return;
    // Set before the read, so a missing file counts as an empty store and is not tried again on
    // every call.
    s.loaded = true;
    s.loadedFrom = path;
    s.values.clear();
    s.unread.clear();
    std::string text;
    if (!ReadFile(path, text)) return;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();  // written on another system
        // SaveStore writes the header itself; keeping it among the unread lines would add another
        // copy with each save.
        if (line.empty() || line == kHeader) continue;
        std::string key;
        int value = 0;
        if (line[0] != '#' && ParseLine(line, key, value)) {
            // When a key appears twice, the later line wins.
            s.values[key] = value;
            continue;
        }
        if (line[0] != '#')
            Log::Warning(path + ":" + std::to_string(lineNo) + ": setting '" + line +
                         "' is not key=integer (32 bits): ignored, and kept in the file");
        // Comment lines also end up here, without a warning, and a save puts them above the
        // values.
        s.unread.push_back(line);
    }
}

void SaveStore() {
    std::string text = std::string(kHeader) + "\n";
    for (const std::string& line : S().unread) text += line + "\n";
    for (const auto& [k, v] : S().values) text += k + "=" + std::to_string(v) + "\n";
    std::string error;
    if (!FileWriter::WriteAtomic(FilePath(), text, &error)) Log::Error("Settings not saved: " + error);
}

// A value set or deleted replaces an unreadable line of the same key.
void ForgetUnread(std::string_view key) {
    std::vector<std::string>& unread = S().unread;
    std::erase_if(unread, [key](const std::string& line) {
        // The '=' must follow the key directly, so "vol" does not match "volume=x"; the size test
        // keeps that index inside the line.
        return line.size() > key.size() && line.compare(0, key.size(), key) == 0 && line[key.size()] == '=';
    });
}

bool ValidKey(std::string_view key) {
    return !key.empty() && key.find_first_of("=\n\r#") == std::string_view::npos;
}
}  // namespace

bool StoredSettings::HasKey(std::string_view key) {
    EnsureLoaded();
    return S().values.find(key) != S().values.end();
}

int StoredSettings::GetInt(std::string_view key, int defaultValue) {
    EnsureLoaded();
    auto it = S().values.find(key);
    return it == S().values.end() ? defaultValue : it->second;
}

void StoredSettings::SetInt(std::string_view key, int value) {
    if (!ValidKey(key)) {
        Log::Error("Settings: invalid key '" + std::string(key) + "'");
        return;
    }
    // Loading comes before the change, because SaveStore writes only what is in memory and would
    // otherwise drop the file's other settings.
    EnsureLoaded();
    S().values[std::string(key)] = value;
    ForgetUnread(key);
    SaveStore();
}

void StoredSettings::DeleteKey(std::string_view key) {
    EnsureLoaded();
    auto it = S().values.find(key);
    if (it == S().values.end()) return;
    S().values.erase(it);
    ForgetUnread(key);
    SaveStore();
}

void StoredSettings::DeleteAll() {
    EnsureLoaded();
    S().values.clear();
    S().unread.clear();
    SaveStore();
}

void StoredSettings::Reload() { S().loaded = false; }
