// Reads whole files through SDL_RWops: plain files on the desktop, and on a phone the assets
// packed into the application package as well (they are not files there). Every content read
// of the game goes through here.
#pragma once

#include <string>

class FileReader {
public:
    /// Reads the whole file at `path` into `out`; false (with `error` saying why, when given)
    /// when it cannot be opened or read. `out` is left alone on failure.
    static bool Read(const std::string& path, std::string& out, std::string* error = nullptr);
    /// True when `path` names something Read can open (a regular file or a packaged asset).
    static bool Exists(const std::string& path);
};
