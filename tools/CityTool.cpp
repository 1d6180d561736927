// The city tool: reads the hand-drawn layout content/city/Layout.txt and writes the city prefab,
// the road graph, the garbage spots and the traffic loops into the generated content directory.
// Run from the source root: vardello_city --out build/generated-content
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/city/CityModel.h"

namespace {

// Writes to a temporary file beside the target and renames it, so a reader finds either the old
// file or the complete new one. An error from creating the directory is not reported by itself;
// opening the file then fails and is.
bool WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    const std::filesystem::path tmp = path.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary);
        if (!out || !(out << text)) {
            std::fprintf(stderr, "city: cannot write %s\n", tmp.string().c_str());
            return false;
        }
    }
    // The inner scope has closed the stream by now, so the rename moves a finished file.
    std::filesystem::rename(tmp, path, ec);
    if (ec) std::fprintf(stderr, "city: cannot write %s: %s\n", path.string().c_str(), ec.message().c_str());
    return !ec;
}

// Returns the exit code, so main can report and leave in one statement.
int Fail(const std::string& message) {
    std::fprintf(stderr, "city: %s\n", message.c_str());
    return 1;
}

}  // namespace

// Each step fills a part of c that later steps read, so their order is fixed. Nothing is written
// until all of them have succeeded.
int main(int argc, char** argv) {
    std::string outDir, layoutPath = "content/city/Layout.txt";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // A flag without a value falls through to the usage message.
        if (a == "--out" && i + 1 < argc) outDir = argv[++i];
        else if (a == "--layout" && i + 1 < argc) layoutPath = argv[++i];
        else return Fail("usage: vardello_city --out DIR [--layout FILE]");
    }
    if (outDir.empty()) return Fail("usage: vardello_city --out DIR [--layout FILE]");

    city::City c;
    std::string error;
    if (!city::ReadLayout(layoutPath, c.layout, error)) return Fail(error);
    if (!city::BuildNetwork(c.layout, c.net, error)) return Fail(error);
    if (!city::StronglyConnected(c.net))
        return Fail(layoutPath + ": the streets fall apart into pieces that cannot be driven between");
    if (!city::BuildTrafficLoops(c.layout, c.net, c.loops, error)) return Fail(error);
    if (!city::PlaceSpotsAndPoints(c, error)) return Fail(error);

    const std::filesystem::path out(outDir);
    // The chain stops at the first file that fails; files written before it stay.
    if (!WriteFile(out / "Prefabs/City/City.xml", city::WriteCityPrefab(c)) ||
        !WriteFile(out / "city/RoadGraph.xml", city::WriteRoadGraph(c)) ||
        !WriteFile(out / "city/Spots.xml", city::WriteSpots(c)) ||
        !WriteFile(out / "city/TrafficPaths.xml", city::WriteTrafficPaths(c)))
        return 1;
    std::printf("city: %zu streets, %zu graph nodes, %zu traffic loops, %zu garbage spots, %zu pile spots\n",
                c.net.streets.size(), c.net.nodes.size(), c.loops.size(), c.garbage.size(), c.piles.size());
    return 0;
}
