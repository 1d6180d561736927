/*
 * Turns road XML into flat link arrays and answers nearest-node, shortest-route and connectivity
 * queries on them. Load parses a resource once and hands out the cached graph from then on. Parse
 * builds the links first, then the headings, which read them in both directions, then sizes the
 * search arrays. FindRoute and DistancesFrom both run Search and read its result from those shared
 * arrays, so each search overwrites the last, and two threads must not search one graph at the
 * same time.
 */
#include "world/RoadGraph.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>

#include <pugixml.hpp>

#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

namespace {

// Holding graphs by unique_ptr keeps their addresses fixed while the map grows; std::less<> allows
// lookup by string_view without building a string.
std::map<std::string, std::unique_ptr<RoadGraph>, std::less<>>& Cache() {
    static std::map<std::string, std::unique_ptr<RoadGraph>, std::less<>> cache;
    return cache;
}

int LineOf(std::string_view text, ptrdiff_t offset) {
    if (offset < 0) return 0;
    const auto end = text.begin() + std::min<ptrdiff_t>(offset, static_cast<ptrdiff_t>(text.size()));
    return 1 + static_cast<int>(std::count(text.begin(), end, '\n'));
}

glm::vec3 Flat(const glm::vec3& v) { return {v.x, 0.0f, v.z}; }

}  // namespace

RoadGraph* RoadGraph::Load(std::string_view resourcePath) {
    std::string error;
    RoadGraph* g = Load(resourcePath, error);
    if (!g) Log::Error(error);
    return g;
}

// Only a successful parse enters the cache, so a failed load is tried again on the next call.
RoadGraph* RoadGraph::Load(std::string_view resourcePath, std::string& error) {
    auto& cache = Cache();
    if (auto it = cache.find(resourcePath); it != cache.end()) return it->second.get();
    std::string text;
    if (!Resources::LoadText(resourcePath, text)) {
        error = "Road graph '" + std::string(resourcePath) + "': no such resource (is the city built?)";
        return nullptr;
    }
    auto graph = std::make_unique<RoadGraph>();
    std::string file = Resources::FindFile(resourcePath);
    if (!graph->Parse(text, file.empty() ? resourcePath : file, error)) return nullptr;
    RoadGraph* g = graph.get();
    cache.emplace(std::string(resourcePath), std::move(graph));
    return g;
}

void RoadGraph::ClearCache() { Cache().clear(); }

bool RoadGraph::Parse(std::string_view xml, std::string_view fileName, std::string& error) {
    *this = RoadGraph{};
    pugi::xml_document doc;
    const pugi::xml_parse_result ok = doc.load_buffer(xml.data(), xml.size());
    const std::string where(fileName);
    if (!ok) {
        error = where + ":" + std::to_string(LineOf(xml, ok.offset)) + ": " + ok.description();
        return false;
    }
    const pugi::xml_node root = doc.child("RoadGraph");
    if (!root) {
        error = where + ": no <RoadGraph> element";
        return false;
    }
    // Empties the graph so that no half-read data survives an error, and returns false so a caller
    // can return its result directly.
    auto fail = [&](const pugi::xml_node& n, const std::string& what) {
        error = where + ":" + std::to_string(LineOf(xml, n.offset_debug())) + ": <" + n.name() + ">: " + what;
        *this = RoadGraph{};
        return false;
    };
    // Accepts a value only if the whole text is one finite number: "12m", an empty value and "inf"
    // all fail. `out` is left untouched on failure.
    auto number = [](const pugi::xml_node& n, const char* name, float& out) {
        const pugi::xml_attribute a = n.attribute(name);
        if (!a) return false;
        char* end = nullptr;
        const double v = std::strtod(a.value(), &end);
        if (end == a.value() || *end || !std::isfinite(v)) return false;
        out = static_cast<float>(v);
        return true;
    };
    std::vector<std::pair<int32_t, int32_t>> links;
    for (const pugi::xml_node& n : root.children()) {
        if (n.type() != pugi::node_element) continue;
        const std::string name = n.name();
        if (name == "Node") {
            float id = -1.0f;
            Node node;
            // Ids double as indices into nodes_, so each must equal the number of nodes read so
            // far: the third node needs id 2.
            if (!number(n, "id", id) || id != static_cast<float>(nodes_.size()))
                return fail(n, "id must be " + std::to_string(nodes_.size()) + " (ids run 0, 1, 2, ... in order)");
            if (!number(n, "x", node.position.x) || !number(n, "y", node.position.y) || !number(n, "z", node.position.z))
                return fail(n, "x, y and z must be numbers");
            // A missing attribute reads as an empty string, which leaves the district at -1. For a
            // new name the search ends at end(), so the index is the old size, exactly where the
            // name is then appended.
            if (const char* d = n.attribute("district").value(); *d) {
                auto it = std::find(districts_.begin(), districts_.end(), d);
                node.district = static_cast<int32_t>(it - districts_.begin());
                if (it == districts_.end()) districts_.emplace_back(d);
            }
            nodes_.push_back(node);
        } else if (name == "Link") {
            float from = -1.0f, to = -1.0f;
            if (!number(n, "from", from) || !number(n, "to", to)) return fail(n, "from and to must be node ids");
            // Counts only the nodes read so far, hence nodes must precede the links that name
            // them. Ids are read as floats, so the floor test turns away values such as 1.5 before
            // the cast.
            const float count = static_cast<float>(nodes_.size());
            if (from < 0 || to < 0 || from >= count || to >= count || from != std::floor(from) || to != std::floor(to))
                return fail(n, "from and to must name nodes listed before the link");
            if (from == to) return fail(n, "a link must join two different nodes");
            links.push_back({static_cast<int32_t>(from), static_cast<int32_t>(to)});
        } else {
            return fail(n, "unknown element (a road graph holds <Node> and <Link>)");
        }
    }
    BuildLinks(links);
    ComputeHeadings();
    const size_t n = nodes_.size();
    // One entry for each link plus one for the start node.
    open_.reserve(targets_.size() + 1);
    cost_.assign(n, 0.0f);
    penalty_.assign(n, 0.0f);
    cameFrom_.assign(n, -1);
    visited_.assign(n, 0);
    closed_.assign(n, 0);
    return true;
}

// Packs the links so that node i owns targets[first[i]] up to, not including, targets[first[i +
// 1]]. With 3 nodes and links 0-1, 0-2, 2-1, first becomes 0, 2, 2, 3 and targets 1, 2, 1; the
// reverse pair becomes 0, 0, 2, 3 and 0, 2, 0.
void RoadGraph::BuildLinks(std::vector<std::pair<int32_t, int32_t>>& links) {
    const size_t n = nodes_.size();
    auto build = [n](const std::vector<std::pair<int32_t, int32_t>>& ls, bool reverse, std::vector<int32_t>& first,
                     std::vector<int32_t>& targets) {
        first.assign(n + 1, 0);
        // Counts go one slot ahead, so the running sum below turns them into start offsets.
        for (auto [a, b] : ls) ++first[static_cast<size_t>(reverse ? b : a) + 1];
        for (size_t i = 0; i < n; ++i) first[i + 1] += first[i];
        targets.assign(ls.size(), 0);
        // A separate write cursor per node leaves `first` intact and keeps a node's links in file
        // order.
        std::vector<int32_t> fill(first.begin(), first.end() - 1);
        for (auto [a, b] : ls) targets[static_cast<size_t>(fill[static_cast<size_t>(reverse ? b : a)]++)] = reverse ? a : b;
    };
    build(links, false, firstLink_, targets_);
    build(links, true, reverseFirst_, reverseTargets_);
}

void RoadGraph::ComputeHeadings() {
    // A node on a lane has one link in (or, where the lane starts after a junction, one link out):
    // that link is the lane. Elsewhere the links in and out are averaged.
    for (size_t i = 0; i < nodes_.size(); ++i) {
        const glm::vec3 p = nodes_[i].position;
        const int32_t in0 = reverseFirst_[i], in1 = reverseFirst_[i + 1];
        const int32_t out0 = firstLink_[i], out1 = firstLink_[i + 1];
        glm::vec3 h(0.0f);
        if (in1 - in0 == 1) {
            h = p - nodes_[static_cast<size_t>(reverseTargets_[static_cast<size_t>(in0)])].position;
        } else if (out1 - out0 == 1) {
            h = nodes_[static_cast<size_t>(targets_[static_cast<size_t>(out0)])].position - p;
        } else {
            for (int32_t k = in0; k < in1; ++k) {
                const glm::vec3 d = Flat(p - nodes_[static_cast<size_t>(reverseTargets_[static_cast<size_t>(k)])].position);
                // Each link adds a unit vector, so long links weigh no more than short ones.
                // Near-zero ones are skipped because normalizing a zero vector gives NaN.
                if (glm::length(d) > 1e-4f) h += glm::normalize(d);
            }
            for (int32_t k = out0; k < out1; ++k) {
                const glm::vec3 d = Flat(nodes_[static_cast<size_t>(targets_[static_cast<size_t>(k)])].position - p);
                if (glm::length(d) > 1e-4f) h += glm::normalize(d);
            }
        }
        h = Flat(h);
        // Opposite directions can cancel out and isolated nodes have none; the fallback keeps
        // every heading at unit length, which the cosine test in FindNearestImpl relies on.
        nodes_[i].heading = glm::length(h) > 1e-4f ? glm::normalize(h) : glm::vec3(0.0f, 0.0f, 1.0f);
    }
}

// `id` must be in range. The extra last entry of firstLink_ gives the final node an end too; a
// node without outgoing links yields an empty span.
std::span<const int32_t> RoadGraph::Successors(int id) const {
    const size_t i = static_cast<size_t>(id);
    return {targets_.data() + firstLink_[i], static_cast<size_t>(firstLink_[i + 1] - firstLink_[i])};
}

const std::string& RoadGraph::DistrictOf(int id) const {
    // The result is a reference, so the nameless case needs a string that outlives the call.
    static const std::string none;
    const int32_t d = nodes_[static_cast<size_t>(id)].district;
    return d >= 0 ? districts_[static_cast<size_t>(d)] : none;
}

// Scans every node; a null `heading` turns the direction filter off. A heading with no horizontal
// part has no direction to compare and gives -1.
int RoadGraph::FindNearestImpl(const glm::vec3& p, const glm::vec3* heading, float minCos) const {
    glm::vec3 want(0.0f);
    if (heading) {
        want = Flat(*heading);
        if (glm::length(want) < 1e-6f) return -1;
        want = glm::normalize(want);
    }
    int best = -1;
    float bestD = 0.0f;
    for (size_t i = 0; i < nodes_.size(); ++i) {
        const Node& n = nodes_[i];
        // The dot product of two unit vectors is the cosine of their angle. A 60 degree limit
        // gives minCos 0.5, so a node 45 degrees off (0.71) passes and one 90 degrees off (0) does
        // not.
        if (heading && glm::dot(n.heading, want) < minCos) continue;
        const float dx = n.position.x - p.x, dz = n.position.z - p.z;
        const float d = dx * dx + dz * dz;
        // Squared distances order the same way as real ones, and the strict comparison lets the
        // lowest id win a tie.
        if (best < 0 || d < bestD) { best = static_cast<int>(i); bestD = d; }
    }
    return best;
}

int RoadGraph::FindNearest(const glm::vec3& p) const { return FindNearestImpl(p, nullptr, -1.0f); }

int RoadGraph::FindNearest(const glm::vec3& p, const glm::vec3& heading, float maxAngleDegrees) const {
    // Without the clamp the cosine would rise again past 180 degrees, so 270 would filter like 90.
    return FindNearestImpl(p, &heading, std::cos(glm::radians(std::clamp(maxAngleDegrees, 0.0f, 180.0f))));
}

bool RoadGraph::Search(int from, int to) {
    // A mark counts only if it equals the current generation, which spares clearing the arrays for
    // each search. 0 is the value of fresh marks, so it is never used as a generation.
    if (++generation_ == 0) {   // the counter wrapped: forget every mark once
        std::fill(visited_.begin(), visited_.end(), 0u);
        std::fill(closed_.begin(), closed_.end(), 0u);
        generation_ = 1;
    }
    // Towards one node the straight line is the estimate (A*); to every node there is none.
    const glm::vec3 goal = to >= 0 ? nodes_[static_cast<size_t>(to)].position : glm::vec3(0.0f);
    // The straight line is never longer than the links and penalties are never negative, so the
    // estimate cannot exceed the true cost and a closed node's cost is final.
    auto estimate = [&](int v) { return to >= 0 ? glm::length(nodes_[static_cast<size_t>(v)].position - goal) : 0.0f; };
    // The standard heap keeps its largest element in front; the reversed comparison brings up the
    // smallest f instead.
    auto later = [](const OpenEntry& a, const OpenEntry& b) { return a.f > b.f; };
    open_.clear();
    cost_[static_cast<size_t>(from)] = 0.0f;
    cameFrom_[static_cast<size_t>(from)] = -1;
    visited_[static_cast<size_t>(from)] = generation_;
    open_.push_back({estimate(from), from});
    while (!open_.empty()) {
        std::pop_heap(open_.begin(), open_.end(), later);
        const int v = open_.back().node;
        open_.pop_back();
        // A cheaper path pushes a node again instead of changing its old entry, so outdated copies
        // surface later and are dropped here.
        if (closed_[static_cast<size_t>(v)] == generation_) continue;
        closed_[static_cast<size_t>(v)] = generation_;
        // Tested on removal, not on discovery, since a cheaper way to `to` may still be waiting in
        // the open list.
        if (v == to) return true;
        const float base = cost_[static_cast<size_t>(v)];
        const glm::vec3 pv = nodes_[static_cast<size_t>(v)].position;
        for (int32_t w : Successors(v)) {
            const size_t wi = static_cast<size_t>(w);
            if (closed_[wi] == generation_) continue;
            // The penalty is charged on entering a node, which is why the start never pays its
            // own. Base 40, a 10 m link and penalty 25 give 75.
            const float c = base + glm::length(nodes_[wi].position - pv) + penalty_[wi];
            if (visited_[wi] == generation_ && c >= cost_[wi]) continue;
            visited_[wi] = generation_;
            cost_[wi] = c;
            cameFrom_[wi] = v;
            // Each improvement pushes once; there are no more of them than links, which is what
            // the open list was reserved for.
            open_.push_back({c + estimate(w), w});
            std::push_heap(open_.begin(), open_.end(), later);
        }
    }
    // Running out of entries is the normal end of a whole-graph search, but means failure when
    // there was a target.
    return to < 0;
}

void RoadGraph::SetPenalty(int id, float metres) {
    if (id < 0 || id >= NodeCount()) return;
    // Negative values become 0, because a negative cost would break the search's estimate.
    penalty_[static_cast<size_t>(id)] = std::max(0.0f, metres);
}

void RoadGraph::ClearPenalties() { std::fill(penalty_.begin(), penalty_.end(), 0.0f); }

bool RoadGraph::FindRoute(int from, int to, std::vector<int>& route) {
    route.clear();
    const int n = NodeCount();
    if (from < 0 || to < 0 || from >= n || to >= n) return false;
    if (!Search(from, to)) return false;
    // Follows the predecessors back from `to` until the start's -1, then reverses them. With
    // `from` equal to `to` the route is that single node.
    for (int v = to; v >= 0; v = cameFrom_[static_cast<size_t>(v)]) route.push_back(v);
    std::reverse(route.begin(), route.end());
    return true;
}

bool RoadGraph::DistancesFrom(int from, std::vector<float>& distance) {
    const int n = NodeCount();
    distance.assign(static_cast<size_t>(n), std::numeric_limits<float>::infinity());
    if (from < 0 || from >= n) return false;
    Search(from, -1);
    // cost_ still holds values from earlier searches, so only nodes closed in this generation are
    // copied; the others stay infinite.
    for (size_t i = 0; i < distance.size(); ++i)
        if (closed_[i] == generation_) distance[i] = cost_[i];
    return true;
}

// Sums the link lengths alone, without penalties. Fewer than two nodes give 0.
float RoadGraph::RouteLength(std::span<const int> route) const {
    float len = 0.0f;
    for (size_t i = 1; i < route.size(); ++i)
        len += glm::length(nodes_[static_cast<size_t>(route[i])].position - nodes_[static_cast<size_t>(route[i - 1])].position);
    return len;
}

// Two floods from node 0 suffice: forward links show that it reaches every node, reverse links
// that every node reaches it, so any pair connects through it. An empty graph gives false.
bool RoadGraph::IsStronglyConnected() const {
    const size_t n = nodes_.size();
    if (n == 0) return false;
    auto reachesAll = [n](const std::vector<int32_t>& first, const std::vector<int32_t>& targets) {
        std::vector<char> seen(n, 0);
        std::vector<int32_t> stack{0};
        seen[0] = 1;
        size_t count = 1;
        while (!stack.empty()) {
            const int32_t v = stack.back();
            stack.pop_back();
            for (int32_t k = first[static_cast<size_t>(v)]; k < first[static_cast<size_t>(v) + 1]; ++k) {
                const int32_t w = targets[static_cast<size_t>(k)];
                // Marking on push, not on pop, keeps a node from being stacked or counted twice.
                if (!seen[static_cast<size_t>(w)]) { seen[static_cast<size_t>(w)] = 1; ++count; stack.push_back(w); }
            }
        }
        return count == n;
    };
    return reachesAll(firstLink_, targets_) && reachesAll(reverseFirst_, reverseTargets_);
}
