// The sweeper's drive step: its cost and its heap allocations (the goal is none), alone and
// inside whole frames of the drive-test scene with the physics step.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "AllocCounter.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "vehicle/CarControll.h"
#include "world/SweeperBrushBehaviour.h"

namespace {

CarControll* LoadDriveTest() {
    Engine& e = Engine::Get();
    e.Reset();
    Log::SetEcho(false);
    // The scene's profile object writes its save file: keep it out of the working directory.
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "vardello-drive-bench";
    std::filesystem::create_directories(data);
    Application::SetPersistentDataPath(data.string());
    Resources::SetContentRoot(VARDELLO_SOURCE_CONTENT);
    std::string error;
    if (!e.LoadSceneFileNow(std::string(VARDELLO_SOURCE_CONTENT) + "/scenes/DriveTest.xml", error)) {
        Log::SetEcho(true);
        Log::Error("drive bench: " + error);
        return nullptr;
    }
    GameObject* sweeper = GameObject::Find("Sweeper_Mini");
    return sweeper ? sweeper->GetComponent<CarControll>() : nullptr;
}

void Report(benchmark::State& state, uint64_t before) {
    state.counters["allocs_per_iteration"] =
        benchmark::Counter(static_cast<double>(AllocCount() - before) / static_cast<double>(state.iterations()));
}

/// One drive step with full throttle and the turn button held, cleaning on.
void BM_DriveStepAllocations(benchmark::State& state) {
    CarControll* car = LoadDriveTest();
    if (!car) { state.SkipWithError("DriveTest.xml did not load"); return; }
    Engine::Get().RunFrame(0.02f);
    Input::SetAxisSource("Vertical", Input::kScriptSource, 1.0f);
    car->OnPress(GAME_EVENT::BTN_TURN_RIGHT);
    car->SetIsCleaning(true);
    for (int i = 0; i < 50; ++i) car->FixedUpdate();  // warm-up
    const uint64_t before = AllocCount();
    for (auto _ : state) car->FixedUpdate();
    Report(state, before);
    Input::Reset();
    Engine::Get().Reset();
}
BENCHMARK(BM_DriveStepAllocations);

/// Whole frames (one physics step each) of the drive-test scene while the sweeper drives and
/// cleans: drive step, wheels and body, brushes, wheel models and the chase camera.
void BM_DriveTestFrameAllocations(benchmark::State& state) {
    CarControll* car = LoadDriveTest();
    if (!car) { state.SkipWithError("DriveTest.xml did not load"); return; }
    Input::SetAxisSource("Vertical", Input::kScriptSource, 1.0f);
    Input::SetAxisSource("Horizontal", Input::kScriptSource, 0.3f);
    for (int i = 0; i < 60; ++i) Engine::Get().RunFrame(0.02f);
    car->SetIsCleaning(true);
    for (int i = 0; i < 60; ++i) Engine::Get().RunFrame(0.02f);  // brushes up to speed
    const uint64_t before = AllocCount();
    for (auto _ : state) Engine::Get().RunFrame(0.02f);
    Report(state, before);
    Input::Reset();
    Engine::Get().Reset();
}
BENCHMARK(BM_DriveTestFrameAllocations)->Unit(benchmark::kMicrosecond);

}  // namespace
