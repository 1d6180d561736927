// Writes the game's models (models/*.glb) into the generated content directory:
// `vardello_models --out DIR`. Deterministic: the same tool writes the same bytes, and a file
// whose bytes did not change is left alone.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>

#include "tools/ModelToolModels.h"

namespace {

bool WriteIfChanged(const std::string& path, const std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (in) {
        std::stringstream old;
        old << in.rdbuf();
        if (old.str() == bytes) return true;
    }
    std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return false;
    }
    return std::rename(tmp.c_str(), path.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out;
    // Stopping at i + 1 < argc keeps argv[i + 1] in range, so a trailing --out without a value is
    // ignored; when repeated, the last one wins.
    for (int i = 1; i + 1 < argc; ++i) if (std::string(argv[i]) == "--out") out = argv[i + 1];
    if (out.empty()) {
        std::fprintf(stderr, "usage: vardello_models --out DIR\n");
        return 2;
    }
    std::string dir = out + "/models";
    ::mkdir(out.c_str(), 0755);
    ::mkdir(dir.c_str(), 0755);
    int written = 0;
    for (auto family : {modeltool::Sweepers, modeltool::Cars, modeltool::Props, modeltool::Buildings,
                        modeltool::GarbageAndDecals, modeltool::Markers}) {
        for (const modeltool::ModelBuilder& b : family()) {
            std::string path = dir + "/" + b.name() + ".glb";
            if (!WriteIfChanged(path, b.WriteGlb())) {
                std::fprintf(stderr, "vardello_models: cannot write %s\n", path.c_str());
                return 1;
            }
            ++written;
        }
    }
    std::printf("vardello_models: %d models in %s\n", written, dir.c_str());
    return 0;
}
