// The city prefab: ground and water, the raised blocks with their sidewalks, street markings,
// buildings in each district's own style, trees, street props, the named points and the traffic
// loops. Sizes go into the transform's scale so that every box is one short line.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "tools/city/CityModel.h"
#include "tools/city/SceneryKit.h"
#include "tools/city/XmlText.h"

namespace city {

namespace {

// ---- district looks ------------------------------------------------------------------------

struct Look {
    const char* colors[5];   // wall paint
    float minHeight, maxHeight;
    const char* models[4];   // building models, picked per cell
};
const Look& LookOf(int district) {
    static const Look looks[kDistrictCount] = {
        {{"#d9a441", "#c98b2f", "#b9b3a6", "#d0c08a", "#a8a294"}, 7.0f, 10.0f, {"Building_Depot", "Building_Warehouse", "Building_Depot", "Building_House_B"}},    // Depot: sheds
        {{"#e07a5f", "#f2cc8f", "#81b29a", "#6c9bc2", "#f4a261"}, 11.0f, 17.0f, {"Building_Shop_A", "Building_Shop_B", "Building_Shop_A", "Building_House_D"}},   // MarketSquare: shops
        {{"#ead7b8", "#d9a77a", "#c98468", "#e6bfa3", "#c59aa4"}, 9.0f, 13.0f, {"Building_House_A", "Building_House_C", "Building_House_B", "Building_House_C"}},    // OldTown: gabled houses
        {{"#8d4b3a", "#a0522d", "#6b705c", "#7f8c8d", "#9c6644"}, 9.0f, 13.0f, {"Building_Warehouse", "Building_Warehouse", "Building_House_B", "Building_House_A"}},   // Harbour: brick stores
        {{"#c2b8a3", "#a89f91", "#d6ccc2", "#b8a88a", "#cfc5b4"}, 10.0f, 15.0f, {"Building_Station", "Building_House_D", "Building_Shop_B", "Building_Station"}},   // Station: stone
        {{"#8a9ba8", "#9aa5b1", "#6c7a89", "#b0a999", "#7d8c7a"}, 8.0f, 12.0f, {"Building_Warehouse", "Building_Warehouse", "Building_Warehouse", "Building_House_B"}},    // Industrial: sheds
        {{"#6a8f5a", "#6a8f5a", "#6a8f5a", "#6a8f5a", "#6a8f5a"}, 4.0f, 6.0f, {"Building_House_A", "Building_House_A", "Building_House_A", "Building_House_A"}},     // Park: pavilions
        {{"#6a994e", "#8d99ae", "#a7c957", "#7a8a6a", "#95a3a6"}, 6.0f, 9.0f, {"Building_Warehouse", "Building_Depot", "Building_Warehouse", "Building_Warehouse"}},     // Recycling: halls
    };
    return looks[district];
}


const char* GroundTexture(char ch, std::string& color, float& tile) {
    tile = 4.0f;
    switch (ch) {
        case 'p': color = "#9cc47a"; tile = 8.0f; return "grass";
        case 'L': color = "#8f877c"; return "asphalt";
        case 'd': case 'i': case 'r': case 'h': color = "#c9c7bf"; tile = 10.0f; return "sidewalk";
        case 'm': color = "#e6d9c4"; return "sidewalk";
        case 't': color = "#d8c7ae"; return "sidewalk";
        case 's': color = "#ddd6ca"; return "sidewalk";
        default: color = "#d6d2ca"; return "sidewalk";
    }
}

// ---- the parts of the city -----------------------------------------------------------------

void Ground(Out& o, const City& city) {
    const Layout& l = city.layout;
    o.Open("Ground");
    o.Line("<StaticScenery/>");   // never moves: drawn from the static grid
    int n = 0;
    for (const CellRun& run : Runs(l, [&](int r, int c, char ch) { (void)r; (void)c; return !IsWater(ch); })) {
        const glm::vec3 a = Layout::CellCentre(run.r1, run.c0), b = Layout::CellCentre(run.r0, run.c1);
        const Rect rc{a.x - kCell / 2, b.x + kCell / 2, a.z - kCell / 2, b.z + kCell / 2};
        // Only the collider: what shows of the ground are the streets' and junctions' own
        // surfaces, so that no pixel of the land is drawn twice under the blocks.
        Box(o, "Land_" + std::to_string(n++), "Road", rc, -1.0f, 0.0f, "", true);
    }
    // Water: a sea bed that catches whatever goes over the edge, the water surface, and a quay
    // wall along every edge between water and land.
    n = 0;
    for (const CellRun& run : Runs(l, [&](int r, int c, char ch) { (void)r; (void)c; return IsWater(ch); })) {
        const glm::vec3 a = Layout::CellCentre(run.r1, run.c0), b = Layout::CellCentre(run.r0, run.c1);
        const Rect rc{a.x - kCell / 2, b.x + kCell / 2, a.z - kCell / 2, b.z + kCell / 2};
        const std::string id = std::to_string(n++);
        Box(o, "SeaBed_" + id, "", rc, -6.0f, -4.0f, Material("#2e4a52"), true);
        o.Line("<GameObject name=\"Water_" + id + "\"><Transform position=\"" + V(rc.centre(-1.2f)) + "\" scale=\"" +
               F(rc.w()) + " 1 " + F(rc.d()) + "\"/><MeshRenderer mesh=\"Plane\"><material color=\"#2f7fa8\" glossiness=\"0.9\" castShadows=\"false\"/></MeshRenderer></GameObject>");
    }
    n = 0;
    for (int r = 0; r < l.height; ++r)
        for (int c = 0; c < l.width; ++c) {
            if (!IsWater(l.at(r, c).ch)) continue;
            const glm::vec3 m = Layout::CellCentre(r, c);
            const float h = kCell / 2, t = 0.4f;
            const float top = IsWater(l.at(r, c).ch) && l.at(r, c).ch == 'o' ? 0.6f : 0.9f;
            const int dr[] = {-1, 1, 0, 0}, dc[] = {0, 0, -1, 1};
            for (int k = 0; k < 4; ++k) {
                const int nr = r + dr[k], nc = c + dc[k];
                if (!l.inside(nr, nc) || IsWater(l.at(nr, nc).ch)) continue;
                Rect w = dr[k] != 0 ? Rect{m.x - h, m.x + h, 0, 0} : Rect{0, 0, m.z - h, m.z + h};
                if (dr[k] == -1) { w.z0 = m.z + h - t; w.z1 = m.z + h; }
                if (dr[k] == 1) { w.z0 = m.z - h; w.z1 = m.z - h + t; }
                if (dc[k] == -1) { w.x0 = m.x - h; w.x1 = m.x - h + t; }
                if (dc[k] == 1) { w.x0 = m.x + h - t; w.x1 = m.x + h; }
                Box(o, "Quay_" + std::to_string(n++), "WallLayer", w, -4.0f, top, Material("#9a958b"), true);
            }
        }
    // The city wall all round: nothing leaves the world.
    const float e = kHalfCity, t = 2.0f;
    const Rect walls[] = {{-e - t, e + t, e, e + t}, {-e - t, e + t, -e - t, -e}, {-e - t, -e, -e, e}, {e, e + t, -e, e}};
    for (int k = 0; k < 4; ++k) Box(o, "CityWall_" + std::to_string(k), "WallLayer", walls[k], -6.0f, 7.0f, Material("#8c8478"), true);
    o.Close();
}

void Streets(Out& o, const City& city) {
    const Layout& l = city.layout;
    const Network& net = city.net;
    o.Open("Streets");
    o.Line("<StaticScenery/>");   // never moves: drawn from the static grid
    // Markings: the painted lane lines of each street between its junctions.
    for (size_t i = 0; i < net.streets.size(); ++i) {
        const Street& s = net.streets[i];
        const glm::vec3 a = net.junctions[static_cast<size_t>(s.a)].centre, b = net.junctions[static_cast<size_t>(s.b)].centre;
        const float len = glm::length(b - a) - 2.0f * kJunction + 1.0f;
        const glm::vec3 mid = (a + b) * 0.5f + glm::vec3(0.0f, 0.02f, 0.0f);
        o.Line("<GameObject name=\"Street_" + std::to_string(i) + "\"><Transform position=\"" + V(mid) + "\"" +
               (s.horizontal ? " rotation=\"0 90 0\"" : "") + " scale=\"" + F(2.0f * s.halfWidth()) + " 1 " + F(len) +
               "\"/><MeshRenderer mesh=\"Plane\"><material color=\"#ffffff\" texture=\"road\"" +
               Tiling(1.0f, std::round(len / 12.0f)) + " castShadows=\"false\"/></MeshRenderer></GameObject>");
    }
    // Junctions: a square of asphalt out to where the lane markings begin, cut back at the quay.
    const std::string asphalt = "<MeshRenderer mesh=\"Plane\"><material color=\"#ffffff\" texture=\"asphalt\"";
    for (size_t i = 0; i < net.junctions.size(); ++i) {
        const Junction& j = net.junctions[i];
        auto reach = [&](int dr, int dc) {
            return l.inside(j.row + dr, j.col + dc) && IsWater(l.at(j.row + dr, j.col + dc).ch) ? kCell * 0.5f : kJunction;
        };
        const Rect r{j.centre.x - reach(0, -1), j.centre.x + reach(0, 1), j.centre.z - reach(1, 0), j.centre.z + reach(-1, 0)};
        o.Line("<GameObject name=\"Junction_" + std::to_string(i) + "\"><Transform position=\"" + V(r.centre(0.01f)) + "\" scale=\"" +
               F(r.w()) + " 1 " + F(r.d()) + "\"/>" + asphalt + Tiling(r.w() / 6.0f, r.d() / 6.0f) +
               " castShadows=\"false\"/></MeshRenderer></GameObject>");
    }
    // Quay strips: the paved edge between a street's kerb and the water.
    int q = 0;
    for (int r = 0; r < l.height; ++r)
        for (int c = 0; c < l.width; ++c) {
            const char ch = l.at(r, c).ch;
            if (!IsStreetChar(ch) || ch == '+') continue;
            const glm::vec3 m = Layout::CellCentre(r, c);
            const float h = kCell * 0.5f;
            const float kerb = KerbHalfWidth(l, net, r, c, ch == '|' || ch == '!');
            const int dr[] = {-1, 1, 0, 0}, dc[] = {0, 0, -1, 1};
            for (int k = 0; k < 4; ++k) {
                if (!l.inside(r + dr[k], c + dc[k]) || !IsWater(l.at(r + dr[k], c + dc[k]).ch)) continue;
                Rect strip{m.x - h, m.x + h, m.z - h, m.z + h};
                if (dr[k] == -1) strip.z0 = m.z + kerb;
                if (dr[k] == 1) strip.z1 = m.z - kerb;
                if (dc[k] == -1) strip.x1 = m.x - kerb;
                if (dc[k] == 1) strip.x0 = m.x + kerb;
                o.Line("<GameObject name=\"Quayside_" + std::to_string(q++) + "\"><Transform position=\"" + V(strip.centre(0.01f)) +
                       "\" scale=\"" + F(strip.w()) + " 1 " + F(strip.d()) + "\"/>" + asphalt + Tiling(strip.w() / 6.0f, strip.d() / 6.0f) +
                       " castShadows=\"false\"/></MeshRenderer></GameObject>");
            }
        }
    // Blocks: raised to the kerb, paved as sidewalk, lawn or yard; driveable like the streets.
    int n = 0;
    for (const CellRun& run : Runs(l, [&](int r, int c, char ch) { (void)r; (void)c; return !IsStreetChar(ch) && !IsWater(ch); })) {
        const Rect rc = RunRect(l, net, run);
        std::string color;
        float tile = 4.0f;
        const char* tex = GroundTexture(run.ch, color, tile);
        Box(o, "Block_" + std::to_string(n++), "Road", rc, kKerb - 0.5f, kKerb,
            Material(color, std::string(" texture=\"") + tex + "\"" + Tiling(rc.d() / tile, rc.w() / tile)), true);
    }
    o.Close();
}

bool NearStreet(const Layout& l, int r, int c) {
    for (int dr = -1; dr <= 1; ++dr)
        for (int dc = -1; dc <= 1; ++dc)
            if (IsStreetAt(l, r + dr, c + dc)) return true;
    return false;
}

// Yaw that turns a building's front (+z) toward the nearest street beside its cell.
float FacingStreet(const Layout& l, int r, int c) {
    if (IsStreetAt(l, r + 1, c)) return 180.0f;   // street to the south (−z)
    if (IsStreetAt(l, r - 1, c)) return 0.0f;
    if (IsStreetAt(l, r, c + 1)) return 90.0f;
    if (IsStreetAt(l, r, c - 1)) return -90.0f;
    return 0.0f;
}

void Trees(Out& o, const City& city);
void StreetFurniture(Out& o, const City& city, bool breakable);

void Buildings(Out& o, const City& city) {
    const Layout& l = city.layout;
    const Network& net = city.net;
    o.Open("Buildings");
    o.Line("<StaticScenery/>");   // never moves: drawn from the static grid
    for (int r = 0; r < l.height; ++r)
        for (int c = 0; c < l.width; ++c) {
            const Cell& cell = l.at(r, c);
            if (!IsBuildingChar(cell.ch) || !NearStreet(l, r, c)) continue;   // inner cells stay courtyards
            Rect rc = CellRect(l, net, r, c);
            // Back from the kerb by the sidewalk; a small gap to neighbours of another kind.
            auto inset = [&](int nr, int nc) {
                if (IsStreetAt(l, nr, nc)) return kSidewalk;
                if (!l.inside(nr, nc)) return 0.0f;
                return l.at(nr, nc).ch == cell.ch ? 0.15f : 2.0f;
            };
            rc.x0 += inset(r, c - 1);
            rc.x1 -= inset(r, c + 1);
            rc.z1 -= inset(r - 1, c);
            rc.z0 += inset(r + 1, c);
            const Look& look = LookOf(cell.district);
            const float hgt = look.minHeight + (look.maxHeight - look.minHeight) * Hash01(r, c, 1);
            const std::string color = look.colors[static_cast<int>(Hash01(r, c, 2) * 5.0f) % 5];
            const char* model = look.models[static_cast<int>(Hash01(r, c, 3) * 4.0f) % 4];
            // The building models stand on a 1 x 1 m footprint, 1 m high, origin at the ground.
            o.Line("<GameObject name=\"House_" + std::to_string(r) + "_" + std::to_string(c) + "\" layer=\"WallLayer\"><Transform position=\"" +
                   V(rc.centre(kKerb)) + "\" rotation=\"0 " + F(FacingStreet(l, r, c)) + " 0\" scale=\"" +
                   F(FacingStreet(l, r, c) == 90.0f || FacingStreet(l, r, c) == -90.0f ? rc.d() : rc.w()) + " " + F(hgt) + " " +
                   F(FacingStreet(l, r, c) == 90.0f || FacingStreet(l, r, c) == -90.0f ? rc.w() : rc.d()) +
                   "\"/><BoxCollider center=\"0 0.5 0\"/><MeshRenderer model=\"models/" + model + "\" paint=\"" + color + "\"/></GameObject>");
        }
    Trees(o, city);
    StreetFurniture(o, city, false);
    Landmarks(o, city);
    o.Close();
}

void Trees(Out& o, const City& city) {
    const Layout& l = city.layout;
    o.Open("Trees");   // park trees stand with the buildings: solid scenery
    for (int r = 0; r < l.height; ++r)
        for (int c = 0; c < l.width; ++c) {
            if (l.at(r, c).ch != 'p' || Hash01(r, c, 5) > 0.45f) continue;
            glm::vec3 p = Layout::CellCentre(r, c);
            p.x += (Hash01(r, c, 6) - 0.5f) * 8.0f;
            p.z += (Hash01(r, c, 7) - 0.5f) * 8.0f;
            const float s = 1.1f + 0.6f * Hash01(r, c, 8);
            const std::string id = std::to_string(r) + "_" + std::to_string(c);
            p.y = kKerb;
            o.Line("<GameObject name=\"Tree_" + id + "\" layer=\"WallLayer\"><Transform position=\"" + V(p) + "\" rotation=\"0 " +
                   F(360.0f * Hash01(r, c, 9)) + " 0\" scale=\"" + F(s) + " " + F(s) + " " + F(s) +
                   "\"/><BoxCollider size=\"0.6 3 0.6\" center=\"0 1.5 0\"/><MeshRenderer model=\"models/Prop_Tree\"/></GameObject>");
        }
    o.Close();
}

// Street furniture along the sidewalks of built-up blocks and the park: lamp posts (solid) and, in
// between, the district's breakable props.
constexpr float kPropSpacing = 26.0f;
const char* const kPropKinds[kDistrictCount][3] = {
    {"Cone", "Barrier", "Bin"},        // Depot
    {"Bin", "Bench", "Bollard"},       // MarketSquare
    {"Bollard", "Bench", "Bin"},       // OldTown
    {"Bollard", "Hydrant", "Barrier"}, // Harbour
    {"Bench", "Bin", "Bollard"},       // Station
    {"Barrier", "Cone", "Hydrant"},    // Industrial
    {"Bench", "Bin", "Bench"},         // Park
    {"Bin", "Cone", "Barrier"},        // Recycling
};

void StreetFurniture(Out& o, const City& city, bool breakable) {
    const Network& net = city.net;
    int n = 0;
    for (const Lane& lane : net.lanes) {
        const Street& s = net.streets[static_cast<size_t>(lane.street)];
        const char side = s.sideChar[lane.dir];
        if (!(IsBuildingChar(side) || side == 'p')) continue;
        const glm::vec3 right{lane.heading.z, 0.0f, -lane.heading.x};
        const float toKerb = s.halfWidth() - s.laneOffset();
        const float len = glm::length(lane.end - lane.start);
        const float phase = 4.0f + Hash01(lane.street, lane.dir, 11) * 8.0f;
        const float yaw = glm::degrees(std::atan2(-right.x, -right.z));   // facing the street
        int slot = 0;
        for (float t = phase; t <= len - 4.0f; t += kPropSpacing, ++slot) {
            // Every fourth slot a lamp, two slots on a prop: one of each about every 50 m; a bus
            // stop in the first free slot of the busy districts' streets.
            if (slot % 2 == 1) {
                const int d = s.side[lane.dir];
                if (!breakable && slot == 1 && !s.narrow && len > 50.0f && Hash01(lane.street, lane.dir, 13) < 0.4f &&
                    (d == MarketSquare || d == Station || d == OldTown || d == Harbour)) {
                    glm::vec3 p = lane.start + lane.heading * t + right * (toKerb + 1.4f);
                    p.y = kKerb;
                    o.Line("<GameObject name=\"BusStop_" + std::to_string(n++) + "\" layer=\"WallLayer\"><Transform position=\"" + V(p) +
                           "\" rotation=\"0 " + F(yaw) + " 0\"/><BoxCollider size=\"3 2.6 1.4\" center=\"0 1.3 -0.2\"/><MeshRenderer model=\"models/Prop_BusStop\"/></GameObject>");
                }
                // Street trees in the free slots along the square, the station and the park.
                if (!breakable && slot != 1 && !s.narrow && (d == MarketSquare || d == Station || d == Park)) {
                    glm::vec3 p = lane.start + lane.heading * t + right * (toKerb + 1.2f);
                    p.y = kKerb;
                    o.Line("<GameObject name=\"StreetTree_" + std::to_string(n++) + "\" layer=\"WallLayer\"><Transform position=\"" + V(p) +
                           "\" rotation=\"0 " + F(360.0f * Hash01(lane.street, slot, 14)) + " 0\"/><BoxCollider size=\"0.6 3 0.6\" center=\"0 1.5 0\"/><MeshRenderer model=\"models/Prop_Tree\"/></GameObject>");
                }
                continue;
            }
            const bool lamp = slot % 4 == 0;
            if (lamp == breakable) continue;
            const glm::vec3 base = lane.start + lane.heading * t;
            if (lamp) {
                glm::vec3 p = base + right * (toKerb + 0.45f);
                p.y = kKerb;
                o.Line("<GameObject name=\"Lamp_" + std::to_string(n++) + "\" layer=\"WallLayer\"><Transform position=\"" + V(p) +
                       "\" rotation=\"0 " + F(yaw) + " 0\"/><BoxCollider size=\"0.3 6 0.3\" center=\"0 3 0\"/><MeshRenderer model=\"models/Prop_Lamp\"/></GameObject>");
                continue;
            }
            const int district = s.side[lane.dir] >= 0 ? s.side[lane.dir] : s.district;
            if (s.narrow && slot % 8 != 2) continue;   // Old Town's lanes are tight: fewer props
            const char* kind = kPropKinds[district][static_cast<int>(Hash01(lane.street, slot, 12 + lane.dir) * 3.0f) % 3];
            const bool bench = std::string(kind) == "Bench";   // stands back from the kerb, facing the street
            glm::vec3 p = base + right * (toKerb + (bench ? 1.9f : 0.6f));
            p.y = kKerb;
            o.Line(std::string("<Instance prefab=\"Prefabs/Props/") + kind + "\" position=\"" + V(p) + "\" rotation=\"0 " +
                   F(yaw) + " 0\"/>");
        }
    }
}

void Points(Out& o, const City& city) {
    o.Open("Points");
    o.Line("<StaticScenery/>");   // never moves: drawn from the static grid
    for (const NamedPoint& p : city.points) {
        o.Open(p.name, " tag=\"MissionStartPoint\"");
        o.Line("<Transform position=\"" + V(p.p) + "\" rotation=\"0 " + F(p.yaw) + " 0\"/>");
        o.Line("<BoxCollider isTrigger=\"true\" size=\"8 4 10\" center=\"0 2 0\"/>");
        o.Line("<TargetPointBehaviour/>");
        o.Line("<GameObject name=\"Marker\"><MeshRenderer model=\"models/Marker_" + p.kind + "\"/></GameObject>");
        o.Close();
    }
    o.Close();
}

void TrafficPaths(Out& o, const City& city) {
    o.Open("TrafficPaths");
    for (const TrafficLoop& loop : city.loops) {
        o.Open(loop.name);
        char name[16];
        for (size_t i = 0; i < loop.points.size(); ++i) {
            std::snprintf(name, sizeof name, "WP_%03d", static_cast<int>(i));
            o.Line(std::string("<GameObject name=\"") + name + "\"><Transform position=\"" + V(loop.points[i]) + "\"/></GameObject>");
        }
        o.Close();
    }
    o.Close();
}

}  // namespace

std::string WriteCityPrefab(const City& city) {
    Out o;
    o.s = "<!-- Generated by the city tool from content/city/Layout.txt; change the layout or the tool, not this file. -->\n<Prefab>\n";
    o.indent = 2;
    o.Open("City");
    Ground(o, city);
    Streets(o, city);
    Buildings(o, city);
    o.Open("Props");
    StreetFurniture(o, city, true);
    o.Close();
    Points(o, city);
    TrafficPaths(o, city);
    o.Close();
    o.s += "</Prefab>\n";
    return o.s;
}

}  // namespace city
