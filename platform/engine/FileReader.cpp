#include "platform/engine/FileReader.h"

#include <sys/stat.h>

#include <SDL.h>

namespace {

// A directory opens as a stream on Linux and reads as nothing: only regular files count. On a
// phone a relative path is an asset in the package, which SDL opens without a file system.
bool Openable(const std::string& path) {
    if (path.empty()) return false;
#ifdef __ANDROID__
    if (path.front() != '/') return true;
#endif
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

bool FileReader::Read(const std::string& path, std::string& out, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = "cannot read " + (path.empty() ? std::string("(no file name)") : path) + ": " + why;
        return false;
    };
    if (!Openable(path)) return fail("no such file");
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) return fail(SDL_GetError());
    std::string bytes;
    Sint64 size = SDL_RWsize(rw);
    if (size > 0) bytes.reserve(static_cast<size_t>(size));
    char chunk[16384];
    for (;;) {
        size_t got = SDL_RWread(rw, chunk, 1, sizeof chunk);
        if (got == 0) break;
        bytes.append(chunk, got);
    }
    // SDL_RWread reports the end and an error alike with 0: a file shorter than its size is an
    // error. Files that do not know their size (size 0 or unknown, as under /proc) read to the end.
    bool complete = size <= 0 || static_cast<Sint64>(bytes.size()) == size;
    std::string why = complete ? "" : SDL_GetError();
    SDL_RWclose(rw);
    if (!complete) return fail(why.empty() ? "read stopped early" : why);
    out = std::move(bytes);
    return true;
}

bool FileReader::Exists(const std::string& path) {
    if (!Openable(path)) return false;
#ifdef __ANDROID__
    if (path.front() != '/') {
        SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
        if (!rw) return false;
        SDL_RWclose(rw);
    }
#endif
    return true;
}
