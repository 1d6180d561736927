// Stored settings: a small key -> int store in the data directory, written atomically.
#pragma once

#include <string>
#include <string_view>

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

using PlayerPrefs = StoredSettings;

/// Writes a file through a temporary file in the same directory, flushed and renamed over the
/// target; the old file stays intact on failure. Returns false and sets error on failure.
bool WriteFileAtomic(const std::string& path, const void* data, size_t size, std::string* error = nullptr);
/// Reads a whole file through FileReader (a packaged asset on a phone); false when it cannot be read.
bool ReadFile(const std::string& path, std::string& out);
