// Every file the game writes goes through here: whole files are replaced atomically through a
// temporary file of a unique name beside them, and appended files are opened without following
// a link. Neither can be redirected by a link or a file planted under a known name.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class FileWriter {
public:
    /// Replaces `path` with `size` bytes: written to a new temporary file in the same directory
    /// (created exclusively, name unique), flushed to disk, renamed over `path` and the directory
    /// flushed. On failure the old file is untouched, the temporary is gone, and `error` names
    /// the file and the reason. Temporaries left by an earlier crash are removed.
    static bool WriteAtomic(const std::string& path, const void* data, size_t size, std::string* error = nullptr);
    static bool WriteAtomic(const std::string& path, std::string_view bytes, std::string* error = nullptr) {
        return WriteAtomic(path, bytes.data(), bytes.size(), error);
    }
    /// Appends the bytes with one write to `path` (created when missing). A link or anything but
    /// a plain file at `path` is refused.
    static bool Append(const std::string& path, std::string_view bytes, std::string* error = nullptr);
    /// The prefix of the temporary names used for `path` (".<name>.tmp-" in its directory).
    static std::string TemporaryPrefix(const std::string& path);
};

/// FileWriter::WriteAtomic, under the name the callers have always used.
inline bool WriteFileAtomic(const std::string& path, const void* data, size_t size, std::string* error = nullptr) {
    return FileWriter::WriteAtomic(path, data, size, error);
}
