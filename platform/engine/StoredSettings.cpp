// Stored settings in "settings.ini" (key=value lines), and atomic file writes.
#include "platform/engine/StoredSettings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/engine/Application.h"
#include "platform/engine/FileReader.h"
#include "platform/engine/Log.h"

bool ReadFile(const std::string& path, std::string& out) { return FileReader::Read(path, out); }

bool WriteFileAtomic(const std::string& path, const void* data, size_t size, std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error) *error = what + " " + path + ": " + std::strerror(errno);
        return false;
    };
    std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("cannot create");
    const char* p = static_cast<const char*>(data);
    size_t left = size;
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            int saved = errno;
            ::close(fd);
            ::unlink(tmp.c_str());
            errno = saved;
            return fail("cannot write");
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) {
        int saved = errno;
        ::close(fd);
        ::unlink(tmp.c_str());
        errno = saved;
        return fail("cannot flush");
    }
    ::close(fd);
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        int saved = errno;
        ::unlink(tmp.c_str());
        errno = saved;
        return fail("cannot replace");
    }
    // Make the rename itself durable.
    std::string dir = path.substr(0, path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/'));
    if (dir.empty()) dir = ".";
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

namespace {
struct Store {
    bool loaded = false;
    std::string loadedFrom;
    std::map<std::string, int, std::less<>> values;
};
Store& S() {
    static Store s;
    return s;
}
std::string FilePath() { return Application::persistentDataPath() + "/settings.ini"; }

void EnsureLoaded() {
    Store& s = S();
    std::string path = FilePath();
    if (s.loaded && s.loadedFrom == path) return;
    s.loaded = true;
    s.loadedFrom = path;
    s.values.clear();
    std::string text;
    if (!ReadFile(path, text)) return;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.empty() || line[0] == '#') continue;
        size_t eq = line.find('=');
        char* end = nullptr;
        long v = eq == std::string::npos ? 0 : std::strtol(line.c_str() + eq + 1, &end, 10);
        if (eq == std::string::npos || eq == 0 || !end || *end != '\0') {
            Log::Warning(path + ":" + std::to_string(lineNo) + ": ignored malformed setting '" + line + "'");
            continue;
        }
        s.values[line.substr(0, eq)] = static_cast<int>(v);
    }
}

void SaveStore() {
    std::string text = "# Vardello stored settings\n";
    for (const auto& [k, v] : S().values) text += k + "=" + std::to_string(v) + "\n";
    std::string error;
    if (!WriteFileAtomic(FilePath(), text.data(), text.size(), &error)) Log::Error("Settings not saved: " + error);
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
    EnsureLoaded();
    S().values[std::string(key)] = value;
    SaveStore();
}

void StoredSettings::DeleteKey(std::string_view key) {
    EnsureLoaded();
    auto it = S().values.find(key);
    if (it == S().values.end()) return;
    S().values.erase(it);
    SaveStore();
}

void StoredSettings::DeleteAll() {
    EnsureLoaded();
    S().values.clear();
    SaveStore();
}

void StoredSettings::Reload() { S().loaded = false; }
