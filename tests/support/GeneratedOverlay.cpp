#include "support/GeneratedOverlay.h"

#include <filesystem>
#include <fstream>

#include "platform/engine/Resources.h"

namespace fs = std::filesystem;

namespace {
// Links every entry of `from` into `to`, except the directories on the way to a file the test
// writes: those are made real directories holding links, so a file can be added beside the
// generated ones. Here that is every directory: links are cheap and the trees are small.
void LinkTree(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::create_directories(to, ec);
    for (const fs::directory_entry& e : fs::directory_iterator(from, ec)) {
        const fs::path target = to / e.path().filename();
        if (e.is_directory()) LinkTree(e.path(), target);
        else fs::create_symlink(e.path(), target, ec);
    }
}
}  // namespace

GeneratedOverlay::GeneratedOverlay(const std::string& dir) : dir_(dir), previous_(Resources::GeneratedRoot()) {
    std::error_code ec;
    fs::remove_all(dir_, ec);
    fs::create_directories(dir_, ec);
    if (previous_ != Resources::ContentRoot() && fs::is_directory(previous_)) LinkTree(previous_, dir_);
    Resources::SetGeneratedRoot(dir_);
}

GeneratedOverlay::~GeneratedOverlay() {
    Resources::SetGeneratedRoot(previous_);
    std::error_code ec;
    fs::remove_all(dir_, ec);
}

void GeneratedOverlay::Write(const std::string& resourcePath, const std::string& xml) const {
    const fs::path file = fs::path(dir_) / (resourcePath + ".xml");
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    fs::remove(file, ec);  // a link to a generated file is replaced, not written through
    std::ofstream(file) << xml;
    Resources::ClearCache();
}
