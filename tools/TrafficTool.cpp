// Places the city's traffic: reads the traffic loops the city tool wrote (city/TrafficPaths.xml)
// and the hand-written car models (content/Prefabs/Traffic/Car_*.xml), and writes the prefab
// Prefabs/Traffic/Traffic.xml: one root "Traffic" with copies of the models spread along the
// loops, each painted (the renderers with a paint colour), named and set on its path.
//   vardello_traffic --out <generated-content> [--paths FILE] [--cars N]
// Run from the source root. Deterministic: the same inputs give the same file.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <pugixml.hpp>

namespace {

constexpr float kPi = 3.14159265358979f;
// Cars of one path start at least this far apart (metres), nose to tail included.
constexpr float kMinGap = 15.0f;
// A path takes at most one car per this many metres of its length.
constexpr float kMetresPerCar = 30.0f;

struct Point { float x, y, z; };

struct Path {
    std::string name, district;
    std::vector<Point> points;
    std::vector<float> at;  // distance along the loop to each point
    float length = 0.0f;
};

struct Model {
    std::string name;
    pugi::xml_document doc;
    float length = 4.0f;  // of its body box
};

// The mix on the streets: mostly private cars, a taxi now and then, a van, a truck, a bus.
const char* const kMix[] = {"Car_Saloon", "Car_Small", "Car_Taxi", "Car_Van", "Car_Saloon", "Car_Small",
                            "Car_Truck", "Car_Saloon", "Car_Bus", "Car_Small", "Car_Taxi", "Car_Van"};
const char* const kPaints[] = {"#d8dde2", "#a9b0b7", "#2a2d33", "#b3261e", "#2f5fb3", "#2e7d4f",
                               "#e07a1f", "#2a8c8c", "#7a3e9d", "#c9b27c", "#6b8fd6", "#8c1c2c"};
const char* const kBusPaints[] = {"#c8312b", "#2a6fb8", "#2f8f4e"};
const char* const kTaxiPaint = "#f2c21a";

float Dist(const Point& a, const Point& b) { return std::hypot(a.x - b.x, a.z - b.z); }

bool Fail(const std::string& what) {
    std::fprintf(stderr, "traffic tool: %s\n", what.c_str());
    return false;
}

bool LoadPaths(const std::string& file, std::vector<Path>& paths) {
    pugi::xml_document doc;
    const pugi::xml_parse_result r = doc.load_file(file.c_str());
    if (!r) return Fail(file + ": " + r.description() + " (at byte " + std::to_string(r.offset) + ")");
    const pugi::xml_node root = doc.child("TrafficPaths");
    if (!root) return Fail(file + ": no <TrafficPaths> root");
    for (pugi::xml_node n : root.children("Path")) {
        Path p;
        p.name = n.attribute("name").as_string();
        p.district = n.attribute("district").as_string();
        if (p.name.empty()) return Fail(file + ": a <Path> without a name");
        for (pugi::xml_node q : n.children("Point")) {
            const Point pt{q.attribute("x").as_float(NAN), q.attribute("y").as_float(0.0f), q.attribute("z").as_float(NAN)};
            if (!std::isfinite(pt.x) || !std::isfinite(pt.y) || !std::isfinite(pt.z))
                return Fail(file + ": path " + p.name + ": a point without finite x and z");
            p.points.push_back(pt);
        }
        if (p.points.size() < 2) {
            std::fprintf(stderr, "traffic tool: path %s has %zu point(s); no cars placed on it\n", p.name.c_str(), p.points.size());
            continue;
        }
        for (size_t i = 0; i < p.points.size(); ++i) {
            p.at.push_back(p.length);
            p.length += Dist(p.points[i], p.points[(i + 1) % p.points.size()]);
        }
        paths.push_back(std::move(p));
    }
    if (paths.empty()) return Fail(file + ": no usable path");
    return true;
}

bool LoadModel(const std::string& name, Model& m) {
    m.name = name;
    const std::string file = "content/Prefabs/Traffic/" + name + ".xml";
    const pugi::xml_parse_result r = m.doc.load_file(file.c_str(), pugi::parse_default | pugi::parse_comments);
    if (!r) return Fail(file + ": " + r.description());
    const pugi::xml_node go = m.doc.child("Prefab").child("GameObject");
    if (!go || !go.child("CarTraficManager")) return Fail(file + ": no car object with a CarTraficManager");
    float w, h, l;
    if (std::sscanf(go.child("BoxCollider").attribute("size").as_string(), "%f %f %f", &w, &h, &l) == 3) m.length = l;
    return true;
}

/// The pose `s` metres along the loop: position, heading (degrees, +z toward +x) and the index
/// of the next way-point.
void PoseAt(const Path& p, float s, Point& at, float& yaw, int& next) {
    s = std::fmod(s, p.length);
    if (s < 0) s += p.length;
    const size_t n = p.points.size();
    size_t i = static_cast<size_t>(std::upper_bound(p.at.begin(), p.at.end(), s) - p.at.begin()) - 1;
    const Point& a = p.points[i];
    const Point& b = p.points[(i + 1) % n];
    const float seg = std::max(Dist(a, b), 1e-4f);
    const float t = (s - p.at[i]) / seg;
    at = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    yaw = std::atan2(b.x - a.x, b.z - a.z) * 180.0f / kPi;
    next = static_cast<int>((i + 1) % n);
}

/// How many cars each path gets: one each (every district has traffic), the rest shared by
/// length, one per kMetresPerCar at most.
std::vector<int> Shares(const std::vector<Path>& paths, int total) {
    float sum = 0.0f;
    for (const Path& p : paths) sum += p.length;
    std::vector<int> share(paths.size(), 0);
    std::vector<int> room(paths.size());
    int placed = 0;
    for (size_t i = 0; i < paths.size(); ++i) {
        room[i] = std::max(1, static_cast<int>(paths[i].length / kMetresPerCar));
        if (placed < total) share[i] = 1, ++placed;
    }
    while (placed < total) {
        // The path furthest below its share of the cars gets the next one.
        int best = -1;
        float bestNeed = -1e9f;
        for (size_t i = 0; i < paths.size(); ++i) {
            if (share[i] >= room[i]) continue;
            const float need = paths[i].length / sum * total - share[i];
            if (need > bestNeed) { bestNeed = need; best = static_cast<int>(i); }
        }
        if (best < 0) break;
        ++share[best];
        ++placed;
    }
    return share;
}

std::string Num(float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.3f", v);
    std::string s = b;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}

/// Gives every renderer of the car that takes a paint colour this one.
void Repaint(pugi::xml_node n, const char* paint) {
    for (pugi::xml_node c : n.children("GameObject")) {
        for (pugi::xml_node mr : c.children("MeshRenderer"))
            if (pugi::xml_attribute a = mr.attribute("paint")) a.set_value(paint);
        Repaint(c, paint);
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string out, pathsFile;
    int total = 36;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--out" && i + 1 < argc) out = argv[++i];
        else if (a == "--paths" && i + 1 < argc) pathsFile = argv[++i];
        else if (a == "--cars" && i + 1 < argc) total = std::atoi(argv[++i]);
        else { std::fprintf(stderr, "usage: vardello_traffic --out DIR [--paths FILE] [--cars N]\n"); return 2; }
    }
    if (out.empty() || total < 1) { std::fprintf(stderr, "usage: vardello_traffic --out DIR [--paths FILE] [--cars N]\n"); return 2; }
    if (pathsFile.empty()) pathsFile = out + "/city/TrafficPaths.xml";

    std::vector<Path> paths;
    if (!LoadPaths(pathsFile, paths)) return 1;
    std::vector<Model> models(std::size(kMix));
    for (size_t i = 0; i < std::size(kMix); ++i)
        if (!LoadModel(kMix[i], models[i])) return 1;

    pugi::xml_document doc;
    doc.append_child(pugi::node_comment).set_value(" Generated by tools/TrafficTool.cpp from city/TrafficPaths.xml and "
                                                   "content/Prefabs/Traffic/; do not edit. ");
    pugi::xml_node root = doc.append_child("Prefab").append_child("GameObject");
    root.append_attribute("name") = "Traffic";

    struct Placed { Point at; };
    std::vector<Placed> placed;
    const std::vector<int> shares = Shares(paths, total);
    int carIndex = 0;
    for (size_t pi = 0; pi < paths.size(); ++pi) {
        const Path& p = paths[pi];
        const int k = shares[pi];
        if (k == 0) continue;
        const float spacing = p.length / k;
        for (int j = 0; j < k; ++j) {
            const Model& m = models[static_cast<size_t>(carIndex) % models.size()];
            // Slide a car along its slot until it is clear of every car placed so far (loops can
            // pass close to themselves and to each other).
            Point at{};
            float yaw = 0.0f;
            int next = 0;
            bool clear = false;
            for (float slide = 0.0f; slide < spacing * 0.5f && !clear; slide += 1.0f) {
                PoseAt(p, spacing * (j + 0.5f) + slide, at, yaw, next);
                clear = true;
                for (const Placed& q : placed)
                    if (Dist(q.at, at) < kMinGap + m.length) { clear = false; break; }
            }
            if (!clear) continue;
            placed.push_back({at});

            const int number = ++carIndex;
            char name[32];
            std::snprintf(name, sizeof name, "TrafficCar_%02d", number);
            const char* paint = m.name == "Car_Taxi" ? kTaxiPaint
                                : m.name == "Car_Bus" ? kBusPaints[number % std::size(kBusPaints)]
                                                      : kPaints[(number * 5) % std::size(kPaints)];
            pugi::xml_node car = root.append_copy(m.doc.child("Prefab").child("GameObject"));
            car.attribute("name").set_value(name);
            pugi::xml_node t = car.prepend_child("Transform");
            t.append_attribute("position") = (Num(at.x) + " " + Num(at.y) + " " + Num(at.z)).c_str();
            t.append_attribute("rotation") = ("0 " + Num(yaw) + " 0").c_str();
            pugi::xml_node ai = car.child("CarTraficManager");
            ai.append_attribute("SplineRoot") = ("/City/TrafficPaths/" + p.name).c_str();
            ai.append_attribute("CarInitPoint") = next;
            Repaint(car, paint);
        }
    }
    if (carIndex < total)
        std::fprintf(stderr, "traffic tool: placed %d of %d cars (the paths have no room for more)\n", carIndex, total);

    const std::filesystem::path dir = std::filesystem::path(out) / "Prefabs" / "Traffic";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::string file = (dir / "Traffic.xml").string();
    const std::string tmp = file + ".tmp";
    if (!doc.save_file(tmp.c_str(), "  ")) return Fail("cannot write " + tmp) ? 0 : 1;
    std::filesystem::rename(tmp, file, ec);
    if (ec) return Fail("cannot write " + file + ": " + ec.message()) ? 0 : 1;
    std::printf("traffic tool: %d cars on %zu paths -> %s\n", carIndex, paths.size(), file.c_str());
    return 0;
}
