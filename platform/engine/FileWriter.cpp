// Atomic replacement and safe appending of files.
#include "platform/engine/FileWriter.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The temporary file must share the target's directory, since rename cannot cross file systems.
// "a/b.txt" gives "a", "/b.txt" gives "/", and a bare "b.txt" gives ".".
std::string DirectoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Loops because write may accept fewer bytes than asked. On false, errno holds the reason, and
// callers must read it before another call changes it.
bool WriteAll(int fd, const char* p, size_t left) {
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // A zero return sets no errno and would repeat forever, so it is turned into an I/O error.
        if (n == 0) { errno = EIO; return false; }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Temporaries of `path` that an earlier run left behind when it died between creating and
// renaming one. Unlinking never follows a link, so whatever sits under such a name only loses
// that name.
void RemoveLeftovers(const std::string& dir, const std::string& prefix) {
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    // Names are collected first, so the directory does not change while readdir walks it.
    std::vector<std::string> stale;
    while (dirent* e = ::readdir(d)) {
        if (std::strncmp(e->d_name, prefix.c_str(), prefix.size()) == 0) stale.emplace_back(e->d_name);
    }
    ::closedir(d);
    for (const std::string& name : stale) ::unlink((dir + "/" + name).c_str());
}

}  // namespace

// "saves/a.json" gives ".a.json.tmp-". WriteAtomic both creates and clears temporaries by this
// prefix, so the two stay in step.
std::string FileWriter::TemporaryPrefix(const std::string& path) { return "." + NameOf(path) + ".tmp-"; }

bool FileWriter::WriteAtomic(const std::string& path, const void* data, size_t size, std::string* error) {
    auto fail = [&](const std::string& what, int err) {
        if (error) *error = what + ": " + std::strerror(err);
        return false;
    };
    if (path.empty() || path.back() == '/') return fail("cannot write \"" + path + "\"", EISDIR);
    const std::string dir = DirectoryOf(path);
    const std::string prefix = TemporaryPrefix(path);
    RemoveLeftovers(dir, prefix);

    std::string tmp = dir + "/" + prefix + "XXXXXX";
    // mkostemp overwrites the six X characters in place, so it needs a writable, null-terminated
    // buffer.
    std::vector<char> name(tmp.begin(), tmp.end());
    name.push_back('\0');
    // mkostemp creates the file with O_CREAT | O_EXCL: it never opens something that exists.
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return fail("cannot write " + path + " (no temporary file in " + dir + ")", errno);
    tmp.assign(name.data());
    auto abandon = [&](const std::string& what) {
        // Saved first, because close and unlink may overwrite errno.
        int err = errno;
        if (fd >= 0) ::close(fd);
        ::unlink(tmp.c_str());
        return fail(what, err);
    };
    // mkostemp creates the file as 0600; fchmod sets 0644 exactly, whatever the umask.
    if (::fchmod(fd, 0644) != 0) return abandon("cannot write " + path);
    if (!WriteAll(fd, static_cast<const char*>(data), size)) return abandon("cannot write " + path);
    // The data must reach the disk before the rename, or a crash could leave `path` naming an
    // incomplete file.
    if (::fsync(fd) != 0) return abandon("cannot write " + path + " (flush)");
    int closed = ::close(fd);
    // Keeps abandon from closing the descriptor a second time.
    fd = -1;
    if (closed != 0) return abandon("cannot write " + path + " (close)");
    // rename replaces the name itself: a link at `path` is replaced, never followed.
    if (::rename(tmp.c_str(), path.c_str()) != 0) return abandon("cannot replace " + path);
    // Best effort: the new file is already in place, so a failure here still returns true.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);  // makes the rename durable; the data is already safe without it
        ::close(dfd);
    }
    return true;
}

bool FileWriter::Append(const std::string& path, std::string_view bytes, std::string* error) {
    auto fail = [&](const std::string& what, int err) {
        if (error) *error = what + ": " + std::strerror(err);
        return false;
    };
    // O_NOFOLLOW makes a link as the last path component fail with ELOOP, and O_NONBLOCK keeps the
    // open from hanging on a FIFO without a reader.
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0 && errno == ELOOP) {
        if (error) *error = "cannot append to " + path + ": it is a symbolic link";
        return false;
    }
    if (fd < 0) return fail("cannot append to " + path, errno);
    struct stat st {};
    // Checks the opened descriptor rather than the path, so the file tested is the one written.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail("cannot append to " + path + " (not a plain file)", EINVAL);
    }
    bool ok = WriteAll(fd, bytes.data(), bytes.size());
    int err = errno;
    // A close error counts only if the write succeeded, so the first failure is reported.
    if (::close(fd) != 0 && ok) { ok = false; err = errno; }
    return ok || fail("cannot append to " + path, err);
}
