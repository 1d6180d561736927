// Traffic loops: right-hand lanes around rectangles of streets, turning right at each corner, so
// a car never crosses oncoming traffic and every turn is the wide arc the junctions leave room for.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "tools/city/CityModel.h"

namespace city {

namespace {

// Upper bound on the gap between points along a straight: LoopPoints rounds the segment count up,
// so a 40 m lane gets ceil(2.67) = 3 gaps of 13.3 m.
constexpr float kWaypointSpacing = 15.0f;
constexpr float kTurnStepDegrees = 15.0f;
// Compared with the summed straight lanes only; the turn curves are added later, so a finished
// loop's length can differ from the one checked here.
constexpr float kMinLoop = 300.0f, kMaxLoop = 1400.0f;
constexpr int kLoopsPerDistrict = 2;

struct Candidate {
    std::vector<int> lanes;
    float length = 0.0f;
    // Metres of lane per district. Lanes with no district on their side are left out, so the sum
    // can be less than length.
    float inDistrict[kDistrictCount] = {};
};

int JunctionAt(const Network& net, int r, int c) {
    for (size_t i = 0; i < net.junctions.size(); ++i)
        if (net.junctions[i].row == r && net.junctions[i].col == c) return static_cast<int>(i);
    return -1;
}

// Lanes from junction `j` along `arm` until the junction at (row, col); false when the street
// breaks off or turns elsewhere first.
bool Walk(const Network& net, int& j, int arm, int row, int col, std::vector<int>& lanes) {
    // j moves along with the walk, so the next side starts at the corner reached here. On failure
    // the lanes pushed so far stay in the list, and the caller has to discard them.
    while (true) {
        const Junction& J = net.junctions[static_cast<size_t>(j)];
        if (J.row == row && J.col == col) return true;
        const int si = J.arm[arm];
        if (si < 0) return false;
        const Street& s = net.streets[static_cast<size_t>(si)];
        const bool forward = s.a == j;   // lane 0 runs a→b
        lanes.push_back(s.lane[forward ? 0 : 1]);
        j = forward ? s.b : s.a;
        const Junction& next = net.junctions[static_cast<size_t>(j)];
        // Passing the target means no junction of this street sits on the corner: heading for
        // column 3 along arm 1 and landing on column 4 ends the walk.
        if ((arm == 1 && next.col > col) || (arm == 3 && next.col < col) || (arm == 2 && next.row > row) ||
            (arm == 0 && next.row < row))
            return false;
    }
}

bool Rectangle(const Network& net, int r0, int c0, int r1, int c1, Candidate& out) {
    int j = JunctionAt(net, r0, c0);
    if (j < 0 || JunctionAt(net, r0, c1) < 0 || JunctionAt(net, r1, c1) < 0 || JunctionAt(net, r1, c0) < 0) return false;
    out.lanes.clear();
    // The order matters: && runs the sides one after another, each from the corner the previous
    // one left in j. Arm 1 raises the column, 2 the row, 3 lowers the column and 0 the row, back
    // to the start.
    return Walk(net, j, 1, r0, c1, out.lanes) && Walk(net, j, 2, r1, c1, out.lanes) &&
           Walk(net, j, 3, r1, c0, out.lanes) && Walk(net, j, 0, r0, c0, out.lanes);
}

void LoopPoints(const Network& net, const std::vector<int>& lanes, std::vector<glm::vec3>& pts) {
    pts.clear();
    for (size_t i = 0; i < lanes.size(); ++i) {
        const Lane& lane = net.lanes[static_cast<size_t>(lanes[i])];
        // The index wraps, so the last lane turns into the first and closes the loop.
        const Lane& next = net.lanes[static_cast<size_t>(lanes[(i + 1) % lanes.size()])];
        const float len = glm::length(lane.end - lane.start);
        // At least one segment, so a zero-length lane does not divide by zero below.
        const int segments = std::max(1, static_cast<int>(std::ceil(len / kWaypointSpacing)));
        // Later lanes skip k = 0 because the turn before them already ended on their start point.
        for (int k = i == 0 ? 0 : 1; k <= segments; ++k)
            pts.push_back(lane.start + (lane.end - lane.start) * (static_cast<float>(k) / static_cast<float>(segments)));
        TurnCurve(lane.end, lane.heading, next.start, next.heading, kTurnStepDegrees, pts);
    }
    pts.pop_back();   // the last turn ends where the loop began
}

float PathLength(const std::vector<glm::vec3>& pts) {
    float len = 0.0f;
    // Counts the closing stretch from the last point back to the first as well.
    for (size_t i = 0; i < pts.size(); ++i) len += glm::length(pts[(i + 1) % pts.size()] - pts[i]);
    return len;
}

}  // namespace

// Collects the usable rectangles first, then picks among them greedily. On failure only error is
// written; out keeps its old contents.
bool BuildTrafficLoops(const Layout& layout, const Network& net, std::vector<TrafficLoop>& out, std::string& error) {
    (void)layout;
    std::vector<Candidate> candidates;
    for (const Junction& a : net.junctions)
        for (const Junction& b : net.junctions) {
            // Takes a as the corner with the lower row and column, so a rectangle is tried once
            // per corner pair and never has zero width or height.
            if (b.row <= a.row || b.col <= a.col) continue;
            Candidate c;
            if (!Rectangle(net, a.row, a.col, b.row, b.col, c)) continue;
            for (int li : c.lanes) {
                const Lane& lane = net.lanes[static_cast<size_t>(li)];
                const float len = glm::length(lane.end - lane.start);
                c.length += len;
                const int d = net.streets[static_cast<size_t>(lane.street)].side[lane.dir];
                if (d >= 0) c.inDistrict[d] += len;
            }
            if (c.length < kMinLoop || c.length > kMaxLoop) continue;
            candidates.push_back(std::move(c));
        }
    // Per district the loops that run most inside it, the second one sharing few lanes with the
    // loops already chosen.
    std::vector<int> chosen;
    std::vector<int> chosenDistrict;
    std::set<int> usedLanes;
    // Districts are the inner loop, so each gets its first loop before any gets a second.
    for (int round = 0; round < kLoopsPerDistrict; ++round)
        for (int d = 0; d < kDistrictCount; ++d) {
            int best = -1;
            float bestScore = 0.0f;
            for (size_t i = 0; i < candidates.size(); ++i) {
                // A loop serves one district only, even when it runs through several.
                if (std::find(chosen.begin(), chosen.end(), static_cast<int>(i)) != chosen.end()) continue;
                const Candidate& c = candidates[i];
                int shared = 0;
                for (int li : c.lanes) shared += usedLanes.count(li) ? 1 : 0;
                const float overlap = static_cast<float>(shared) / static_cast<float>(c.lanes.size());
                if (round > 0 && overlap > 0.5f) continue;
                const float share = c.inDistrict[d] / c.length;
                // Overlap costs up to half the share, and length merely separates near-equals (at
                // most 0.014). At 1000 m, share 0.8 with overlap 0.5 scores 0.8 * 0.75 + 0.01 =
                // 0.61 and loses to an unshared loop with share 0.65, at 0.66.
                const float score = share * (1.0f - 0.5f * overlap) + c.length * 1e-5f;
                if (c.inDistrict[d] > 0.0f && score > bestScore) { bestScore = score; best = static_cast<int>(i); }
            }
            if (best < 0) {
                // A missing first loop fails the build; a missing second one just leaves the
                // district with fewer.
                if (round == 0) {
                    error = layout.file + ": no street loop of " + std::to_string(static_cast<int>(kMinLoop)) + "–" +
                            std::to_string(static_cast<int>(kMaxLoop)) + " m runs through " + DistrictName(d);
                    return false;
                }
                continue;
            }
            chosen.push_back(best);
            chosenDistrict.push_back(d);
            for (int li : candidates[static_cast<size_t>(best)].lanes) usedLanes.insert(li);
        }
    out.clear();
    for (size_t i = 0; i < chosen.size(); ++i) {
        TrafficLoop loop;
        char name[32];
        std::snprintf(name, sizeof name, "TrafficPath_%02d", static_cast<int>(i + 1));
        loop.name = name;
        loop.district = chosenDistrict[i];
        LoopPoints(net, candidates[static_cast<size_t>(chosen[i])].lanes, loop.points);
        // Measured on the finished points, so it includes the turns, unlike the candidate's
        // length.
        loop.length = PathLength(loop.points);
        out.push_back(std::move(loop));
    }
    return true;
}

}  // namespace city
