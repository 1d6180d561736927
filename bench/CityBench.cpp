// The city: loading the driving scene with it (time and memory), and the road graph's queries
// (nearest node, shortest route) with the allocations a warm route search makes.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "AllocCounter.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneFile.h"
#include "world/RoadGraph.h"

namespace {

void PrepareEngine() {
    Engine::Get().Reset();
    Log::SetEcho(false);
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "vardello-city-bench";
    std::filesystem::create_directories(data);
    Application::SetPersistentDataPath(data.string());
    Application::SetHeadless(true);
    Resources::SetContentRoot(VARDELLO_SOURCE_CONTENT);
}

long ResidentKilobytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * 4;
}

/// scenes/Driving.xml with the city, as scene 1 is loaded in the game (the prefab is cached after
/// the first load, as it is in a run that comes back to the driving scene).
void BM_DrivingSceneLoad(benchmark::State& state) {
    PrepareEngine();
    Engine::Get().SetScenePath(1, std::string(VARDELLO_SOURCE_CONTENT) + "/scenes/Driving.xml");
    const long before = ResidentKilobytes();
    std::string error;
    for (auto _ : state)
        if (!Engine::Get().LoadSceneNow(1, error)) state.SkipWithError(error.c_str());
    state.counters["resident_MB"] = benchmark::Counter(static_cast<double>(ResidentKilobytes() - before) / 1024.0);
    Engine::Get().Reset();
}
BENCHMARK(BM_DrivingSceneLoad)->Unit(benchmark::kMillisecond);

/// The city prefab read and parsed from its file (the first driving-scene load of a run pays it).
void BM_CityPrefabParse(benchmark::State& state) {
    PrepareEngine();
    std::string error;
    for (auto _ : state) {
        Resources::ClearCache();
        if (!Resources::LoadPrefab("Prefabs/City/City", error)) state.SkipWithError(error.c_str());
    }
    state.counters["bytes"] = benchmark::Counter(static_cast<double>(std::filesystem::file_size(Resources::FindFile("Prefabs/City/City"))));
}
BENCHMARK(BM_CityPrefabParse)->Unit(benchmark::kMillisecond);

RoadGraph* CityGraph(benchmark::State& state) {
    PrepareEngine();
    std::string error;
    RoadGraph* g = RoadGraph::Load("city/RoadGraph", error);
    if (!g) state.SkipWithError(error.c_str());
    return g;
}

void BM_RoadGraphLoad(benchmark::State& state) {
    PrepareEngine();
    std::string error;
    for (auto _ : state) {
        RoadGraph::ClearCache();
        if (!RoadGraph::Load("city/RoadGraph", error)) state.SkipWithError(error.c_str());
    }
}
BENCHMARK(BM_RoadGraphLoad)->Unit(benchmark::kMillisecond);

void BM_RoadGraphNearestFacing(benchmark::State& state) {
    RoadGraph* g = CityGraph(state);
    if (!g) return;
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> across(-600.0f, 600.0f);
    std::vector<glm::vec3> probes(256);
    for (glm::vec3& p : probes) p = {across(rng), 0.0f, across(rng)};
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(g->FindNearest(probes[i & 255], glm::vec3(1.0f, 0.0f, 0.0f)));
        ++i;
    }
    state.counters["nodes"] = g->NodeCount();
}
BENCHMARK(BM_RoadGraphNearestFacing)->Unit(benchmark::kMicrosecond);

/// Routes between random nodes across the city; allocations counted once the search is warm.
void BM_RoadGraphRoute(benchmark::State& state) {
    RoadGraph* g = CityGraph(state);
    if (!g) return;
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> node(0, g->NodeCount() - 1);
    std::vector<std::pair<int, int>> pairs(256);
    for (auto& p : pairs) p = {node(rng), node(rng)};
    std::vector<int> route;
    for (auto& p : pairs) g->FindRoute(p.first, p.second, route);   // warm: the route buffer grows once
    route.reserve(static_cast<size_t>(g->NodeCount()));
    const uint64_t before = AllocCount();
    size_t i = 0, length = 0;
    for (auto _ : state) {
        const auto& p = pairs[i++ & 255];
        g->FindRoute(p.first, p.second, route);
        length += route.size();
    }
    state.counters["allocs_per_route"] =
        benchmark::Counter(static_cast<double>(AllocCount() - before) / static_cast<double>(state.iterations()));
    state.counters["nodes_per_route"] = benchmark::Counter(static_cast<double>(length) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_RoadGraphRoute)->Unit(benchmark::kMicrosecond);

/// The way from one node to every node of the city (the autopilot's choice of the next item).
void BM_RoadGraphDistancesFrom(benchmark::State& state) {
    RoadGraph* g = CityGraph(state);
    if (!g) return;
    std::mt19937 rng(12);
    std::uniform_int_distribution<int> node(0, g->NodeCount() - 1);
    std::vector<float> distance;
    g->DistancesFrom(0, distance);   // warm: the buffer grows once
    const uint64_t before = AllocCount();
    for (auto _ : state) {
        g->DistancesFrom(node(rng), distance);
        benchmark::DoNotOptimize(distance.data());
    }
    state.counters["allocs_per_search"] =
        benchmark::Counter(static_cast<double>(AllocCount() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_RoadGraphDistancesFrom)->Unit(benchmark::kMicrosecond);

}  // namespace
