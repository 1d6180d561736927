// The road graph side file: any text reads into a graph whose links stay inside it, or is refused
// with a message; a graph that reads answers a route and a nearest-node query without crashing.
#include <cstdlib>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "world/RoadGraph.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RoadGraph graph;
    std::string error;
    if (!graph.Parse(fuzz::Text(data, size), "fuzz.xml", error)) {
        if (error.empty() || graph.NodeCount() != 0) std::abort();
        return 0;
    }
    const int n = graph.NodeCount();
    for (int id = 0; id < n; ++id)
        for (int32_t next : graph.Successors(id))
            if (next < 0 || next >= n) std::abort();
    if (n > 0) {
        std::vector<int> route;
        if (graph.FindRoute(0, n - 1, route) && (route.front() != 0 || route.back() != n - 1)) std::abort();
        (void)graph.FindNearest(glm::vec3(1.0f, 0.0f, 2.0f), glm::vec3(0.0f, 0.0f, 1.0f));
        (void)graph.IsStronglyConnected();
    }
    return 0;
}
