// Stored settings: a small key -> int store in the data directory, written atomically.
#pragma once

#include <string>
#include <string_view>

#include "platform/engine/FileWriter.h"

class StoredSettings {
public:
    static bool HasKey(std::string_view key);
    static int GetInt(std::string_view key, int defaultValue = 0);
    /// Sets and writes the store ("settings.ini" in the data directory) at once.
    static void SetInt(std::string_view key, int value);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    /// Forgets the cache so the next read loads the file again (after the data directory changes).
    static void Reload();
};

/// Reads a whole file through FileReader (a packaged asset on a phone); false when it cannot be read.
bool ReadFile(const std::string& path, std::string& out);
