/*
 * Keeps one process-wide table of texts by key, filled by parsing a language file line by line.
 * Get, Exists and Set first call EnsureLoaded, which loads the default language unless a load has
 * already been tried. LoadLanguage reads the file and hands its contents to LoadText, which
 * replaces the entries and also works alone on text from elsewhere. Edits to the entries raise a
 * version number that labels compare with their own copy. Nothing here locks the table.
 */
#include "platform/gui/Localization.h"

#include <unordered_map>
#include <unordered_set>

#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

namespace {

// A transparent hash together with std::equal_to<> lets find take a string_view, so a lookup
// builds no temporary std::string.
struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct Table {
    std::unordered_map<std::string, std::string, StringHash, std::equal_to<>> entries;
    // Besides stopping repeated warnings, this set owns the strings that Get returns for missing
    // keys.
    std::unordered_set<std::string, StringHash, std::equal_to<>> reportedMissing;
    std::string language;
    bool loaded = false;
    uint32_t version = 1;
};

Table& T() {
    static Table t;
    return t;
}

constexpr const char* kDefaultLanguage = "English";

void EnsureLoaded() {
    Table& t = T();
    if (t.loaded) return;
    t.loaded = true;  // before loading: a failed load is not retried on every lookup
    Localization::LoadLanguage(kDefaultLanguage);
}

std::string_view Trim(std::string_view s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string_view::npos) return {};
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// Unknown escapes and a lone trailing backslash stay as written. A doubled backslash is consumed
// as a pair, so \\n gives a backslash followed by the letter n, not a line break.
std::string Unescape(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            char n = s[i + 1];
            if (n == 'n') { out.push_back('\n'); ++i; continue; }
            if (n == 't') { out.push_back('\t'); ++i; continue; }
            if (n == '\\') { out.push_back('\\'); ++i; continue; }
        }
        out.push_back(s[i]);
    }
    return out;
}

}  // namespace

// The returned reference points into the entries or the missing-key set. Later inserts do not move
// it, but LoadText and Reset clear both containers and end its life, and Set can change the text
// behind it.
const std::string& Localization::Get(std::string_view key) {
    EnsureLoaded();
    Table& t = T();
    auto it = t.entries.find(key);
    if (it != t.entries.end()) return it->second;
    auto missing = t.reportedMissing.find(key);
    if (missing == t.reportedMissing.end()) {
        missing = t.reportedMissing.emplace(key).first;
        Log::Warning("Localization: no text for key \"" + std::string(key) + "\" in " +
                     (t.language.empty() ? std::string("the table") : t.language));
    }
    return *missing;
}

bool Localization::Exists(std::string_view key) {
    EnsureLoaded();
    return T().entries.find(key) != T().entries.end();
}

void Localization::Set(std::string_view key, std::string_view text) {
    EnsureLoaded();
    Table& t = T();
    t.entries[std::string(key)] = std::string(text);
    ++t.version;
}

// A false result means at least one line was reported, not that the table is empty. The language
// name is left alone here; LoadLanguage sets it afterwards.
bool Localization::LoadText(const std::string& text, const std::string& source, std::string* error) {
    Table& t = T();
    t.loaded = true;
    t.entries.clear();
    t.reportedMissing.clear();
    bool ok = true;
    std::string problems;
    auto report = [&](int line, const std::string& what) {
        std::string msg = source + ":" + std::to_string(line) + ": " + what;
        Log::Error("Localization: " + msg);
        if (!problems.empty()) problems += "\n";
        problems += msg;
        ok = false;
    };
    size_t pos = 0;
    int lineNo = 0;
    // A UTF-8 byte-order mark at the start is not part of the first key.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) pos = 3;
    // The last line needs no newline: end falls back to text.size(), pos becomes one more than
    // that, and the loop stops.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string_view line = Trim(std::string_view(text).substr(pos, end - pos));
        ++lineNo;
        pos = end + 1;
        if (line.empty() || line[0] == '#' || line.substr(0, 2) == "//") continue;
        // Only the first '=' splits the line, so "A = x = y" gives key "A" and text "x = y".
        size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            report(lineNo, "expected KEY = text");
            continue;
        }
        std::string_view key = Trim(line.substr(0, eq));
        if (key.empty()) {
            report(lineNo, "empty key before '='");
            continue;
        }
        // Trimming comes before unescaping, so a \n or \t written at either end of the text
        // survives.
        std::string value = Unescape(Trim(line.substr(eq + 1)));
        // The map gets a copy of value, which leaves it intact for the duplicate branch below.
        auto [it, inserted] = t.entries.emplace(std::string(key), value);
        if (!inserted) {
            report(lineNo, "key \"" + std::string(key) + "\" is defined twice; the later text is used");
            it->second = std::move(value);
        }
    }
    ++t.version;
    if (error) *error = problems;
    return ok;
}

bool Localization::LoadLanguage(const std::string& language) {
    Table& t = T();
    std::string text;
    std::string path = "localisation/" + language;
    // A failed read keeps the old entries and language, and marks the table loaded so lookups do
    // not try the default.
    if (!Resources::LoadText(path, text)) {
        t.loaded = true;
        Log::Error("Localization: cannot read " + path + ".txt under " + Resources::ContentRoot());
        return false;
    }
    bool ok = LoadText(text, Resources::FindFile(path));
    t.language = language;
    return ok;
}

const std::string& Localization::language() { return T().language; }

uint32_t Localization::version() { return T().version; }

void Localization::Reset() {
    Table& t = T();
    t.entries.clear();
    t.reportedMissing.clear();
    t.language.clear();
    t.loaded = false;
    // The version rises instead of returning to 1, so a label holding an older number still
    // notices the change.
    ++t.version;
}
