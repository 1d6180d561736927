// The localisation table: "KEY = text" lines from content/localisation/<Language>.txt.
// Texts may hold colour markup and composite-format placeholders; "\n" in a text is a line break.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class Localization {
public:
    /// Text of a key; the key itself when the table has no such entry (logged once per key).
    /// Loads the default language on first use.
    static const std::string& Get(std::string_view key);
    static bool Exists(std::string_view key);
    /// Sets or adds one entry.
    static void Set(std::string_view key, std::string_view text);

    /// Replaces the table by the entries of `text`; lines that cannot be read are reported as
    /// "<source>:<line>: <problem>" in the log and in `error`, and the other lines still load.
    static bool LoadText(const std::string& text, const std::string& source, std::string* error = nullptr);
    /// Loads content/localisation/<language>.txt; false with the problem logged when it is missing.
    static bool LoadLanguage(const std::string& language);
    static const std::string& language();
    /// Bumped whenever the table changes; labels with a key compare it to refresh.
    static uint32_t version();
    /// Forgets the table (tests); the next Get loads the default language again.
    static void Reset();
};
