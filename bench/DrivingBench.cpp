// The driving scene at work: whole headless frames of the real scene (city, controller, HUD,
// radar, the Mini) without traffic, with a mission of 300 garbage items on the city's spots and
// the free-play piles beside them; idle, and with the running brush meeting an item every fourth
// frame. Allocations per frame are counted. Also the scene start of mission 12 and of free play.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "AllocCounter.h"
#include "core/GameModeState.h"
#include "data/GameData.h"
#include "driving/InGameMain.h"
#include "frontend/GameNavigation.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/render/GuiFrame.h"
#include "support/GeneratedOverlay.h"
#include "vehicle/CarControll.h"
#include "world/GarbageBehaviour.h"

namespace {

constexpr int kItems = 300;
namespace fs = std::filesystem;

fs::path DataDir() {
    const fs::path data = fs::temp_directory_path() / "vardello-driving-bench";
    fs::create_directories(data);
    return data;
}

void Prepare() {
    Engine& e = Engine::Get();
    e.Reset();
    Log::SetEcho(false);
    Application::SetHeadless(true);
    Application::SetPersistentDataPath(DataDir().string());
    Resources::SetContentRoot(VARDELLO_SOURCE_CONTENT);
    Resources::SetGeneratedRoot(VARDELLO_GENERATED_CONTENT);
    Screen::SetSize(1280, 720);
    GuiFrame::EnsureContext();
    e.SetScenePath(1, std::string(VARDELLO_SOURCE_CONTENT) + "/scenes/Driving.xml");
}

/// The driving scene without traffic, as the game would load it for `mission` (0: free play).
std::string DrivingSceneFile() {
    std::ifstream in(std::string(VARDELLO_SOURCE_CONTENT) + "/scenes/Driving.xml");
    std::string scene((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string traffic = "<Instance prefab=\"Prefabs/Traffic/Traffic\"/>";
    if (size_t at = scene.find(traffic); at != std::string::npos) scene.erase(at, traffic.size());
    const std::string file = (DataDir() / "DrivingBench.xml").string();
    std::ofstream(file) << scene;
    return file;
}

/// A profile the menu has set up: the Mini with a hold that never fills, tutorials seen.
GameData* Profile(int mission) {
    GameObject* go = GameObject::Create("GameData");
    go->SetTag("GameData");
    GameData* gd = go->AddComponent<GameData>();
    SweeperData mini = gd->GameSweeperSettings[0];
    mini.CargoCapacity = 1000000;
    gd->GameSweeperSettings.Set(0, mini);
    gd->SelectedSweeperIndex = 0;
    gd->SelectedMissionIndex = mission == 0 ? GameData::freeplayMissionIndex : mission;
    gd->IsTutorialDisplayed = gd->IsCleanTutorialMessageDisplayed = true;
    GameModeState::Active = mission == 0 ? GameMode::Freeplay : GameMode::Mission;
    GameNavigation::SetCurrentState(GAME_STATE::INGAME);
    return gd;
}

/// Mission 1 replaced by 300 items on the city's garbage spots, with the free-play piles beside.
bool WriteBenchMission(const GeneratedOverlay& overlay, std::vector<glm::vec3>& spots) {
    pugi::xml_document doc;
    if (!doc.load_file((std::string(VARDELLO_GENERATED_CONTENT) + "/city/Spots.xml").c_str())) return false;
    for (pugi::xml_node g : doc.child("Spots").children("Garbage")) {
        spots.emplace_back(g.attribute("x").as_float(), 0.0f, g.attribute("z").as_float());
        if (spots.size() == kItems) break;
    }
    if (spots.size() < kItems) return false;
    const char* kinds[] = {"Garbage_Cans", "Garbage_Paper", "Garbage_Bag", "Garbage_Heap", "Garbage_Rubble", "Decal_Oil"};
    std::string xml = "<Prefab><GameObject name=\"Mission_001\"><Instance prefab=\"Prefabs/Missions/Freeplay\"/>";
    for (size_t i = 0; i < spots.size(); ++i)
        xml += "<Instance prefab=\"Prefabs/Garbage/" + std::string(kinds[i % 6]) + "\" name=\"Item_" + std::to_string(i) +
               "\" position=\"" + std::to_string(spots[i].x) + " 0 " + std::to_string(spots[i].z) + "\"/>";
    xml += "</GameObject></Prefab>";
    overlay.Write("Prefabs/Missions/Mission_001", xml);
    return true;
}

struct Drive {
    InGameMain* controller = nullptr;
    std::vector<GameObject*> items;
    glm::vec3 brush{0.0f};
};

/// Starts the bench drive; Prepare() has run and `overlay` is the generated root.
bool StartBenchDrive(Drive& d, const GeneratedOverlay& overlay) {
    std::vector<glm::vec3> spots;
    if (!WriteBenchMission(overlay, spots)) return false;
    Profile(1);
    std::string error;
    if (!Engine::Get().LoadSceneFileNow(DrivingSceneFile(), error, 1)) {
        Log::SetEcho(true);
        Log::Error("driving bench: " + error);
        return false;
    }
    d.controller = InGameMain::Instance();
    if (!d.controller || !d.controller->IsSetUp()) return false;
    for (size_t i = 0; i < spots.size(); ++i) d.items.push_back(GameObject::Find("Mission_001/Item_" + std::to_string(i)));
    for (int i = 0; i < 90; ++i) Engine::Get().RunFrame(1.0f / 60.0f);  // settled, lists grown
    if (GameObject* b = GameObject::Find("Sweeper_Mini/Brushes/Brush0/Spinner")) d.brush = b->transform()->position();
    return true;
}

void Skip(benchmark::State& state) { state.SkipWithError("the driving scene did not start (build the content first)"); }

/// Idle frames: the sweeper stands, fuel burns, the HUD, the radar and 300 items plus the piles.
void BM_DrivingFrameIdle(benchmark::State& state) {
    Prepare();
    GeneratedOverlay overlay((DataDir() / "generated").string());
    Drive d;
    if (!StartBenchDrive(d, overlay)) { Skip(state); return; }
    const uint64_t before = AllocCount();
    for (auto _ : state) Engine::Get().RunFrame(1.0f / 60.0f);
    state.counters["allocs_per_frame"] = static_cast<double>(AllocCount() - before) / static_cast<double>(state.iterations());
    state.counters["garbage_items"] = static_cast<double>(d.controller->MissionGarbageList().size());
    Engine::Get().Reset();
}
BENCHMARK(BM_DrivingFrameIdle)->Unit(benchmark::kMicrosecond);

/// The controller's own frame step alone (the late pass of the driving scene's controller).
void BM_DrivingControllerStep(benchmark::State& state) {
    Prepare();
    GeneratedOverlay overlay((DataDir() / "generated").string());
    Drive d;
    if (!StartBenchDrive(d, overlay)) { Skip(state); return; }
    const uint64_t before = AllocCount();
    for (auto _ : state) d.controller->LateUpdate();
    state.counters["allocs_per_step"] = static_cast<double>(AllocCount() - before) / static_cast<double>(state.iterations());
    Engine::Get().Reset();
}
BENCHMARK(BM_DrivingControllerStep)->Unit(benchmark::kMicrosecond);

/// The brush running, an item brought under it every fourth frame: fading items, the hold and
/// the coins counted by the controller, the gauges and labels refreshed.
void BM_DrivingFrameSweeping(benchmark::State& state) {
    Prepare();
    GeneratedOverlay overlay((DataDir() / "generated").string());
    Drive d;
    if (!StartBenchDrive(d, overlay)) { Skip(state); return; }
    d.controller->SetCleaningMode(true);
    // Warm on the last 40 items (sound voices, radar lists); the measured frames use the others.
    size_t next = d.items.size() - 40;
    for (int i = 0; i < 160; ++i) {
        if (i % 4 == 0 && d.items[next]) d.items[next++]->transform()->SetPosition(d.brush);
        Engine::Get().RunFrame(1.0f / 60.0f);
    }
    const int remaining = d.controller->RemainingGarbageCount();
    next = 0;
    int frame = 0;
    const uint64_t before = AllocCount();
    for (auto _ : state) {
        if (frame++ % 4 == 0 && next < d.items.size() - 40 && d.items[next]) d.items[next++]->transform()->SetPosition(d.brush);
        Engine::Get().RunFrame(1.0f / 60.0f);
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(AllocCount() - before) / frames;
    state.counters["cleaned_per_frame"] = static_cast<double>(remaining - d.controller->RemainingGarbageCount()) / frames;
    Engine::Get().Reset();
}
// 1000 frames bring 250 items under the brush.
BENCHMARK(BM_DrivingFrameSweeping)->Iterations(1000)->Unit(benchmark::kMicrosecond);

/// Scene start, headless: loading the driving scene with its city, traffic and content, up to a
/// drive that is set up. range(0): the mission (0: free play).
void BM_DrivingSceneStart(benchmark::State& state) {
    const int mission = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Prepare();
        Profile(mission);
        state.ResumeTiming();
        std::string error;
        const bool ok = Engine::Get().LoadSceneNow(1, error);
        state.PauseTiming();
        if (!ok || !InGameMain::Instance() || !InGameMain::Instance()->IsSetUp()) {
            state.SkipWithError("the driving scene did not start");
            break;
        }
        Engine::Get().Reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DrivingSceneStart)->ArgName("mission")->Arg(12)->Arg(0)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
