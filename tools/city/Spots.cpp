// Where garbage can lie (along the kerbs, on the edges of plazas and yards), the free-play pile
// spots, and the fourteen named start, water and trash points on the lanes of their districts.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "tools/city/CityModel.h"

namespace city {

namespace {

constexpr float kSpotSpacing = 18.0f;     // metres between garbage spots along a lane
constexpr float kSpotEndGap = 5.0f;       // no spot this close to a junction
constexpr float kKerbSpotFromLane = 1.5f; // toward the kerb, on the road
constexpr float kPlazaBeyondKerb = 1.0f;  // onto the plaza or yard, past the kerb line
constexpr float kPointSpacing = 60.0f;    // named points at least this far apart
// The grid has 10 by 10 targets, so PileSpots adds at most 100 piles.
constexpr int kPileGrid = 10;

// Turns a heading a quarter turn clockwise seen from above: north (0, 0, 1) gives east (1, 0, 0).
// The result is level and as long as a level input.
glm::vec3 RightOf(const glm::vec3& d) { return {d.z, 0.0f, -d.x}; }

bool IsOpenGround(char ch) { return ch == 'm' || ch == 't' || ch == 's' || ch == 'd' || ch == 'i' || ch == 'r' || ch == 'h'; }
// Anything but m, t or s comes out as a yard, so test the character with IsOpenGround first.
const char* OpenPlace(char ch) { return (ch == 'm' || ch == 't' || ch == 's') ? "plaza" : "yard"; }

// Walks each lane in steps from its start. A 46 m lane gets spots at 5, 23 and 41 m; one shorter
// than 10 m gets none. The steps are metres only while the lane heading has unit length.
void GarbageSpots(City& city) {
    const Network& net = city.net;
    for (const Lane& lane : net.lanes) {
        const Street& s = net.streets[static_cast<size_t>(lane.street)];
        const glm::vec3 right = RightOf(lane.heading);
        const float len = glm::length(lane.end - lane.start);
        const char side = s.sideChar[lane.dir];
        for (float t = kSpotEndGap; t <= len - kSpotEndGap; t += kSpotSpacing) {
            const glm::vec3 onLane = lane.start + lane.heading * t;
            city.garbage.push_back({onLane + right * kKerbSpotFromLane, s.side[lane.dir], "kerb"});
            if (IsOpenGround(side)) {
                // Distance from the lane line to the kerb, since the lane already runs laneOffset
                // from the street's middle.
                const float toKerb = s.halfWidth() - s.laneOffset();
                Spot p{onLane + right * (toKerb + kPlazaBeyondKerb), s.side[lane.dir], OpenPlace(side)};
                // The point was derived from the lane, so its height is replaced with that of the
                // raised ground.
                p.p.y = kKerb;
                city.garbage.push_back(p);
            }
        }
    }
}

// Spreads piles over the city by letting each grid target claim the nearest kerb spot still free.
// Needs city.garbage filled, and copies spots from it without removing them.
void PileSpots(City& city) {
    std::vector<char> taken(city.garbage.size(), 0);
    const float span = 2.0f * kHalfCity - 140.0f;
    for (int gz = 0; gz < kPileGrid; ++gz)
        for (int gx = 0; gx < kPileGrid; ++gx) {
            // Targets sit at the middles of equal squares, inside a 70 m margin on every side of
            // the city.
            const glm::vec3 target(-kHalfCity + 70.0f + span * (static_cast<float>(gx) + 0.5f) / kPileGrid, 0.0f,
                                   -kHalfCity + 70.0f + span * (static_cast<float>(gz) + 0.5f) / kPileGrid);
            int best = -1;
            // Starting the best distance at the limit makes it the search radius: a target with no
            // free kerb spot nearer than 110 m yields no pile.
            float bestD = 110.0f;
            for (size_t i = 0; i < city.garbage.size(); ++i) {
                if (taken[i] || city.garbage[i].place != "kerb") continue;
                const float d = glm::length(city.garbage[i].p - target);
                if (d < bestD) { bestD = d; best = static_cast<int>(i); }
            }
            if (best < 0) continue;
            taken[static_cast<size_t>(best)] = 1;
            city.piles.push_back(city.garbage[static_cast<size_t>(best)]);
        }
}

struct PointWanted {
    const char* name;
    int district;
    const char* kind;
};

// Places the points in table order, each at the best-scoring lane node in its district. Earlier
// entries narrow the choice for later ones through the spacing test, so reordering the table can
// move points or make one fail.
bool NamedPoints(City& city, std::string& error) {
    static const PointWanted wanted[] = {
        {"Start_Depot", Depot, "Start"},       {"Start_MarketSquare", MarketSquare, "Start"},
        {"Start_OldTown", OldTown, "Start"},   {"Start_Harbour", Harbour, "Start"},
        {"Start_Station", Station, "Start"},   {"Start_Industrial", Industrial, "Start"},
        {"Water_Depot", Depot, "Water"},       {"Water_Park", Park, "Water"},
        {"Water_Harbour", Harbour, "Water"},   {"Water_Industrial", Industrial, "Water"},
        {"Trash_Depot", Depot, "Trash"},       {"Trash_Recycling", Recycling, "Trash"},
        {"Trash_Harbour", Harbour, "Trash"},   {"Trash_Industrial", Industrial, "Trash"},
    };
    const Layout& l = city.layout;
    glm::vec3 centroid[kDistrictCount] = {};
    int count[kDistrictCount] = {};
    for (int r = 0; r < l.height; ++r)
        for (int c = 0; c < l.width; ++c)
            if (int d = l.at(r, c).district; d >= 0 && !IsWater(l.at(r, c).ch)) {
                centroid[d] += Layout::CellCentre(r, c);
                ++count[d];
            }
    // The guard avoids dividing by zero; a district without land cells keeps its centroid at the
    // origin.
    for (int d = 0; d < kDistrictCount; ++d)
        if (count[d]) centroid[d] /= static_cast<float>(count[d]);

    const Network& net = city.net;
    for (const PointWanted& w : wanted) {
        // Refill points by a yard or plaza where the district has one, start points by buildings.
        const bool wantsOpen = std::string(w.kind) != "Start";
        int best = -1, bestLane = -1;
        float bestScore = 1e30f;
        for (size_t li = 0; li < net.lanes.size(); ++li) {
            const Lane& lane = net.lanes[li];
            const Street& s = net.streets[static_cast<size_t>(lane.street)];
            if (s.side[lane.dir] != w.district || s.narrow) continue;
            const char side = s.sideChar[lane.dir];
            if (IsWater(side)) continue;
            const bool open = IsOpenGround(side);
            // End nodes are left out, so a lane needs at least three nodes to offer a place.
            // Writing k + 1 keeps the unsigned size from wrapping on an empty lane.
            for (size_t k = 1; k + 1 < lane.nodes.size(); ++k) {
                const glm::vec3 p = net.nodes[static_cast<size_t>(lane.nodes[k])].p;
                bool clear = true;
                for (const NamedPoint& q : city.points) clear = clear && glm::length(q.p - p) >= kPointSpacing;
                if (!clear) continue;
                // The 400 is a preference, not a ban: a matching side 350 m from the centroid
                // beats a wrong one at 10 m, which scores 410, but a district with no matching
                // side still gets its point.
                const float score = glm::length(p - centroid[w.district]) + (open == wantsOpen ? 0.0f : 400.0f);
                if (score < bestScore) { bestScore = score; best = lane.nodes[k]; bestLane = static_cast<int>(li); }
            }
        }
        if (best < 0) {
            error = l.file + ": no street in " + DistrictName(w.district) + " has room for " + w.name;
            return false;
        }
        const glm::vec3 h = net.lanes[static_cast<size_t>(bestLane)].heading;
        // Yaw in degrees from +z towards +x: a lane heading north gives 0, one heading east 90.
        city.points.push_back({w.name, net.nodes[static_cast<size_t>(best)].p, glm::degrees(std::atan2(h.x, h.z)), w.kind});
    }
    return true;
}

}  // namespace

// GarbageSpots must run first, because the piles and the district count both read its list. On
// false, error holds the reason and city keeps whatever was added up to then.
bool PlaceSpotsAndPoints(City& city, std::string& error) {
    GarbageSpots(city);
    PileSpots(city);
    int perDistrict[kDistrictCount] = {};
    // Kerb and open-ground spots both count; spots with a negative district stay in the list but
    // count for none.
    for (const Spot& s : city.garbage) if (s.district >= 0) ++perDistrict[s.district];
    for (int d = 0; d < kDistrictCount; ++d)
        if (perDistrict[d] < 40) {
            error = city.layout.file + ": " + DistrictName(d) + " has room for only " + std::to_string(perDistrict[d]) +
                    " garbage spots (40 needed): give it more street";
            return false;
        }
    return NamedPoints(city, error);
}

}  // namespace city
