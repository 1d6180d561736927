// The menu scene, headless: loading it up to its first frame, and steady frames of the garage (the
// carousel turning from slot to slot while the selected sweeper spins) and of the mission list,
// with their heap allocations per frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "AllocCounter.h"
#include "core/GameEvent.h"
#include "data/GameData.h"
#include "frontend/GameMain.h"
#include "frontend/GameNavigation.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/render/GuiFrame.h"

namespace {

void Frame() {
    Input::BeginFrame();
    Engine::Get().RunFrame(1.0f / 60.0f);
}

// A fresh engine on a private data directory, the menu scene not loaded yet.
void Prepare() {
    Engine& e = Engine::Get();
    e.Reset();
    e.virtualClock = true;
    Log::SetEcho(false);
    Application::SetHeadless(true);
    const std::string dir = std::filesystem::temp_directory_path().string() + "/vardello-menu-bench";
    std::filesystem::create_directories(dir);
    std::filesystem::remove(dir + "/Vardello.dat");
    Application::SetPersistentDataPath(dir);
    Resources::SetContentRoot(VARDELLO_SOURCE_CONTENT);
    Resources::SetGeneratedRoot(VARDELLO_GENERATED_CONTENT);
    e.SetScenePath(0, std::string(VARDELLO_SOURCE_CONTENT) + "/scenes/Menu.xml");
    Screen::SetSize(1280, 720);
    GuiFrame::EnsureContext();
    GameNavigation::SetCurrentState(GAME_STATE::NONE);
}

// The ads handler renews its banner and ads every few seconds of play (an allocation each, in
// the services' own step); the steady menu frames are measured without it.
void WithoutAds() {
    if (GameObject* ads = GameObject::FindWithTag("AdsHandler")) DestroyImmediate(ads);
}

GameMain* OpenMenu() {
    std::string error;
    if (!Engine::Get().LoadSceneNow(0, error)) return nullptr;
    Frame();
    GameObject* go = GameObject::FindWithTag("GameMain");
    return go ? go->GetComponent<GameMain>() : nullptr;
}

// A screen left alone: ads off, two seconds to settle, then frames and their allocations.
void SteadyFrames(benchmark::State& state) {
    WithoutAds();
    for (int i = 0; i < 120; ++i) Frame();
    const uint64_t before = AllocCount();
    int64_t frames = 0;
    for (auto _ : state) {
        Frame();
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(AllocCount() - before) / static_cast<double>(frames);
    Engine::Get().Reset();
}

// Scene file to the end of the first frame: the profile (catalogue and a first save), the
// services, the stage with the six sweepers and every screen.
void BM_MenuSceneToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Prepare();
        Resources::ClearCache();
        state.ResumeTiming();
        benchmark::DoNotOptimize(OpenMenu());
    }
    Engine::Get().Reset();
}
BENCHMARK(BM_MenuSceneToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_GarageCarouselFrame(benchmark::State& state) {
    Prepare();
    GameMain* main = OpenMenu();
    if (!main) { state.SkipWithError("menu scene did not load"); return; }
    main->OnClick(GAME_EVENT::BTN_PLAY);
    // A turn to the next sweeper every 40 frames, so turning, refreshing and spinning all count.
    auto step = [main](int64_t frame) {
        if (frame % 40 == 0) main->OnClick(GAME_EVENT::BTN_NEXTSWEEPER);
        Frame();
    };
    for (int64_t f = 0; f < 480; ++f) step(f);  // two full rounds: every text and model seen once
    const uint64_t before = AllocCount();
    int64_t frames = 0;
    for (auto _ : state) step(frames++);
    state.counters["allocs_per_frame"] = static_cast<double>(AllocCount() - before) / static_cast<double>(frames);
    Engine::Get().Reset();
}
BENCHMARK(BM_GarageCarouselFrame)->Unit(benchmark::kMicrosecond);

// The garage between turns: the selected sweeper spins, nothing is clicked.
void BM_GarageSpinFrame(benchmark::State& state) {
    Prepare();
    GameMain* main = OpenMenu();
    if (!main) { state.SkipWithError("menu scene did not load"); return; }
    main->OnClick(GAME_EVENT::BTN_PLAY);
    SteadyFrames(state);
}
BENCHMARK(BM_GarageSpinFrame)->Unit(benchmark::kMicrosecond);

void BM_MissionListFrame(benchmark::State& state) {
    Prepare();
    GameMain* main = OpenMenu();
    if (!main) { state.SkipWithError("menu scene did not load"); return; }
    main->OnClick(GAME_EVENT::BTN_PLAY);
    main->OnClick(GAME_EVENT::BTN_GO);
    main->OnClick(GAME_EVENT::BTN_MAJOR_INSTRUCTION_OK);
    SteadyFrames(state);
}
BENCHMARK(BM_MissionListFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
