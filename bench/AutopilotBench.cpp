// The autopilot's own cost in a driving frame: mission 1 in the city with its garbage, traffic
// and UI, the autopilot driving; one frame's Update and physics-step work of the component, and
// its allocations once it is under way.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "AllocCounter.h"
#include "core/GameModeState.h"
#include "driving/Autopilot.h"
#include "frontend/GameNavigation.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"

namespace {

void BM_AutopilotFrame(benchmark::State& state) {
    Engine& e = Engine::Get();
    e.Reset();
    // The drive saves the profile and logs analytics: into a folder of the benchmark's own.
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "vardello-autopilot-bench";
    std::filesystem::create_directories(data);
    Application::SetPersistentDataPath(data.string());
    Application::SetHeadless(true);
    Resources::SetContentRoot(VARDELLO_SOURCE_CONTENT);
    GameModeState::Active = GameMode::Mission;
    GameNavigation::SetCurrentState(GAME_STATE::INGAME);
    std::string error;
    if (!e.LoadSceneFileNow(std::string(VARDELLO_SOURCE_CONTENT) + "/scenes/Driving.xml", error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    GameObject* go = GameObject::Find("Autopilot");
    Autopilot* pilot = go ? go->GetComponent<Autopilot>() : nullptr;
    if (!pilot) {
        state.SkipWithError("no autopilot in the driving scene");
        return;
    }
    pilot->SetAutopilot(true);
    for (int i = 0; i < 600; ++i) e.RunFrame(1.0f / 60.0f);  // under way, routes grown
    uint64_t allocs = 0, frames = 0;
    for (auto _ : state) {
        const uint64_t before = AllocCount();
        pilot->Update();
        pilot->FixedUpdate();
        allocs += AllocCount() - before;
        ++frames;
        state.PauseTiming();
        e.RunFrame(1.0f / 60.0f);
        state.ResumeTiming();
    }
    state.counters["allocs/frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
    state.counters["driven m"] = pilot->DistanceDriven;
    e.Reset();
}
BENCHMARK(BM_AutopilotFrame)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace
