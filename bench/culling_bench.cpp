// The culling pass on the CPU for a city-sized scene: about 11,000 renderers (buildings and
// street props as static scenery, 100 moving cars), the camera at street level in the middle,
// fog ending at 250 m and shadows near the camera. With the static grid, only the cells in view
// are looked at; the flat variant tests every renderer each frame. No GPU is involved.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "AllocCounter.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/SceneCuller.h"
#include "platform/render/StaticScenery.h"

namespace {

constexpr int kBlocks = 60;          // per side
constexpr float kBlockSize = 20.0f;  // metres: the city spans 1.2 km

void BuildCity(bool staticGrid, std::vector<Transform*>& cars) {
    Engine::Get().Reset();
    Log::SetEcho(false);
    GameObject* city = GameObject::Create("City");
    if (staticGrid) city->AddComponent<StaticScenery>();
    const char* props[] = {"models/Prop_Lamp", "models/Prop_Tree", "models/Prop_Bin", "models/Prop_Bench"};
    for (int z = 0; z < kBlocks; ++z) {
        for (int x = 0; x < kBlocks; ++x) {
            glm::vec3 c((x - kBlocks / 2) * kBlockSize, 0.0f, (z - kBlocks / 2) * kBlockSize);
            GameObject* house = GameObject::Create("House", city->transform());
            house->transform()->SetPosition(c + glm::vec3(0, 0, 0));
            house->transform()->SetLocalScale({12, 10 + (x * 7 + z * 3) % 12, 12});
            house->AddComponent<MeshRenderer>()->model = "models/Building_House_A";
            for (int k = 0; k < 2; ++k) {
                GameObject* prop = GameObject::Create("Prop", city->transform());
                prop->transform()->SetPosition(c + glm::vec3(k ? 8.0f : -8.0f, 0, 8.0f));
                prop->AddComponent<MeshRenderer>()->model = props[(x + z + k) % 4];
            }
        }
    }
    cars.clear();
    for (int i = 0; i < 100; ++i) {
        GameObject* car = GameObject::Create("Car");
        car->transform()->SetPosition({(i % 10) * 30.0f - 150.0f, 0, (i / 10) * 30.0f - 150.0f});
        auto* r = car->AddComponent<MeshRenderer>();
        r->model = "models/Car_Saloon";
        r->paint = {0.2f, 0.4f, 0.9f, 1.0f};
        cars.push_back(car->transform());
    }
}

void BM_CullCity(benchmark::State& state) {
    bool grid = state.range(0) != 0;
    std::vector<Transform*> cars;
    BuildCity(grid, cars);
    std::vector<MeshRenderer*> dynamic;
    RenderRegistry::Renderers().Collect(dynamic);
    SceneCuller culler;
    CullView view;
    glm::vec3 eye(5.0f, 2.0f, 0.0f);
    glm::mat4 proj = glm::perspectiveLH_NO(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 1000.0f);
    view.viewProj = proj * glm::lookAtLH(eye, eye + glm::vec3(0, -0.05f, 1), glm::vec3(0, 1, 0));
    view.eye = eye;
    view.forward = {0, 0, 1};
    view.maxDistance = 250.0f;
    view.shadows = true;
    view.shadowRange = 80.0f;
    view.shadowFocus = eye + view.forward * 32.0f;
    StaticGrid* staticGrid = grid ? &StaticScenery::Grid() : nullptr;
    for (int i = 0; i < 3; ++i) culler.Collect(dynamic, staticGrid, view);  // lists at full size
    uint64_t allocs = AllocCount();
    int frame = 0;
    for (auto _ : state) {
        // The traffic moves every frame, as it does in the game.
        for (Transform* t : cars) t->SetPosition(t->position() + glm::vec3(0, 0, (frame & 1) ? 0.1f : -0.1f));
        culler.Collect(dynamic, staticGrid, view);
        benchmark::DoNotOptimize(culler.opaque.data());
        ++frame;
    }
    state.counters["allocs/frame"] = static_cast<double>(AllocCount() - allocs) / static_cast<double>(state.iterations());
    state.counters["renderers"] = static_cast<double>(dynamic.size() + StaticScenery::Grid().size());
    state.counters["tested/frame"] = culler.renderersTested;
    state.counters["cells/frame"] = culler.cellsTested;
    state.counters["drawn"] = static_cast<double>(culler.opaque.size() + culler.transparent.size());
    state.counters["casters"] = static_cast<double>(culler.casters.size());
    Engine::Get().Reset();
}

}  // namespace

BENCHMARK(BM_CullCity)->ArgName("staticGrid")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
