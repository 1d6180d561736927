// Profile costs: loading the catalogue at start, encoding and reading the save file, an atomic
// save on disk, the capacity lookups made every frame of a drive, and a navigation move.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "AllocCounter.h"
#include "data/GameData.h"
#include "frontend/GameNavigation.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

namespace {

// A profile on the shipped catalogue, with the save file in a private directory.
GameData* MakeProfile() {
    Engine::Get().Reset();
    Log::SetEcho(false);
    Resources::SetContentRoot(VARDELLO_SOURCE_CONTENT);
    static const std::string dir = [] {
        std::string d = (std::filesystem::temp_directory_path() / "vardello-bench-data").string();
        std::filesystem::create_directories(d);
        return d;
    }();
    Application::SetPersistentDataPath(dir);
    return GameObject::Create("GameData")->AddComponent<GameData>();
}

void BM_CatalogueLoad(benchmark::State& state) {
    GameData* data = MakeProfile();
    for (auto _ : state) data->InitGameData();
    state.SetLabel("6 sweepers, 12 missions, 4 garbage kinds; the document parsed three times");
    Engine::Get().Reset();
}
BENCHMARK(BM_CatalogueLoad)->Unit(benchmark::kMicrosecond);

void BM_SaveFileEncode(benchmark::State& state) {
    GameData* data = MakeProfile();
    size_t bytes = 0;
    for (auto _ : state) {
        std::string file = data->SerializeProfile();
        bytes = file.size();
        benchmark::DoNotOptimize(file.data());
    }
    state.counters["file_bytes"] = static_cast<double>(bytes);
    Engine::Get().Reset();
}
BENCHMARK(BM_SaveFileEncode);

void BM_SaveFileRead(benchmark::State& state) {
    GameData* data = MakeProfile();
    const std::string file = data->SerializeProfile();
    std::string error;
    for (auto _ : state) benchmark::DoNotOptimize(data->ApplySaveFile(file, error));
    Engine::Get().Reset();
}
BENCHMARK(BM_SaveFileRead);

void BM_SaveGameDataOnDisk(benchmark::State& state) {
    GameData* data = MakeProfile();
    for (auto _ : state) {
        data->SaveGameData();  // temporary file, flushed to disk, renamed over the save file
        Log::ClearCapture();
    }
    Engine::Get().Reset();
}
BENCHMARK(BM_SaveGameDataOnDisk)->Unit(benchmark::kMillisecond);

void BM_RunStateCapacityChecks(benchmark::State& state) {
    GameData* data = MakeProfile();
    InGameSweeper sweeper(data->GameSweeperSettings[0]);
    uint64_t before = AllocCount();
    for (auto _ : state) {
        // What one frame of the consumption and gauge code asks of the run state.
        benchmark::DoNotOptimize(sweeper.IsCargoFull());
        benchmark::DoNotOptimize(sweeper.IsWaterTankEmpty());
        benchmark::DoNotOptimize(sweeper.ActualFuelLevel());
        benchmark::DoNotOptimize(sweeper.ActualCargoLevel());
        benchmark::DoNotOptimize(sweeper.ActualWaterLevel());
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(AllocCount() - before), benchmark::Counter::kAvgIterations);
    Engine::Get().Reset();
}
BENCHMARK(BM_RunStateCapacityChecks);

void BM_NavigationForwardAndBack(benchmark::State& state) {
    Log::SetEcho(false);
    GameNavigation::SetCurrentState(GAME_STATE::GARAGE);
    uint64_t before = AllocCount();
    for (auto _ : state) {
        GameNavigation::SetGameState(GAME_STATE::UPGRADE);  // forward: four candidates logged
        GameNavigation::SetGameState(GAME_STATE::GARAGE);   // forward from UPGRADE
        Log::ClearCapture();
    }
    state.counters["allocs_per_pair"] =
        benchmark::Counter(static_cast<double>(AllocCount() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_NavigationForwardAndBack);

}  // namespace
