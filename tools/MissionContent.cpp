// Writes the mission and free-play content: Prefabs/Missions/Mission_001 ... Mission_012 and
// Prefabs/Missions/Freeplay, from the city's garbage and pile spots, the city's named points,
// the catalogue and the mission content table of content/README.md.
//   vardello_missions --out <generated-content> [--readme FILE] [--catalogue FILE]
//                     [--spots FILE] [--city FILE] [--graph FILE]
// Run at build time after the city tool; the same inputs always give the same files.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <pugixml.hpp>

namespace {

namespace fs = std::filesystem;

// ---- Tuning of the layout ----
constexpr float kPointClearance = 12.0f;   // no garbage this close to a start, water or trash point
// Measured between spots. Where heaps are laid the spots move further apart, so the facing ends of
// two heaps keep this distance too.
constexpr float kItemSpacing = 2.5f;       // least distance between two items of a mission
constexpr float kPileRadius = 1.1f;        // the items of a pile lie round its spot at this distance
// Larger missions lay their garbage in small heaps of two or three items along the lane, so a
// route of a hundred items is not a hundred stops: this many metres apart along the lane.
constexpr float kClusterStep = 1.7f;
constexpr int kClusterTwoFrom = 30;        // missions of this many items lay two a spot
constexpr int kClusterThreeFrom = 60;      // and three from here on
// Only passed on to the FreeplayManager; the number of piles written follows the city's pile
// spots.
constexpr int kFreeplayStartPiles = 65;
constexpr float kFreeplayRespawnDistance = 100.0f;
// These three must match the names of objects tagged MissionStartPoint in the city, or
// BuildFreeplay stops the build.
const char* kFreeplayStart = "Start_Depot";
const char* kFreeplayWater = "Water_Depot";
const char* kFreeplayTrash = "Trash_Recycling";

// The values index the counts, the cargo sizes and kKindNames, and they follow the order of the
// README's SMALL to HEAVY columns. A new kind or a new order has to change all of these together.
enum Kind { kSmall = 0, kMedium, kLarge, kHeavy, kKindCount };
const char* kKindNames[kKindCount] = {"SMALL", "MEDIUM", "LARGE", "HEAVY"};

// Not derived from std::exception, so main needs a handler of its own for it.
struct Failure {
    std::string message;
};
[[noreturn]] void Fail(const std::string& message) { throw Failure{message}; }

// Rounds to two decimals and drops what is not needed: 12.50 becomes 12.5 and 3.00 becomes 3.
// Stripping zeros stops at the point, so 100.00 keeps its 100. A tiny negative value would print
// as -0 and is written as 0.
std::string Num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}

/// A small deterministic generator (xorshift), seeded per mission.
struct Random {
    uint32_t s;
    // A xorshift state of zero stays zero for ever; the + 1 gives seed 0 a usable state.
    explicit Random(uint32_t seed) : s(seed * 2654435761u + 1u) {}
    uint32_t Next() {
        s ^= s << 13; s ^= s >> 17; s ^= s << 5;
        return s;
    }
    // In steps of 0.00001 from 0 up to 0.99999, never 1. Times 360 and rounded down, that gives
    // whole degrees from 0 to 359.
    float Unit() { return static_cast<float>(Next() % 100000u) / 100000.0f; }
    // Swaps each element, from the last down, with one at or before it. The order depends on Next
    // alone and not on a library's shuffle, whose result may differ between platforms.
    template <class T> void Shuffle(std::vector<T>& v) {
        for (size_t i = v.size(); i > 1; --i) std::swap(v[i - 1], v[Next() % i]);
    }
};

// ---- Inputs ----

struct Spot {
    glm::vec3 p{0.0f};
    std::string district;
    std::string place;
};

// Carries no number: the position in the catalogue gives it, the first record being mission 1.
struct MissionRecord {   // from the catalogue
    std::string start;
    int icon = -1;       // -1 NONE, 0 ACID, 1 OIL, 2 SAND
};

// items and units could be worked out from counts; they are kept as the row states them so that
// BuildMission can compare the two. line is there for its messages.
struct ContentRow {      // from the README table
    int number = 0;
    int line = 0;
    std::vector<std::string> districts;
    int counts[kKindCount] = {};
    int stains = 0;
    int items = 0;
    int units = 0;
};

// Drops backticks too, so a cell set as code reads like a plain one, and the carriage return of a
// file with Windows line ends.
std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t`");
    size_t b = s.find_last_not_of(" \t`\r");
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// Starts after the leading bar and keeps a cell only when its closing bar comes, so "| 1 | m1 | 10
// |" gives 1, m1 and 10. Text after the last bar is dropped.
std::vector<std::string> Cells(const std::string& line) {
    std::vector<std::string> cells;
    std::string cur;
    for (size_t i = 1; i < line.size(); ++i) {
        if (line[i] == '|') { cells.push_back(Trim(cur)); cur.clear(); }
        else cur += line[i];
    }
    return cells;
}

// Takes whole numbers from zero up. stoi would accept "12x" as 12, so the number of characters
// used is compared with the length.
int ToInt(const std::string& text, const std::string& where) {
    try {
        size_t used = 0;
        int v = std::stoi(text, &used);
        if (used == text.size() && v >= 0) return v;
    } catch (...) {
    }
    // Reached for a bad value as well as for text stoi throws on, such as an empty or too large
    // one. It stands outside the try, where catch (...) would swallow its Failure.
    Fail(where + ": '" + text + "' is not a count");
}

/// The README's two mission tables: suggested cargo units by mission, and the content rows.
void ReadReadme(const std::string& path, std::map<int, int>& suggested, std::vector<ContentRow>& rows) {
    std::ifstream in(path);
    if (!in) Fail(path + ": cannot read the file");
    std::string line;
    int lineNo = 0;
    // Which table the current line belongs to. A header row sets it, and the next line that does
    // not start with a bar ends it.
    enum { None, Suggested, Content } table = None;
    int unitsColumn = -1;
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.empty() || line[0] != '|') { table = None; continue; }
        std::vector<std::string> cells = Cells(line);
        if (cells.empty()) continue;
        // Each header starts from None, so the rows of any other table whose first column is # are
        // skipped and not misread.
        if (cells[0] == "#") {
            table = None;
            for (size_t i = 0; i < cells.size(); ++i)
                if (cells[i].rfind("suggested garbage", 0) == 0) { table = Suggested; unitsColumn = static_cast<int>(i); }
            if (cells.size() == 9 && cells[1] == "districts" && cells[2] == "SMALL") table = Content;
            continue;
        }
        if (cells[0].rfind("---", 0) == 0 || table == None) continue;
        const std::string where = path + ":" + std::to_string(lineNo);
        if (table == Suggested) {
            // The column was found in the header, so a short row could end before it.
            if (unitsColumn >= static_cast<int>(cells.size())) Fail(where + ": the row has no suggested garbage");
            suggested[ToInt(cells[0], where)] = ToInt(cells[static_cast<size_t>(unitsColumn)], where);
            continue;
        }
        // The cells are read by position up to index 8 below, so the count has to be right first.
        if (cells.size() != 9) Fail(where + ": a mission content row has 9 cells, this one " + std::to_string(cells.size()));
        ContentRow r;
        r.line = lineNo;
        r.number = ToInt(cells[0], where);
        std::stringstream ds(cells[1]);
        std::string d;
        while (std::getline(ds, d, ',')) if (!Trim(d).empty()) r.districts.push_back(Trim(d));
        if (r.districts.empty()) Fail(where + ": no districts");
        // Cells 2 to 5 hold the kinds in the order of Kind.
        for (int k = 0; k < kKindCount; ++k) r.counts[k] = ToInt(cells[2 + static_cast<size_t>(k)], where);
        r.stains = ToInt(cells[6], where);
        r.items = ToInt(cells[7], where);
        r.units = ToInt(cells[8], where);
        rows.push_back(r);
    }
    if (suggested.empty()) Fail(path + ": no mission table with a 'suggested garbage' column");
    if (rows.empty()) Fail(path + ": no mission content table ('| # | districts | SMALL | ...')");
}

// Fails on a missing or malformed file. Nodes point into the document, so each caller keeps it in
// a local variable for as long as it reads from it.
pugi::xml_document Load(const std::string& path) {
    pugi::xml_document doc;
    pugi::xml_parse_result r = doc.load_file(path.c_str());
    if (!r) Fail(path + ": " + r.description() + " at byte " + std::to_string(r.offset));
    return doc;
}

// Appends the missions in file order, which is what numbers them.
void ReadCatalogue(const std::string& path, std::vector<MissionRecord>& missions, int cargo[kKindCount]) {
    pugi::xml_document doc = Load(path);
    for (pugi::xml_node m : doc.child("GameSettings").child("SweeperMissions").children("Mission")) {
        MissionRecord r;
        r.start = m.attribute("StartPosition").value();
        r.icon = m.attribute("MissionIconNr").as_int(-1);
        missions.push_back(r);
    }
    // Zero marks a kind the catalogue has not given, and the check at the end then names it.
    for (int k = 0; k < kKindCount; ++k) cargo[k] = 0;
    for (pugi::xml_node g : doc.child("GameSettings").child("GarbageSettings").children("Garbage"))
        for (int k = 0; k < kKindCount; ++k)
            if (std::string(g.attribute("type").value()) == kKindNames[k]) cargo[k] = g.attribute("CargoSpace").as_int();
    if (missions.empty()) Fail(path + ": no missions");
    for (int k = 0; k < kKindCount; ++k)
        if (cargo[k] <= 0) Fail(path + ": no cargo space for garbage kind " + kKindNames[k]);
}

// Sorts the spots into two lists by element name, keeping file order, and passes over other
// elements. That order decides ties between equally near spots and the numbering of the piles.
void ReadSpots(const std::string& path, std::vector<Spot>& garbage, std::vector<Spot>& piles) {
    pugi::xml_document doc = Load(path);
    pugi::xml_node root = doc.child("Spots");
    if (!root) Fail(path + ": no <Spots> element");
    for (pugi::xml_node n : root.children()) {
        const std::string name = n.name();
        if (name != "Garbage" && name != "Pile") continue;
        Spot s;
        s.p = glm::vec3(n.attribute("x").as_float(), n.attribute("y").as_float(), n.attribute("z").as_float());
        s.district = n.attribute("district").value();
        s.place = n.attribute("place").value();
        // A missing attribute reads as 0, which would pass for a real coordinate, so its presence
        // is checked too. A missing y is accepted as ground level 0.
        if (!std::isfinite(s.p.x) || !std::isfinite(s.p.z) || !n.attribute("x") || !n.attribute("z"))
            Fail(path + ": a <" + name + "> spot without a position");
        (name == "Garbage" ? garbage : piles).push_back(s);
    }
}

/// The lane-centre segments of the road graph (for the lane's direction at a spot).
struct Segment { glm::vec2 a, b; };

// from and to are used as positions in the list of nodes and the id attribute is not read, so the
// nodes must stand in the file in id order from 0.
std::vector<Segment> ReadGraph(const std::string& path) {
    pugi::xml_document doc = Load(path);
    pugi::xml_node root = doc.child("RoadGraph");
    std::vector<glm::vec2> nodes;
    for (pugi::xml_node n : root.children("Node")) nodes.emplace_back(n.attribute("x").as_float(), n.attribute("z").as_float());
    std::vector<Segment> segments;
    for (pugi::xml_node l : root.children("Link")) {
        const size_t a = l.attribute("from").as_uint(), b = l.attribute("to").as_uint();
        // Links that name no node or join a node to itself are left out, and the file is refused
        // only if none remain.
        if (a < nodes.size() && b < nodes.size() && a != b) segments.push_back({nodes[a], nodes[b]});
    }
    if (segments.empty()) Fail(path + ": no links");
    return segments;
}

/// Distance from a ground point to the nearest lane centre, and that lane's direction.
float NearestLane(const std::vector<Segment>& lanes, const glm::vec2& p, glm::vec2* direction) {
    // This value also comes back when there are no lanes at all.
    float best = 1e9f;
    for (const Segment& s : lanes) {
        const glm::vec2 e = s.b - s.a;
        const float len2 = glm::dot(e, e);
        // How far along the segment the nearest point lies, held to its ends. For a lane from (0,
        // 0) to (10, 0) and the point (4, 3), t is 40 / 100 = 0.4 and the distance 3. Two nodes at
        // the same place would divide by zero, so they count as a point.
        const float t = len2 > 0.0f ? std::clamp(glm::dot(p - s.a, e) / len2, 0.0f, 1.0f) : 0.0f;
        const float d = glm::length(p - (s.a + e * t));
        // On a tie the earlier segment wins, so the direction does not vary between runs.
        if (d < best) {
            best = d;
            if (direction && len2 > 0.0f) *direction = e / std::sqrt(len2);
        }
    }
    return best;
}

// Components missing from the text stay 0.
glm::vec3 ParseVec(const char* text) {
    glm::vec3 v(0.0f);
    std::sscanf(text, "%f %f %f", &v.x, &v.y, &v.z);
    return v;
}

/// World positions of the city's objects tagged "MissionStartPoint", by name.
void CollectPoints(pugi::xml_node go, const glm::vec3& parentPos, const glm::quat& parentRot,
                   std::map<std::string, glm::vec3>& out) {
    // An object without a Transform takes over its parent's position and rotation unchanged.
    glm::vec3 pos = parentPos;
    glm::quat rot = parentRot;
    if (pugi::xml_node t = go.child("Transform")) {
        const glm::vec3 local = ParseVec(t.attribute("position").as_string("0 0 0"));
        const glm::vec3 e = glm::radians(ParseVec(t.attribute("rotation").as_string("0 0 0")));
        // Applied from right to left: first the turn about z, then x, then y.
        const glm::quat q = glm::angleAxis(e.y, glm::vec3(0, 1, 0)) * glm::angleAxis(e.x, glm::vec3(1, 0, 0)) *
                            glm::angleAxis(e.z, glm::vec3(0, 0, 1));
        // The local offset turns with the parent. Under a parent at (10, 0, 0) turned 90 degrees
        // about y, a child at (0, 0, 5) lands at (15, 0, 0).
        pos = parentPos + parentRot * local;
        rot = parentRot * q;
    }
    // The name is the key, so of two tagged objects with one name the later stays.
    if (std::string(go.attribute("tag").value()) == "MissionStartPoint") out[go.attribute("name").value()] = pos;
    for (pugi::xml_node c : go.children("GameObject")) CollectPoints(c, pos, rot, out);
}

// Starts each root object at the origin with the identity rotation, whose w comes first in glm's
// constructor.
std::map<std::string, glm::vec3> ReadPoints(const std::string& path) {
    pugi::xml_document doc = Load(path);
    std::map<std::string, glm::vec3> points;
    for (pugi::xml_node go : doc.child("Prefab").children("GameObject"))
        CollectPoints(go, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), points);
    if (points.empty()) Fail(path + ": no objects tagged MissionStartPoint");
    return points;
}

// ---- Layout ----

struct Item {
    std::string prefab;
    // Relative to the parent: a world position in a mission, but an offset from the pile's spot in
    // free play.
    glm::vec3 p{0.0f};
    float yaw = 0.0f;
};

// Null means the mission has no theme, which BuildMission refuses as soon as the row asks for
// stains.
const char* StainPrefab(int icon) {
    switch (icon) {
        case 0: return "Decal_Acid";
        case 1: return "Decal_Oil";
        case 2: return "Decal_Sand";
        default: return nullptr;
    }
}

/// The prefab for the i-th item of a kind (two looks for the small and the heavy kinds).
std::string PrefabFor(int kind, int i) {
    switch (kind) {
        case kSmall: return i % 2 ? "Garbage_Paper" : "Garbage_Cans";
        case kMedium: return "Garbage_Bag";
        case kLarge: return "Garbage_Heap";
        default: return i % 2 ? "Garbage_Tyres" : "Garbage_Rubble";
    }
}

// Leaves height out, so a slope does not make two spots look further apart.
float FlatDistance(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

// A point at exactly the given distance is still allowed.
bool NearAny(const glm::vec3& p, const std::vector<glm::vec3>& others, float distance) {
    for (const glm::vec3& o : others)
        if (FlatDistance(p, o) < distance) return true;
    return false;
}

// Names both the file and the root object in it, for example Mission_007.
std::string MissionName(int number) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "Mission_%03d", number);
    return buf;
}

// Opens the Prefab element, which the caller has to close. what lands inside an XML comment and so
// must not contain two dashes in a row.
std::string Header(const std::string& what) {
    return "<!-- Generated by the mission tool (tools/MissionContent.cpp) from content/README.md and the city's spots: " +
           what + ". Change those, not this file. -->\n<Prefab>\n";
}

// Writes beside the target and renames once the stream is closed, so no half-written file takes
// the final name. Errors from the directory or the rename come as standard exceptions, which main
// reports as well.
void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    const fs::path tmp = path.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary);
        out << text;
        if (!out) Fail(path.string() + ": cannot write the file");
    }
    fs::rename(tmp, path);
}

// The strings go in without escaping, so they must be free of XML special characters; the callers
// pass names the tool makes itself. Positions are rounded to centimetres by Num.
std::string InstanceXml(const Item& item, const std::string& name, const std::string& indent) {
    return indent + "<Instance prefab=\"Prefabs/Garbage/" + item.prefab + "\" name=\"" + name + "\" position=\"" +
           Num(item.p.x) + " " + Num(item.p.y) + " " + Num(item.p.z) + "\" rotation=\"0 " + Num(item.yaw) + " 0\"/>\n";
}

// The marker is a flat ring and an upright beam. The beam is 14 high and centred at 7, so its foot
// stands on the marker's own position.
std::string MissionPointXml(const glm::vec3& p) {
    return "    <GameObject name=\"MissionPoint\" tag=\"MissionPoint\">\n"
           "      <Transform position=\"" + Num(p.x) + " " + Num(p.y) + " " + Num(p.z) + "\"/>\n"
           "      <GameObject name=\"Ring\"><MeshRenderer mesh=\"Cylinder\" size=\"9 0.04 9\" center=\"0 0.2 0\" segments=\"32\">"
           "<material color=\"#3fd27a99\" shader=\"Unlit\" castShadows=\"false\"/></MeshRenderer></GameObject>\n"
           "      <GameObject name=\"Beam\"><MeshRenderer mesh=\"Cylinder\" size=\"0.8 14 0.8\" center=\"0 7 0\" segments=\"12\">"
           "<material color=\"#3fd27a88\" shader=\"Unlit\" castShadows=\"false\"/></MeshRenderer></GameObject>\n"
           "    </GameObject>\n";
}

// The inputs shared by all missions. They are filled once in Run and only read while building, so
// one mission cannot affect the next. lanes stays empty when there is no road graph.
struct Layout {
    std::vector<Spot> garbage, piles;
    std::vector<Segment> lanes;
    std::map<std::string, glm::vec3> points;
    int cargo[kKindCount] = {};
};

// Tests against every named point of the city, not only the start of the mission in hand.
bool NearAnyPoint(const Layout& l, const glm::vec3& p) {
    for (const auto& [name, at] : l.points)
        if (FlatDistance(p, at) < kPointClearance) return true;
    return false;
}

/// Spots of a district that keep clear of the named points, nearest to `from` first.
std::vector<Spot> Candidates(const Layout& l, const std::string& district, const glm::vec3& from) {
    std::vector<Spot> out;
    for (const Spot& s : l.garbage) {
        if (s.district != district) continue;
        if (!NearAnyPoint(l, s.p)) out.push_back(s);
    }
    // Stable, so spots equally far away keep their file order and the output stays the same from
    // run to run.
    std::stable_sort(out.begin(), out.end(), [&](const Spot& a, const Spot& b) {
        return FlatDistance(a.p, from) < FlatDistance(b.p, from);
    });
    return out;
}

// Checks the row against its own sums, the catalogue and the city, then chooses spots, places the
// items and returns the whole prefab text. Every failure throws, so no text comes back for a
// mission that could not be laid out in full.
std::string BuildMission(const Layout& l, const ContentRow& row, const MissionRecord& m, const std::string& readme,
                         int suggestedUnits) {
    const std::string where = readme + ":" + std::to_string(row.line) + ": mission " + std::to_string(row.number);
    // With cargo sizes 1, 2, 4 and 8, a row of 6, 2, 0, 0 gives 8 items and 10 units.
    int items = 0, units = 0;
    for (int k = 0; k < kKindCount; ++k) {
        items += row.counts[k];
        units += row.counts[k] * l.cargo[k];
    }
    if (items != row.items) Fail(where + ": the kinds add up to " + std::to_string(items) + " items, the row says " + std::to_string(row.items));
    if (units != row.units) Fail(where + ": the kinds make " + std::to_string(units) + " cargo units, the row says " + std::to_string(row.units));
    // Ties the two README tables together: a change to the suggested garbage needs a matching
    // change to the content row.
    if (units != suggestedUnits)
        Fail(where + ": " + std::to_string(units) + " cargo units, but its suggested garbage is " + std::to_string(suggestedUnits));
    // Stains are counted among the SMALL items and take their place, so there cannot be more of
    // them.
    if (row.stains > row.counts[kSmall]) Fail(where + ": more stains than SMALL items");
    const char* stain = StainPrefab(m.icon);
    if (row.stains > 0 && !stain) Fail(where + ": stains given, but the mission has no theme (icon NONE)");
    auto startIt = l.points.find(m.start);
    if (startIt == l.points.end()) Fail(where + ": the city has no start point " + m.start);
    const glm::vec3 start = startIt->second;

    // The kinds in a shuffled order, laid on the chosen spots in their order.
    Random random(static_cast<uint32_t>(row.number));
    std::vector<std::string> prefabs;
    for (int i = 0; i < row.stains; ++i) prefabs.push_back(stain);
    // SMALL starts after the stains, which are already in the list. Four SMALL with three stains
    // give three decals and one ordinary item, so the list is exactly items long.
    for (int k = 0; k < kKindCount; ++k)
        for (int i = (k == kSmall ? row.stains : 0); i < row.counts[k]; ++i) prefabs.push_back(PrefabFor(k, i));
    // The same generator goes on to give the yaws, so one more or one fewer draw here changes
    // every rotation after it.
    random.Shuffle(prefabs);

    // Items per spot: one for the small missions, heaps of two or three along the lane later.
    const int perSpot = items >= kClusterThreeFrom ? 3 : items >= kClusterTwoFrom ? 2 : 1;
    // Without lanes there is no direction to lay a heap in.
    if (perSpot > 1 && l.lanes.empty()) Fail(where + ": heaps of garbage need the city's road graph");
    // A heap can reach 1.7 m either way from its spot, so heaps need 2.5 + 2 * 1.7 = 5.9 m between
    // spots.
    const float spotSpacing = kItemSpacing + (perSpot > 1 ? 2.0f * kClusterStep : 0.0f);
    std::vector<glm::vec3> taken;         // the items, in laying order
    std::vector<glm::vec3> spotsUsed;
    std::vector<glm::vec3> firstDistrict;
    const int nd = static_cast<int>(row.districts.size());
    for (int d = 0; d < nd; ++d) {
        // Shares the items evenly, and the first districts take the remainder: 8 items over three
        // districts become 3, 3 and 2.
        const int quota = items / nd + (d < items % nd ? 1 : 0);
        int got = 0, spots = 0;
        for (const Spot& s : Candidates(l, row.districts[static_cast<size_t>(d)], start)) {
            if (got == quota) break;
            // spotsUsed covers all districts of the mission, so spots on either side of a district
            // border keep their distance too.
            if (NearAny(s.p, spotsUsed, spotSpacing)) continue;
            spotsUsed.push_back(s.p);
            ++spots;
            glm::vec2 lane(0.0f, 1.0f);
            const float laneDistance = perSpot > 1 ? NearestLane(l.lanes, glm::vec2(s.p.x, s.p.z), &lane) : 0.0f;
            // The spot itself comes first, then one step forward and one back along the lane. A
            // heap of two uses only the first two.
            const float offsets[3] = {0.0f, kClusterStep, -kClusterStep};
            // Stops in the middle of a heap when the quota is reached, so the total is met
            // exactly.
            for (int k = 0; k < perSpot && got < quota; ++k) {
                const glm::vec3 p = s.p + glm::vec3(lane.x, 0.0f, lane.y) * offsets[k];
                // Along the lane only while the lane runs on: no heap spills round a corner.
                if (k > 0 && NearestLane(l.lanes, glm::vec2(p.x, p.z), nullptr) > laneDistance + 0.3f) continue;
                // Candidates has cleared the spot itself, but a step along the lane can come too
                // near a point again.
                if (k > 0 && NearAnyPoint(l, p)) continue;
                // The index here pairs with the one in prefabs. The quotas add up to items, so
                // both lists end at the same length.
                taken.push_back(p);
                if (d == 0) firstDistrict.push_back(p);
                ++got;
            }
        }
        // Only reached when all candidates have been tried. The number reported is of spots
        // actually used, after clearance and spacing.
        if (got < quota)
            Fail(where + ": district " + row.districts[static_cast<size_t>(d)] + " has " + std::to_string(spots) +
                 " free garbage spots, the mission needs " + std::to_string(quota) + " items there");
    }

    glm::vec3 middle(0.0f);
    for (const glm::vec3& p : firstDistrict) middle += p;
    middle /= static_cast<float>(firstDistrict.size());
    // The marker goes on a real item and not on the mean, which may lie off the road where the
    // lane bends. For items at x = 0, 5 and 40 the mean is 15 and the marker stands at 5.
    glm::vec3 marker = firstDistrict[0];
    for (const glm::vec3& p : firstDistrict)
        if (FlatDistance(p, middle) < FlatDistance(marker, middle)) marker = p;

    const std::string name = MissionName(row.number);
    // Neither the mission nor its Garbage group is given a Transform, so the positions of the
    // items can be written as world positions.
    std::string xml = Header(std::to_string(items) + " items, " + std::to_string(units) + " cargo units") +
                      "  <GameObject name=\"" + name + "\">\n" + MissionPointXml(marker) +
                      "    <GameObject name=\"Garbage\">\n";
    for (size_t i = 0; i < taken.size(); ++i) {
        Item item{prefabs[i], taken[i], std::floor(random.Unit() * 360.0f)};
        char nameBuf[32];
        std::snprintf(nameBuf, sizeof nameBuf, "Garbage_%03zu", i);
        xml += InstanceXml(item, nameBuf, "      ");
    }
    xml += "    </GameObject>\n  </GameObject>\n</Prefab>\n";
    return xml;
}

// Lays one pile on each pile spot, in file order. What a pile holds follows from its index; only
// the rotations come from the generator.
std::string BuildFreeplay(const Layout& l) {
    // The manager gets these points by name only, so a wrong name has to be caught here.
    for (const char* point : {kFreeplayStart, kFreeplayWater, kFreeplayTrash})
        if (!l.points.count(point)) Fail(std::string("free play: the city has no point ") + point);
    if (l.piles.size() < 25) Fail("free play: the city has " + std::to_string(l.piles.size()) + " pile spots, at least 25 are needed");
    // A fixed seed, so the file changes only with its inputs.
    Random random(200u);
    std::string xml = Header(std::to_string(l.piles.size()) + " piles") + "  <GameObject name=\"Freeplay\">\n" +
                      "    <FreeplayManager startPointName=\"" + kFreeplayStart + "\" emptyTrashPointName=\"" + kFreeplayTrash +
                      "\" refillWaterPointName=\"" + kFreeplayWater + "\" startPiles=\"" + std::to_string(kFreeplayStartPiles) +
                      "\" minRespawnDistance=\"" + Num(kFreeplayRespawnDistance) + "\"/>\n";
    for (size_t i = 0; i < l.piles.size(); ++i) {
        // Every pile has SMALL and MEDIUM garbage, every second a LARGE heap, every fifth a HEAVY load.
        std::vector<std::string> prefabs = {PrefabFor(kSmall, static_cast<int>(i)), PrefabFor(kMedium, 0)};
        // The index moves on by one, so the second SMALL item has the other look. The piles range
        // from two items, as at index 2, to five, as at index 9.
        if (i % 3 != 2) prefabs.push_back(PrefabFor(kSmall, static_cast<int>(i) + 1));
        if (i % 2 == 1) prefabs.push_back(PrefabFor(kLarge, 0));
        // Dividing by 5 makes successive heavy loads alternate: index 4 gives rubble, index 9
        // tyres and index 14 rubble again.
        if (i % 5 == 4) prefabs.push_back(PrefabFor(kHeavy, static_cast<int>(i / 5)));
        const Spot& s = l.piles[i];
        char pileName[32];
        std::snprintf(pileName, sizeof pileName, "Pile_%02zu", i + 1);
        std::string refs;
        std::string children;
        const float turn = random.Unit() * 6.2831853f;
        for (size_t k = 0; k < prefabs.size(); ++k) {
            // The first item on the spot, the others round it.
            const float a = turn + static_cast<float>(k) * 6.2831853f / static_cast<float>(prefabs.size() - 1);
            // The items after the first share the full circle, so four of them stand 90 degrees
            // apart. There are always at least two prefabs, so the division by size - 1 is never
            // by zero.
            const glm::vec3 offset = k == 0 ? glm::vec3(0.0f) : glm::vec3(std::cos(a), 0.0f, std::sin(a)) * kPileRadius;
            Item item{prefabs[k], offset, std::floor(random.Unit() * 360.0f)};
            const std::string name = "Garbage_" + std::to_string(k);
            // The pile finds its items by these names, as in Garbage_0;Garbage_1, so they must
            // equal the names of the instances written beside them.
            refs += (k ? ";" : "") + name;
            children += InstanceXml(item, name, "      ");
        }
        xml += "    <GameObject name=\"" + std::string(pileName) + "\">\n      <Transform position=\"" + Num(s.p.x) + " " +
               Num(s.p.y) + " " + Num(s.p.z) + "\"/>\n      <GarbagePile garbages=\"" + refs + "\"/>\n" + children +
               "    </GameObject>\n";
    }
    xml += "  </GameObject>\n</Prefab>\n";
    return xml;
}

// Reads and checks all inputs before the first file is written. Relative default paths count from
// the directory the tool is run in.
int Run(int argc, char** argv) {
    std::string out, readme = "content/README.md", catalogue = "content/raw/GameSettings.xml", spots, city, graph;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the next argument and moves the loop's own index past it.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) Fail(a + " needs a value");
            return argv[++i];
        };
        if (a == "--out") out = value();
        else if (a == "--readme") readme = value();
        else if (a == "--catalogue") catalogue = value();
        else if (a == "--spots") spots = value();
        else if (a == "--city") city = value();
        else if (a == "--graph") graph = value();
        else Fail("unknown argument " + a + " (use --out DIR [--readme FILE] [--catalogue FILE] [--spots FILE] [--city FILE] [--graph FILE])");
    }
    if (out.empty()) Fail("--out DIR is required");
    // These defaults depend on --out, so they can be set only after all arguments are read. They
    // point to where the city tool writes its files.
    if (spots.empty()) spots = out + "/city/Spots.xml";
    if (city.empty()) city = out + "/Prefabs/City/City.xml";
    if (graph.empty()) graph = out + "/city/RoadGraph.xml";

    Layout l;
    std::map<int, int> suggested;
    std::vector<ContentRow> rows;
    std::vector<MissionRecord> missions;
    ReadReadme(readme, suggested, rows);
    ReadCatalogue(catalogue, missions, l.cargo);
    ReadSpots(spots, l.garbage, l.piles);
    l.points = ReadPoints(city);
    // The graph is optional: missions below 30 items do without it, and a larger one stops in
    // BuildMission if it is missing.
    if (fs::exists(graph)) l.lanes = ReadGraph(graph);

    // Points into rows, so rows must not grow or be reordered from here on.
    std::map<int, const ContentRow*> byNumber;
    for (const ContentRow& r : rows) {
        if (byNumber.count(r.number)) Fail(readme + ":" + std::to_string(r.line) + ": mission " + std::to_string(r.number) + " is given twice");
        byNumber[r.number] = &r;
    }
    // The catalogue decides which missions are written, and each needs a row in both README
    // tables. A content row with a number beyond the catalogue is not used.
    for (size_t n = 1; n <= missions.size(); ++n) {
        const int number = static_cast<int>(n);
        if (!byNumber.count(number)) Fail(readme + ": the mission content table has no row for mission " + std::to_string(number));
        if (!suggested.count(number)) Fail(readme + ": the mission table has no suggested garbage for mission " + std::to_string(number));
        const std::string xml = BuildMission(l, *byNumber[number], missions[n - 1], readme, suggested[number]);
        // Written as soon as it is built, so a failure in a later mission leaves the earlier files
        // in place.
        WriteFile(fs::path(out) / "Prefabs/Missions" / (MissionName(number) + ".xml"), xml);
    }
    WriteFile(fs::path(out) / "Prefabs/Missions/Freeplay.xml", BuildFreeplay(l));
    std::printf("missions: wrote %zu missions and free play (%zu piles) into %s/Prefabs/Missions\n", missions.size(),
                l.piles.size(), out.c_str());
    return 0;
}

}  // namespace

// Turns the tool's own failures and those of the library into one line on stderr and exit code 1,
// which stops a build that runs it.
int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const Failure& f) {
        std::fprintf(stderr, "missions: %s\n", f.message.c_str());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "missions: %s\n", e.what());
        return 1;
    }
}
