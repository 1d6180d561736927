// The cleaning world in the real city: 300 garbage items lying on the city's garbage spots, the
// radar showing the points and the garbage (pinned to the rim), headless with the GUI pass. A
// whole frame with the items lying, the same with a running brush sweeping items up, each with
// and without the radar. Allocations per frame are counted (a free-play respawn apart).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "AllocCounter.h"
#include "core/GameModeState.h"
#include "data/GameData.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/GuiFrame.h"
#include "ui/RadarSystem.h"
#include "world/CleaningHost.h"
#include "world/GarbageBehaviour.h"

namespace {

constexpr int kItems = 300;

/// Stands in for the driving controller: counts what is cleared and lays it down again.
class RespawningHost : public CleaningHost {
public:
    int cleared = 0;
    bool respawn = true;
    uint64_t respawnAllocs = 0;
    void OnGarbageCollected() override {}
    void FlashCleanButton() override {}
    void DisplayAdvancedGarbageMessage() override {}
    void GarbageCleared(GarbageBehaviour* garbage) override {
        ++cleared;
        const uint64_t a = AllocCount();
        if (respawn) garbage->Respawn();
        respawnAllocs += AllocCount() - a;
    }
    void OnGarbagePileCleared(GarbagePile*) override {}
};

struct World {
    RadarSystem* radar = nullptr;
    GameObject* brush = nullptr;
    std::vector<glm::vec3> spots;
};

bool LoadWorld(World& w) {
    Engine& e = Engine::Get();
    e.Reset();
    Log::SetEcho(false);
    Application::SetHeadless(true);
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "vardello-cleaning-bench";
    std::filesystem::create_directories(data);
    Application::SetPersistentDataPath(data.string());
    Resources::SetContentRoot(VARDELLO_SOURCE_CONTENT);
    Resources::SetGeneratedRoot(VARDELLO_GENERATED_CONTENT);
    Screen::SetSize(1280, 720);
    GuiFrame::EnsureContext();
    GameModeState::Active = GameMode::Mission;

    pugi::xml_document spots;
    if (!spots.load_file((std::string(VARDELLO_GENERATED_CONTENT) + "/city/Spots.xml").c_str())) return false;
    for (pugi::xml_node g : spots.child("Spots").children("Garbage")) {
        if (std::string(g.attribute("district").value()) != "Depot" && w.spots.size() < 150) continue;
        w.spots.emplace_back(g.attribute("x").as_float(), 0.0f, g.attribute("z").as_float());
        if (w.spots.size() == kItems) break;
    }
    if (w.spots.size() < kItems) return false;

    const char* kinds[] = {"Garbage_Cans", "Garbage_Paper", "Garbage_Bag", "Garbage_Heap", "Garbage_Rubble", "Decal_Oil"};
    std::string scene = "<Scene name=\"CleaningBench\"><GameObject name=\"GameData\" tag=\"GameData\"><GameData/></GameObject>"
                        "<Instance prefab=\"Prefabs/City/City\"/>";
    for (size_t i = 0; i < w.spots.size(); ++i) {
        const glm::vec3& p = w.spots[i];
        scene += "<Instance prefab=\"Prefabs/Garbage/" + std::string(kinds[i % 6]) + "\" position=\"" + std::to_string(p.x) +
                 " 0 " + std::to_string(p.z) + "\"/>";
    }
    scene += "<GameObject name=\"Main Camera\" tag=\"MainCamera\"><Transform position=\"-464 6 505\" rotation=\"15 -90 0\"/>"
             "<RadarSystem Player=\"/Sweeper\" PositionAlignment=\"RightTop\" ShowAlwaysAllNav=\"true\" "
             "EnemyTag=\"MissionStartPoint;MissionPoint;Mission_Garbage\" "
             "Navtexture=\"textures/radar_start;textures/radar_missionpoint;textures/radar_garbage\" "
             "NavBG=\"textures/radar_bg\" NavCompass=\"textures/radar_compass\"/></GameObject>"
             "<GameObject name=\"Sweeper\"><Transform position=\"-464.67 0 505\"/>"
             "<GameObject name=\"Brush\" tag=\"SweeperBrushOff\"><Rigidbody isKinematic=\"true\"/>"
             "<SphereCollider isTrigger=\"true\" radius=\"0.5\"/></GameObject></GameObject></Scene>";
    const std::string file = (data / "CleaningBench.xml").string();
    std::ofstream(file) << scene;
    std::string error;
    if (!e.LoadSceneFileNow(file, error)) {
        Log::SetEcho(true);
        Log::Error("cleaning bench: " + error);
        return false;
    }
    if (GameObject* go = GameObject::FindWithTag("GameData")) {
        GameData* gd = go->GetComponent<GameData>();
        gd->curSweeperIngameData = std::make_shared<InGameSweeper>(gd->GameSweeperSettings[0]);
    }
    w.radar = GameObject::Find("Main Camera")->GetComponent<RadarSystem>();
    w.brush = GameObject::Find("/Sweeper/Brush");
    return w.radar && w.brush;
}

void Skip(benchmark::State& state) {
    state.SkipWithError("the generated city did not load (build the content first)");
}

/// range(0): 1 = the radar draws, 0 = it is switched off.
void BM_GarbageFrameLying(benchmark::State& state) {
    World w;
    RespawningHost host;
    if (!LoadWorld(w)) { Skip(state); return; }
    CleaningHost::SetInstance(&host);
    w.radar->SetEnabled(state.range(0) != 0);
    for (int i = 0; i < 120; ++i) Engine::Get().RunFrame(1.0f / 60.0f);  // the radar's lists grown
    const uint64_t before = AllocCount();
    for (auto _ : state) Engine::Get().RunFrame(1.0f / 60.0f);
    state.counters["allocs_per_frame"] = static_cast<double>(AllocCount() - before) / static_cast<double>(state.iterations());
    state.counters["radar_icons"] = w.radar->drawnIconCount();
    CleaningHost::SetInstance(nullptr);
    Engine::Get().Reset();
}
BENCHMARK(BM_GarbageFrameLying)->ArgName("radar")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

/// The running brush over the next item every fourth frame (a sweeper at cleaning speed meets
/// one every second or so: this is many times that), so about a dozen items fade at any time.
/// range(0): radar on or off; range(1): 1 = a swept item comes back at once (a free-play pile
/// showing again: its collider is made anew), 0 = swept items stay swept (a mission).
void BM_GarbageFrameSweeping(benchmark::State& state) {
    World w;
    RespawningHost host;
    if (!LoadWorld(w)) { Skip(state); return; }
    CleaningHost::SetInstance(&host);
    w.radar->SetEnabled(state.range(0) != 0);
    host.respawn = state.range(1) != 0;
    w.brush->SetTag("SweeperBrushOn");
    // Warm on the last 40 items: the sound device's voices and the radar's lists grow to what
    // the sweeping needs; the measured frames sweep the first 250.
    for (int i = 0; i < 160; ++i) {
        w.brush->transform()->SetPosition(w.spots[w.spots.size() - 1 - static_cast<size_t>(i / 4)] + glm::vec3(0.0f, 0.1f, 0.0f));
        Engine::Get().RunFrame(1.0f / 60.0f);
    }
    host.cleared = 0;
    host.respawnAllocs = 0;
    size_t next = 0;
    const uint64_t before = AllocCount();
    for (auto _ : state) {
        w.brush->transform()->SetPosition(w.spots[(next++ / 4) % w.spots.size()] + glm::vec3(0.0f, 0.1f, 0.0f));
        Engine::Get().RunFrame(1.0f / 60.0f);
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(AllocCount() - before - host.respawnAllocs) / frames;
    state.counters["cleared_per_frame"] = static_cast<double>(host.cleared) / frames;
    state.counters["allocs_per_respawn"] = host.cleared ? static_cast<double>(host.respawnAllocs) / host.cleared : 0.0;
    CleaningHost::SetInstance(nullptr);
    Engine::Get().Reset();
}
// 1000 frames sweep 250 of the 300 items: every measured frame has items to meet.
BENCHMARK(BM_GarbageFrameSweeping)->ArgNames({"radar", "respawn"})->Args({1, 0})->Args({0, 0})->Args({1, 1})
    ->Iterations(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
