// The city's road graph: nodes on the lane centres, links along the lanes in their direction of
// travel and through the junctions. Loaded from "city/RoadGraph" (written by the city tool); used
// to find where on the road a car is and to plan shortest routes (A*) across the city.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

class RoadGraph {
public:
    struct Node {
        glm::vec3 position{0.0f};
        glm::vec3 heading{0.0f, 0.0f, 1.0f};   // direction of travel at the node (unit, flat)
        int32_t district = -1;                  // index into DistrictNames(), -1 when unnamed
    };

    /// Loads a graph resource once and keeps it ("city/RoadGraph"); null with an error logged
    /// when the file is missing or broken. Valid until ClearCache().
    static RoadGraph* Load(std::string_view resourcePath);
    /// The same, with nothing logged: null and `error` naming the file, line and problem.
    static RoadGraph* Load(std::string_view resourcePath, std::string& error);
    static void ClearCache();

    /// Reads graph XML; `fileName` goes into messages. False leaves the graph empty.
    bool Parse(std::string_view xml, std::string_view fileName, std::string& error);

    int NodeCount() const { return static_cast<int>(nodes_.size()); }
    int LinkCount() const { return static_cast<int>(targets_.size()); }
    const Node& GetNode(int id) const { return nodes_[static_cast<size_t>(id)]; }
    /// Nodes reached from `id` by one link.
    std::span<const int32_t> Successors(int id) const;
    const std::vector<std::string>& DistrictNames() const { return districts_; }
    /// The district's name of a node ("" when it has none).
    const std::string& DistrictOf(int id) const;

    /// The node nearest to `p` (distance in the ground plane); -1 for an empty graph.
    int FindNearest(const glm::vec3& p) const;
    /// The nearest node whose direction of travel lies within `maxAngleDegrees` of `heading`
    /// (ground plane); -1 when none does.
    int FindNearest(const glm::vec3& p, const glm::vec3& heading, float maxAngleDegrees = 60.0f) const;

    /// Shortest route along the links from `from` to `to`, both ends included, into `route`
    /// (cleared first). False (and `route` empty) when `to` cannot be reached or an id is out of
    /// range. Allocates nothing once `route` has grown to the route's size.
    bool FindRoute(int from, int to, std::vector<int>& route);
    /// Metres added to any route that passes through node `id` (a stop on the way the route would
    /// rather go round; 0, the default, takes the penalty off). Routes and distances count it,
    /// except at the node a route starts from. Out-of-range ids are ignored.
    void SetPenalty(int id, float metres);
    void ClearPenalties();

    /// Length of the shortest route from `from` to every node, in metres, into `distance` (one
    /// entry a node; infinity where a node cannot be reached). False when `from` is out of range.
    /// Allocates nothing once `distance` has grown to the node count.
    bool DistancesFrom(int from, std::vector<float>& distance);
    /// Length of a route in metres.
    float RouteLength(std::span<const int> route) const;

    /// True when every node can be reached from every other one.
    bool IsStronglyConnected() const;

private:
    void BuildLinks(std::vector<std::pair<int32_t, int32_t>>& links);
    void ComputeHeadings();
    /// Shortest-route search from `from`: up to `to`, or over the whole graph when `to` < 0
    /// (costs and predecessors in the scratch arrays). True when `to` was reached (always for < 0).
    bool Search(int from, int to);
    int FindNearestImpl(const glm::vec3& p, const glm::vec3* heading, float minCos) const;

    std::vector<Node> nodes_;
    std::vector<int32_t> firstLink_;   // per node, into targets_; one extra at the end
    std::vector<int32_t> targets_;
    std::vector<int32_t> reverseFirst_, reverseTargets_;
    std::vector<std::string> districts_;

    // Route search scratch, sized at load so a search allocates nothing.
    struct OpenEntry { float f; int32_t node; };
    std::vector<OpenEntry> open_;
    std::vector<float> cost_;
    std::vector<float> penalty_;        // per node, SetPenalty
    std::vector<int32_t> cameFrom_;
    std::vector<uint32_t> visited_;   // search generation in which the node's cost was set
    std::vector<uint32_t> closed_;
    uint32_t generation_ = 0;
};
