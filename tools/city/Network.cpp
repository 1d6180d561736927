// The street network of the layout: junctions, straight streets between them, one lane each way,
// and the road graph along the lane centres with every turn (and a U-turn) at every junction.
#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "tools/city/CityModel.h"

namespace city {

namespace {

// Builds the streets and the directed road graph from the checked layout. BuildNetwork first lets
// FindStreets register all junctions, trace the streets between them and reject bad drawings;
// BuildLanes then gives each street two lanes with nodes and links, and joins lanes across
// junctions. Junctions, streets, lanes and nodes refer to each other by index into the Network's
// vectors, so their order must not change afterwards. StronglyConnected tests the finished graph,
// and TurnCurve separately works out the points of a path across a junction.
constexpr float kNodeSpacing = 15.0f;   // metres between graph nodes along a lane

// Arms in the order north, east, south, west; map rows grow southward (toward −z).
const int kArmRow[4] = {-1, 0, 1, 0};
// Opposite arms are two apart, so (arm + 2) % 4 turns east into west and south into north.
const int kArmCol[4] = {0, 1, 0, -1};

// Heading east, (1, 0, 0), gives (0, 0, -1), which is south.
glm::vec3 RightOf(const glm::vec3& d) { return {d.z, 0.0f, -d.x}; }

std::string Where(const Layout& l, int r, int c) {
    std::ostringstream m;
    m << l.file << ": row " << (r + 1) << ", column " << (c + 1);
    return m.str();
}

// Majority district and character of the cells at (row + dr, col + dc) along a street's cells.
void SideOf(const Layout& l, const Street& s, int dr, int dc, int& district, char& ch) {
    std::map<int, int> byDistrict;
    std::map<char, int> byChar;
    int r = s.row0, c = s.col0;
    const int sr = s.horizontal ? 0 : 1, sc = s.horizontal ? 1 : 0;
    // Starts one cell past the first junction and stops before the second, so only cells beside
    // the street itself are counted.
    for (r += sr, c += sc; r != s.row1 || c != s.col1; r += sr, c += sc) {
        if (!l.inside(r + dr, c + dc)) continue;
        const Cell& n = l.at(r + dr, c + dc);
        if (n.district < 0) continue;
        ++byDistrict[n.district];
        ++byChar[n.ch];
    }
    // These values remain when the whole side is off the map or street.
    district = -1;
    ch = ' ';
    int best = 0;
    // The map is sorted and the test is strict, so a tie goes to the lowest district number.
    // District and letter are voted on separately: three T, two M and two m give MarketSquare by
    // four to three, but the letter T.
    for (auto [d, n] : byDistrict) if (n > best) { best = n; district = d; }
    best = 0;
    for (auto [k, n] : byChar) if (n > best) { best = n; ch = k; }
}

bool FindStreets(const Layout& l, Network& net, std::string& error) {
    std::map<std::pair<int, int>, int> junctionAt;
    for (int r = 0; r < l.height; ++r)
        for (int c = 0; c < l.width; ++c)
            if (l.at(r, c).ch == '+') {
                // All junctions are registered before any street is traced, so the lookup of a
                // street's far end finds an entry.
                junctionAt[{r, c}] = static_cast<int>(net.junctions.size());
                Junction j;
                j.row = r;
                j.col = c;
                j.centre = Layout::CellCentre(r, c);
                net.junctions.push_back(j);
            }
    std::vector<char> covered(l.cells.size(), 0);
    for (size_t ji = 0; ji < net.junctions.size(); ++ji) {
        const Junction j = net.junctions[ji];
        for (int arm : {1, 2}) {   // east and south: each street is found once, from its west or north end
            int r = j.row + kArmRow[arm], c = j.col + kArmCol[arm];
            if (!l.inside(r, c)) continue;
            char first = l.at(r, c).ch;
            const bool horizontal = arm == 1;
            if (horizontal ? (first != '-' && first != '=') : (first != '|' && first != '!')) {
                if (first == '+') {
                    error = Where(l, r, c) + ": two junctions side by side; put a street between them";
                    return false;
                }
                continue;
            }
            // Follows one character only, so a street that changes from '-' to '=' halfway stops
            // there and is reported below.
            while (l.inside(r, c) && l.at(r, c).ch == first) {
                covered[static_cast<size_t>(r * l.width + c)] = 1;
                r += kArmRow[arm];
                c += kArmCol[arm];
            }
            if (!l.inside(r, c) || l.at(r, c).ch != '+') {
                error = Where(l, r, c) + ": the street from the junction at row " + std::to_string(j.row + 1) +
                        ", column " + std::to_string(j.col + 1) + " does not end at a junction '+'";
                return false;
            }
            Street s;
            s.a = static_cast<int>(ji);
            s.b = junctionAt[{r, c}];
            s.horizontal = horizontal;
            s.narrow = first == '=' || first == '!';
            s.row0 = j.row;
            s.col0 = j.col;
            s.row1 = r;
            s.col1 = c;
            const int si = static_cast<int>(net.streets.size());
            net.junctions[ji].arm[arm] = si;
            // The street arrives at the far junction on the opposite arm: one leaving a to the
            // east enters b from the west.
            net.junctions[static_cast<size_t>(s.b)].arm[(arm + 2) % 4] = si;
            net.streets.push_back(s);
        }
    }
    for (int r = 0; r < l.height; ++r)
        for (int c = 0; c < l.width; ++c) {
            char ch = l.at(r, c).ch;
            // Catches pieces that no junction to the west or north leads into, such as a street
            // starting at the map's edge.
            if ((ch == '-' || ch == '=' || ch == '|' || ch == '!') && !covered[static_cast<size_t>(r * l.width + c)]) {
                error = Where(l, r, c) + ": street '" + std::string(1, ch) + "' does not run between two junctions";
                return false;
            }
        }
    for (const Junction& j : net.junctions) {
        int arms = 0;
        // Counts the arms that got a street index; unused ones stay negative.
        for (int a : j.arm) arms += a >= 0;
        if (arms < 2) {
            error = Where(l, j.row, j.col) + ": a junction needs at least two streets (dead ends have no turning circle)";
            return false;
        }
    }
    return true;
}

void BuildLanes(const Layout& l, Network& net) {
    for (size_t si = 0; si < net.streets.size(); ++si) {
        // The reference stays valid because no street is added in this loop.
        Street& s = net.streets[si];
        // Right of lane 0 (eastbound / southbound) is south / west.
        if (s.horizontal) {
            SideOf(l, s, 1, 0, s.side[0], s.sideChar[0]);
            SideOf(l, s, -1, 0, s.side[1], s.sideChar[1]);
        } else {
            SideOf(l, s, 0, -1, s.side[0], s.sideChar[0]);
            SideOf(l, s, 0, 1, s.side[1], s.sideChar[1]);
        }
        // A side without a district borrows the other side's, so a street along the map's edge
        // still belongs somewhere. If both lack one, all three values stay -1.
        s.district = s.side[0] >= 0 ? s.side[0] : s.side[1];
        if (s.side[0] < 0) s.side[0] = s.district;
        if (s.side[1] < 0) s.side[1] = s.district;
        const glm::vec3 pa = net.junctions[static_cast<size_t>(s.a)].centre;
        const glm::vec3 pb = net.junctions[static_cast<size_t>(s.b)].centre;
        // A lane's arm is the side it arrives from: eastbound reaches b on its west arm, 3, and
        // westbound reaches a on its east arm, 1.
        const int armAtB = s.horizontal ? 3 : 0, armAtA = s.horizontal ? 1 : 2;
        for (int dir = 0; dir < 2; ++dir) {
            Lane lane;
            lane.street = static_cast<int>(si);
            lane.dir = dir;
            const glm::vec3 from = dir == 0 ? pa : pb, to = dir == 0 ? pb : pa;
            lane.heading = glm::normalize(to - from);
            const glm::vec3 off = RightOf(lane.heading) * s.laneOffset();
            // Both ends are pulled back by kJunction from the junction centres and moved to the
            // right of travel, so the two directions lie on opposite sides of the middle.
            lane.start = from + lane.heading * kJunction + off;
            lane.end = to - lane.heading * kJunction + off;
            lane.fromJunction = dir == 0 ? s.a : s.b;
            lane.toJunction = dir == 0 ? s.b : s.a;
            lane.armAtEnd = dir == 0 ? armAtB : armAtA;
            const float len = glm::length(lane.end - lane.start);
            // Rounding up keeps the gaps at or below the spacing: 50 m gives 4 segments of 12.5 m
            // and 5 nodes. At least one segment keeps the division below valid.
            const int segments = std::max(1, static_cast<int>(std::ceil(len / kNodeSpacing)));
            for (int k = 0; k <= segments; ++k) {
                GraphNode n;
                n.p = lane.start + (lane.end - lane.start) * (static_cast<float>(k) / static_cast<float>(segments));
                n.district = s.side[dir];
                lane.nodes.push_back(static_cast<int>(net.nodes.size()));
                net.nodes.push_back(n);
            }
            // Links run only in the direction of travel.
            for (size_t k = 1; k < lane.nodes.size(); ++k) net.links.push_back({lane.nodes[k - 1], lane.nodes[k]});
            // Taken before the push, so it is the index this lane is about to get.
            s.lane[dir] = static_cast<int>(net.lanes.size());
            net.lanes.push_back(std::move(lane));
        }
    }
    // Every way through every junction, the U-turn included.
    for (const Lane& in : net.lanes)
        for (const Lane& out : net.lanes)
            if (out.fromJunction == in.toJunction) net.links.push_back({in.nodes.back(), out.nodes.front()});
}

}  // namespace

// Clears net first, so nothing from an earlier call survives. On failure net may hold partial
// results and error says why.
bool BuildNetwork(const Layout& layout, Network& net, std::string& error) {
    net = Network{};
    if (!FindStreets(layout, net, error)) return false;
    if (net.streets.empty()) {
        error = layout.file + ": the layout has no streets";
        return false;
    }
    BuildLanes(layout, net);
    return true;
}

// True when every node can be reached from every other. It is enough that node 0 reaches all nodes
// along the links and again along the reversed links: any trip can then go through node 0. An
// empty graph gives false.
bool StronglyConnected(const Network& net) {
    const size_t n = net.nodes.size();
    if (n == 0) return false;
    std::vector<std::vector<int>> fwd(n), back(n);
    for (auto [a, b] : net.links) {
        fwd[static_cast<size_t>(a)].push_back(b);
        back[static_cast<size_t>(b)].push_back(a);
    }
    auto reachesAll = [n](const std::vector<std::vector<int>>& adj) {
        std::vector<char> seen(n, 0);
        std::vector<int> stack{0};
        seen[0] = 1;
        size_t count = 1;
        while (!stack.empty()) {
            int v = stack.back();
            stack.pop_back();
            // Nodes are marked when pushed, so each is counted once and count can be compared with
            // n.
            for (int w : adj[static_cast<size_t>(v)])
                if (!seen[static_cast<size_t>(w)]) { seen[static_cast<size_t>(w)] = 1; ++count; stack.push_back(w); }
        }
        return count == n;
    };
    return reachesAll(fwd) && reachesAll(back);
}

// Appends the points after from, which the caller has to add itself if needed. Both directions
// must be level unit vectors, either in line or at right angles, since the arc is always a quarter
// circle.
void TurnCurve(const glm::vec3& from, const glm::vec3& fromDir, const glm::vec3& to, const glm::vec3& toDir,
               float stepDegrees, std::vector<glm::vec3>& out) {
    const float cosTurn = glm::dot(fromDir, toDir);
    if (std::fabs(cosTurn) > 0.999f) {   // straight on (or back): the junction is crossed in a line
        out.push_back((from + to) * 0.5f);
        out.push_back(to);
        return;
    }
    // Corner of the two lane lines; the arc is tangent to both, as wide as the shorter leg allows.
    const glm::vec3 side = to - from;
    const float cross = fromDir.x * toDir.z - fromDir.z * toDir.x;
    // Distance along fromDir to where the two lane lines cross. The early return above has ruled
    // out parallel directions, so cross is not near zero.
    const float t = (side.x * toDir.z - side.z * toDir.x) / cross;
    const glm::vec3 corner = from + fromDir * t;
    const float legIn = glm::dot(corner - from, fromDir), legOut = glm::dot(to - corner, toDir);
    // From (0, 0) heading +x to (8, 5) heading +z, the corner is (8, 0) with legs of 8 and 5. The
    // radius is 5, the arc starts at (3, 0) around the centre (3, 5) and ends at (8, 5).
    const float r = std::min(legIn, legOut);
    const glm::vec3 arcStart = corner - fromDir * r;
    const glm::vec3 centre = arcStart + toDir * r;
    // The half metre of slack avoids a point almost on top of from when the legs are nearly equal.
    if (legIn > r + 0.5f) out.push_back(arcStart);
    // stepDegrees must be above zero; 30 gives points at 30, 60 and 90 degrees.
    const int steps = std::max(2, static_cast<int>(std::ceil(90.0f / stepDegrees)));
    for (int k = 1; k <= steps; ++k) {
        const float a = glm::radians(90.0f * static_cast<float>(k) / static_cast<float>(steps));
        out.push_back(centre - toDir * (r * std::cos(a)) + fromDir * (r * std::sin(a)));
    }
    // Needed only when the way out is the longer leg; otherwise the arc already ends at to, or
    // within half a metre of it.
    if (legOut > r + 0.5f) out.push_back(to);
}

}  // namespace city
