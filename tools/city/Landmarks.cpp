// What gives each district its face beyond its houses: the fountain and market stalls of the
// square, cranes, containers and ships at the harbour, the station's tracks, trains and clock
// tower, chimneys and tanks in the industrial yards, heaps at the recycling yard, the depot's
// water tower and bushes in the park. Everything stands at least kYardMargin inside its block,
// clear of the kerbside garbage spots.
#include <cmath>

#include "tools/city/SceneryKit.h"

namespace city {

namespace {

// Writes the large scenery that belongs to a place as a whole into the prefab text, working from
// the layout's letters. Landmarks is called while the Buildings node is open and runs one function
// for each kind of place. Most of them take the rectangles of one letter from RectsOf, shrink them
// with Inset and set shapes at fixed offsets in metres; chimneys and bushes go cell by cell. The
// functions share nothing but the Out they append to and the container colours, and each keeps its
// own name counters. Low z is south, so z0 is a rectangle's southern edge.
constexpr float kYardMargin = 9.0f;

// Gives one rectangle for each run that Runs reports, so a look is repeated in full for every
// rectangle, not once for a district.
std::vector<Rect> RectsOf(const City& city, char ch) {
    std::vector<Rect> out;
    for (const CellRun& run : Runs(city.layout, [ch](int, int, char c) { return c == ch; }))
        out.push_back(RunRect(city.layout, city.net, run));
    return out;
}

// A rectangle narrower than 2 * m comes back with its low edge beyond its high one; the placing
// loops that test against x1 or z1 then run zero times.
Rect Inset(const Rect& r, float m) { return {r.x0 + m, r.x1 - m, r.z0 + m, r.z1 - m}; }

// Ships, skips and containers index this with a literal 7, so that number has to change along with
// the list.
const char* const kContainerColors[] = {"#c0392b", "#2e86c1", "#f1c40f", "#27ae60", "#e67e22", "#8e44ad", "#7f8c8d"};

void MarketSquareLook(Out& o, const City& city) {
    int n = 0;
    for (const Rect& plaza : RectsOf(city, 'm')) {
        const glm::vec3 c = plaza.centre(kKerb);
        const std::string id = std::to_string(n++);
        // Heights are given for a shape's middle: the basin spans 0 to 0.8 m above the kerb.
        Shape(o, "Fountain_" + id, "Cylinder", c + glm::vec3(0, 0.4f, 0), {14, 0.8f, 14}, {}, "#c9c1b1", true, "", 24);
        // Centred at 0.78 m and 0.06 m thick, the water tops out at 0.81 m, a centimetre above the
        // solid basin; any lower and the basin would hide it.
        Shape(o, "FountainWater_" + id, "Cylinder", c + glm::vec3(0, 0.78f, 0), {12.8f, 0.06f, 12.8f}, {}, "#58b4e0", false,
              " glossiness=\"0.9\"", 24);
        Shape(o, "FountainColumn_" + id, "Cylinder", c + glm::vec3(0, 2.4f, 0), {1.2f, 4.0f, 1.2f}, {}, "#d8d0c0", false, "", 12);
        Shape(o, "FountainBowl_" + id, "Cylinder", c + glm::vec3(0, 4.2f, 0), {4.0f, 0.5f, 4.0f}, {}, "#d8d0c0", false, "", 16);
        Shape(o, "FountainTop_" + id, "Sphere", c + glm::vec3(0, 5.0f, 0), {1.1f, 1.1f, 1.1f}, {}, "#e0c060", false, "", 12);
        // A ring of market stalls with striped canopies, leaving the plaza's edge free.
        const float ring = std::min(plaza.w(), plaza.d()) * 0.5f - kYardMargin - 4.0f;
        const char* canopies[] = {"#e63946", "#f4a261", "#2a9d8f", "#e9c46a", "#457b9d", "#ffffff"};
        // The ring follows the shorter side: a plaza of 100 by 80 m gives 40 - 9 - 4 = 27 m, and
        // 14 stalls then stand about 12 m apart.
        for (int k = 0; k < 14; ++k) {
            const float a = glm::radians(360.0f * static_cast<float>(k) / 14.0f);
            const glm::vec3 p = c + glm::vec3(std::sin(a), 0, std::cos(a)) * ring;
            // Turning by the same angle as the position points each stall's depth along the
            // radius, so its long side follows the ring.
            const float yaw = glm::degrees(a);
            const std::string sid = id + "_" + std::to_string(k);
            Shape(o, "Stall_" + sid, "Box", p + glm::vec3(0, 0.5f, 0), {3.2f, 1.0f, 1.6f}, {0, yaw, 0}, "#8a6a48", true);
            // Six colours on 14 stalls end on index 1 at stall 13, next to index 0 at stall 0, so
            // no two neighbours match. With 13 stalls the first and last would.
            Shape(o, "Canopy_" + sid, "Box", p + glm::vec3(0, 2.5f, 0), {3.6f, 0.18f, 2.6f}, {0, yaw, 0}, canopies[k % 6], false);
            // A thin panel from 1.0 to 2.4 m, filling the gap between the top of the counter and
            // the canopy's underside at 2.41 m.
            Shape(o, "StallPost_" + sid, "Box", p + glm::vec3(0, 1.7f, 0), {3.3f, 1.4f, 0.08f}, {0, yaw, 0}, "#5a4632", false);
        }
        for (int k = 0; k < 4; ++k) {
            const Rect in = Inset(plaza, kYardMargin);
            // Bit 0 of k picks the x edge and bit 1 the z edge, so k = 2 is the corner at x0, z1.
            const glm::vec3 p((k & 1) ? in.x1 : in.x0, kKerb, (k & 2) ? in.z1 : in.z0);
            Shape(o, "PlazaTree_" + id + "_" + std::to_string(k), "Cylinder", p + glm::vec3(0, 1.6f, 0), {0.5f, 3.2f, 0.5f}, {}, "#6b4a2b", true, "", 6);
            Shape(o, "PlazaCrown_" + id + "_" + std::to_string(k), "Sphere", p + glm::vec3(0, 4.6f, 0), {5.5f, 4.8f, 5.5f}, {}, "#5a9a40", false, "", 10);
        }
    }
}

void HarbourLook(Out& o, const City& city) {
    int n = 0;
    for (const Rect& yard : RectsOf(city, 'h')) {
        const Rect in = Inset(yard, kYardMargin);
        // Rows of container stacks, one to three high.
        int row = 0;
        // Starting 10 m in keeps the southern strip free for the crane, whose legs take up the
        // first 3 m. Rows 9 m apart leave 6.5 m between containers 2.5 m wide.
        for (float z = in.z0 + 10.0f; z + 1.3f < in.z1 - 6.0f; z += 9.0f, ++row)
            for (float x = in.x0 + 4.0f; x + 3.1f < in.x1; x += 7.0f) {
                // One number settles both gap and height: 0.1 leaves a gap, 0.5 gives one
                // container and 0.8 gives two.
                const float pick = Hash01(static_cast<int>(x), static_cast<int>(z), 21);
                if (pick < 0.2f) continue;   // gaps in the rows
                const int h = pick < 0.75f ? 1 : 2;
                // Counted only after the gap test, so the numbers run on without holes.
                const std::string id = std::to_string(n++);
                // 0.5 gives 3.5, cut to index 3. The remainder keeps the index in range even for a
                // value of exactly 1.
                const char* color = kContainerColors[static_cast<int>(Hash01(static_cast<int>(x), row, 22) * 7.0f) % 7];
                // A stack is a single box: two high is 5.2 m tall with its middle at 2.6 m, which
                // puts its foot on the kerb level.
                Shape(o, "Container_" + id, "Box", {x + 3.05f, kKerb + 1.3f * static_cast<float>(h), z}, {6.1f, 2.6f * static_cast<float>(h), 2.5f},
                      {}, color, true);
            }
        // A gantry crane at the quay side of the yard, its boom reaching out over the water.
        const float cx = (in.x0 + in.x1) * 0.5f;
        // Takes the next number from the containers' counter, so each yard's crane has its own id.
        const std::string id = std::to_string(n++);
        for (float side : {-4.5f, 4.5f})
            Shape(o, "CraneLeg_" + id + (side < 0 ? "a" : "b"), "Box", {cx + side, kKerb + 14.0f, in.z0 + 1.5f}, {1.4f, 28.0f, 3.0f}, {},
                  "#e8a317", true);
        // 10.4 m is the distance between the outer faces of the legs: 9 m between their middles
        // plus one leg width of 1.4 m.
        Shape(o, "CraneBeam_" + id, "Box", {cx, kKerb + 12.0f, in.z0 + 1.5f}, {10.4f, 1.0f, 1.0f}, {}, "#e8a317", false);
        // Spans 28 to 31 m, resting on the legs' tops.
        Shape(o, "CraneCab_" + id, "Box", {cx, kKerb + 29.5f, in.z0 + 1.5f}, {12.0f, 3.0f, 6.0f}, {}, "#d35400", false);
        // 44 m long around in.z0 - 14, so it runs from 8 m inside the inset edge to 36 m south of
        // it, 27 m past the yard itself. The water is expected on the south side; a yard with its
        // quay elsewhere needs another placing.
        Shape(o, "CraneBoom_" + id, "Box", {cx, kKerb + 31.5f, in.z0 - 14.0f}, {2.0f, 1.6f, 44.0f}, {}, "#e8a317", false);
    }
    // Ships moored along the quay.
    int s = 0;
    // The counter s lives outside this loop, so the limit of three ships holds for all the water
    // together.
    for (const Rect& water : RectsOf(city, 'w')) {
        if (water.w() < 150.0f || water.d() < 60.0f) continue;
        // Each ship keeps 70 m from its middle to either end of the water. A width of 150 m fits
        // one, at 70; a width of 350 m fits two, at 70 and 270.
        for (float x = water.x0 + 70.0f; x + 70.0f < water.x1 && s < 3; x += 200.0f, ++s) {
            // Ships lie at the northern edge, matching cranes that reach south. A hull 15 m wide
            // leaves 4.5 m to the edge of the water.
            const float z = water.z1 - 12.0f;
            const std::string id = std::to_string(s);
            const char* hull = s % 2 ? "#2c3e50" : "#a93226";
            // Ship heights are absolute, not from the kerb: the hull spans -2.5 to 4.5 m, and so
            // dips below the water surface that the scenery draws at -1.2 m.
            Shape(o, "ShipHull_" + id, "Box", {x, 1.0f, z}, {70.0f, 7.0f, 15.0f}, {}, hull, true);
            Shape(o, "ShipDeck_" + id, "Box", {x, 4.6f, z}, {70.5f, 0.3f, 15.5f}, {}, "#ecf0f1", false);
            Shape(o, "ShipBridge_" + id, "Box", {x - 25.0f, 9.0f, z}, {10.0f, 8.5f, 12.0f}, {}, "#f4f6f7", false, " texture=\"facade\" tiling=\"1 1\"");
            Shape(o, "ShipFunnel_" + id, "Cylinder", {x - 25.0f, 15.5f, z}, {3.5f, 5.0f, 3.5f}, {}, "#f1c40f", false, "", 12);
            // Cargo middles run from x - 8 to x + 25, clear of the bridge, which ends at x - 20,
            // and of the bow at x + 35.
            for (int k = 0; k < 4; ++k)
                Shape(o, "ShipCargo_" + id + "_" + std::to_string(k), "Box", {x - 8.0f + 11.0f * static_cast<float>(k), 6.1f, z},
                      {6.1f, 2.6f, 12.0f}, {}, kContainerColors[(s * 3 + k) % 7], false);
        }
    }
}

void StationLook(Out& o, const City& city) {
    int n = 0;
    for (const Rect& rails : RectsOf(city, 'L')) {
        // Tracks along x, a platform between each pair, two trains waiting.
        int track = 0;
        // The 13 m step is tied to the platform below, which sits half a step, 6.5 m, back from
        // its track.
        for (float z = rails.z0 + 8.0f; z < rails.z1 - 6.0f; z += 13.0f, ++track) {
            const std::string id = std::to_string(n++);
            for (float side : {-0.72f, 0.72f})
                Shape(o, "Rail_" + id + (side < 0 ? "a" : "b"), "Box", {(rails.x0 + rails.x1) * 0.5f, kKerb + 0.08f, z + side},
                      {rails.w() - 8.0f, 0.16f, 0.12f}, {}, "#6e6e6e", false);
            // Odd tracks only: platforms stand between tracks 0 and 1, 2 and 3, and so on. At 5 m
            // deep they leave 4 m to each track's middle, more than a train's half width of 1.55
            // m.
            if (track % 2 == 1)
                Shape(o, "Platform_" + id, "Box", {(rails.x0 + rails.x1) * 0.5f, kKerb + 0.45f, z - 6.5f}, {rails.w() - 30.0f, 0.9f, 5.0f},
                      {}, "#bfb8a8", true);
            if (track == 0 || track == 2) {
                for (int car = 0; car < 6; ++car) {
                    // Cars of 22 m every 23 m leave gaps of 1 m. On track 2 the last car's middle
                    // is at 40 + 115 + 120 = 275 m and its end at 286 m, so the rails must be
                    // longer than that.
                    const float x = rails.x0 + 40.0f + 23.0f * static_cast<float>(car) + (track == 2 ? 120.0f : 0.0f);
                    Shape(o, "Train_" + id + "_" + std::to_string(car), "Box", {x, kKerb + 2.2f, z}, {22.0f, 3.8f, 3.1f}, {},
                          track == 0 ? "#c0392b" : "#1f618d", true, " texture=\"facade\" tiling=\"0.3 0.3\"");
                }
            }
        }
    }
    for (const Rect& forecourt : RectsOf(city, 's')) {
        const Rect in = Inset(forecourt, kYardMargin);
        // The tower is 7 m wide, so its east face ends half a metre inside the inset edge.
        const glm::vec3 p(in.x1 - 4.0f, kKerb, (in.z0 + in.z1) * 0.5f);
        const std::string id = std::to_string(n++);
        Shape(o, "ClockTower_" + id, "Box", p + glm::vec3(0, 14.0f, 0), {7.0f, 28.0f, 7.0f}, {}, "#b8a88a", true, " texture=\"facade\" tiling=\"2 2\"");
        // The quarter turn about x stands the disc upright, facing along z. At 3.55 m out and 0.15
        // m thick it sinks slightly into the wall at 3.5 m and stands 0.125 m proud of it.
        for (float face : {-1.0f, 1.0f})
            Shape(o, "Clock_" + id + (face < 0 ? "s" : "n"), "Cylinder", p + glm::vec3(0, 24.0f, face * 3.55f), {4.5f, 0.15f, 4.5f},
                  {90, 0, 0}, "#fdfefe", false, " shader=\"Unlit\"", 20);
        // Four sides make the cone a pyramid, and the 45 degree turn lines them up with the walls.
        // A diagonal of 10.4 m gives sides of about 7.35 m, just over the tower's 7 m.
        Shape(o, "ClockRoof_" + id, "Cone", p + glm::vec3(0, 31.0f, 0), {10.4f, 6.0f, 10.4f}, {0, 45, 0}, "#556070", false, "", 4);
        // Rows of trees across the square, clear of the tower.
        int k = 0;
        // The limits of 16 m and 12 m keep trees off the tower in the east and the canopy in the
        // north. k runs on across both loops, so tree names stay unique.
        for (float x = in.x0 + 6.0f; x < in.x1 - 16.0f; x += 18.0f)
            for (float z = in.z0 + 4.0f; z < in.z1 - 12.0f; z += 16.0f, ++k)
                o.Line("<GameObject name=\"ForecourtTree_" + id + "_" + std::to_string(k) + "\" layer=\"WallLayer\"><Transform position=\"" +
                       V({x, kKerb, z}) + "\" scale=\"1.4 1.4 1.4\"/><BoxCollider size=\"0.6 3 0.6\" center=\"0 1.5 0\"/><MeshRenderer model=\"models/Prop_Tree\"/></GameObject>");
        // A canopy over the taxi rank.
        Shape(o, "Canopy_" + id, "Box", {(in.x0 + in.x1) * 0.5f - 10.0f, kKerb + 4.2f, in.z1 - 3.0f}, {in.w() * 0.6f, 0.3f, 6.0f}, {}, "#3d5a80", false);
        // Posts spread over 0.56 of the width under a canopy of 0.6. For a width of 100 m they
        // stand at -28, -9.3, 9.3 and 28 m from its middle, 2 m in from each end.
        for (int k = 0; k < 4; ++k)
            Shape(o, "CanopyPost_" + id + "_" + std::to_string(k), "Cylinder",
                  {(in.x0 + in.x1) * 0.5f - 10.0f - in.w() * 0.28f + in.w() * 0.56f * static_cast<float>(k) / 3.0f, kKerb + 2.1f, in.z1 - 3.0f},
                  {0.3f, 4.2f, 0.3f}, {}, "#293241", true, "", 6);
    }
}

void IndustrialLook(Out& o, const City& city) {
    const Layout& l = city.layout;
    int n = 0;
    for (const Rect& yard : RectsOf(city, 'i')) {
        const Rect in = Inset(yard, kYardMargin);
        // Tanks 11 m across every 16 m leave lanes of 5 m, and the 6 m test covers their radius.
        // An inset yard 50 m wide gets three, at 7, 23 and 39 m.
        for (float x = in.x0 + 7.0f; x + 6.0f < in.x1; x += 16.0f)
            for (float z = in.z0 + 7.0f; z + 6.0f < in.z1; z += 16.0f) {
                const std::string id = std::to_string(n++);
                // 0.4 gives a tank 9 m high with its middle at 4.5 m; the cone on top then spans
                // 9.0 to 10.6 m.
                const float h = 7.0f + 5.0f * Hash01(static_cast<int>(x), static_cast<int>(z), 31);
                Shape(o, "Tank_" + id, "Cylinder", {x, kKerb + h * 0.5f, z}, {11.0f, h, 11.0f}, {}, "#dfe6e9", true, " glossiness=\"0.6\"", 20);
                Shape(o, "TankTop_" + id, "Cone", {x, kKerb + h + 0.8f, z}, {11.2f, 1.6f, 11.2f}, {}, "#b2bec3", false, "", 20);
            }
    }
    // Chimneys on some of the halls.
    for (int r = 0; r < l.height; ++r)
        for (int c = 0; c < l.width; ++c) {
            if (l.at(r, c).ch != 'I' || Hash01(r, c, 32) > 0.05f) continue;
            const glm::vec3 m = Layout::CellCentre(r, c);
            Shape(o, "Chimney_" + std::to_string(r) + "_" + std::to_string(c), "Cylinder", {m.x, kKerb + 16.0f, m.z}, {2.6f, 32.0f, 2.6f}, {},
                  "#8e5a4a", false, "", 10);
            // Slightly wider than the shaft, so the band shows outside it instead of sharing its
            // surface.
            Shape(o, "ChimneyBand_" + std::to_string(r) + "_" + std::to_string(c), "Cylinder", {m.x, kKerb + 29.0f, m.z}, {2.7f, 1.2f, 2.7f},
                  {}, "#ecf0f1", false, "", 10);
        }
}

void RecyclingLook(Out& o, const City& city) {
    int n = 0;
    const char* heaps[] = {"#8d7b68", "#6d6875", "#a39171", "#5e6472"};
    for (const Rect& yard : RectsOf(city, 'r')) {
        const Rect in = Inset(yard, kYardMargin);
        for (float x = in.x0 + 6.0f; x + 5.0f < in.x1; x += 15.0f)
            for (float z = in.z0 + 6.0f; z + 5.0f < in.z1; z += 15.0f) {
                const std::string id = std::to_string(n++);
                // One number decides the kind, the height and the turn: 0.4 gives a heap 4.2 m
                // high turned by 144 degrees, 0.6 a skip along x and 0.9 a skip along z.
                const float pick = Hash01(static_cast<int>(x), static_cast<int>(z), 41);
                if (pick < 0.55f) {
                    const float h = 3.0f + 3.0f * pick;
                    // n has already moved on past this piece's id, so the piece numbered 0 takes
                    // colour 1.
                    Shape(o, "Heap_" + id, "Cone", {x, kKerb + h * 0.5f, z}, {10.0f, h, 9.0f}, {0, 360.0f * pick, 0}, heaps[n % 4], true, "", 9);
                } else {
                    Shape(o, "Skip_" + id, "Box", {x, kKerb + 1.2f, z}, {6.5f, 2.4f, 3.0f}, {0, pick > 0.8f ? 90.0f : 0.0f, 0},
                          kContainerColors[n % 7], true);
                }
            }
    }
}

void DepotLook(Out& o, const City& city) {
    int n = 0;
    for (const Rect& yard : RectsOf(city, 'd')) {
        const Rect in = Inset(yard, kYardMargin);
        const std::string id = std::to_string(n++);
        // The north-west corner. The tank reaches 12 m in from the inset edge, and the first
        // garage starts at 18 m.
        const glm::vec3 t(in.x0 + 8.0f, kKerb, in.z1 - 8.0f);
        Shape(o, "WaterTowerLeg_" + id, "Cylinder", t + glm::vec3(0, 7.0f, 0), {1.6f, 14.0f, 1.6f}, {}, "#7f8c8d", true, "", 10);
        Shape(o, "WaterTower_" + id, "Cylinder", t + glm::vec3(0, 16.5f, 0), {8.0f, 5.0f, 8.0f}, {}, "#3498db", false, "", 20);
        Shape(o, "WaterTowerTop_" + id, "Cone", t + glm::vec3(0, 20.0f, 0), {8.4f, 2.0f, 8.4f}, {}, "#2c3e50", false, "", 20);
        // Garages for the sweepers along the back of the yard, doors facing the yard.
        for (int k = 0; k < 5; ++k) {
            const float x = in.x0 + 24.0f + 14.0f * static_cast<float>(k);
            // Later garages only lie further east, so the row can stop here. An inset width of 70
            // m gets three: the fourth would need 72 m.
            if (x + 6.0f > in.x1) break;
            const std::string gid = id + "_" + std::to_string(k);
            Shape(o, "Garage_" + gid, "Box", {x, kKerb + 3.0f, in.z1 - 4.0f}, {12.0f, 6.0f, 8.0f}, {}, "#d9a441", true);
            // Centred just outside the front wall at in.z1 - 8, so the door stands out 0.11 m and
            // is not hidden in the box.
            Shape(o, "GarageDoor_" + gid, "Box", {x, kKerb + 2.2f, in.z1 - 8.05f}, {8.0f, 4.4f, 0.12f}, {}, "#5b5f66", false);
            // A sweeper parked in front of every other garage, nose to the door.
            if (k % 2 == 0) {
                static const char* const kParked[] = {"Sweeper_City", "Sweeper_Compact", "Sweeper_Heavy"};
                o.Line("<GameObject name=\"Parked_" + gid + "\" layer=\"WallLayer\"><Transform position=\"" +
                       V({x, kKerb, in.z1 - 13.0f}) + "\"/><BoxCollider size=\"2.2 2.4 5\" center=\"0 1.2 0\"/><MeshRenderer model=\"models/" +
                       kParked[(k / 2) % 3] + "\"/></GameObject>");
            }
        }
    }
}

void ParkLook(Out& o, const City& city) {
    const Layout& l = city.layout;
    int n = 0;
    for (int r = 0; r < l.height; ++r)
        for (int c = 0; c < l.width; ++c) {
            if (l.at(r, c).ch != 'p') continue;
            bool byPond = false;
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc) byPond = byPond || (l.inside(r + dr, c + dc) && l.at(r + dr, c + dc).ch == 'o');
            // Cells beside the pond always get a bush, the others only when their number is at
            // most 0.15.
            if (!byPond && Hash01(r, c, 51) > 0.15f) continue;
            glm::vec3 p = Layout::CellCentre(r, c);
            p.x += (Hash01(r, c, 52) - 0.5f) * 6.0f;
            p.z += (Hash01(r, c, 53) - 0.5f) * 6.0f;
            const float s = 1.2f + 1.0f * Hash01(r, c, 54);
            // Written without a collider or wall layer, unlike the trees.
            o.Line("<GameObject name=\"Bush_" + std::to_string(n++) + "\"><Transform position=\"" + V({p.x, kKerb, p.z}) + "\" scale=\"" +
                   F(s) + " " + F(s) + " " + F(s) + "\"/><MeshRenderer model=\"models/Prop_Bush\"/></GameObject>");
        }
}

}  // namespace

// Each function must leave Out at the depth it found it, because Close here has to end this node
// and not an inner one. Scenery calls this inside Buildings, so the objects come under that node's
// static scenery mark.
void Landmarks(Out& o, const City& city) {
    o.Open("Landmarks");
    MarketSquareLook(o, city);
    HarbourLook(o, city);
    StationLook(o, city);
    IndustrialLook(o, city);
    RecyclingLook(o, city);
    DepotLook(o, city);
    ParkLook(o, city);
    o.Close();
}

}  // namespace city
