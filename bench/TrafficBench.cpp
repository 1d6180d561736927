// Traffic in the real city (the generated city and traffic prefabs): the soak that shows the
// traffic keeps moving, the ray fans cast one ray at a time against the fan query on the same
// recorded scene, the physics step with 10, 30 and 100 cars, and the game logic of a frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AllocCounter.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "traffic/AICarControll.h"
#include "traffic/CarTraficManager.h"

// Counts the contacts a traffic car starts with other traffic cars.
class CarContactProbe : public Component {
    COMPONENT_CLASS(CarContactProbe) { b.Inherit<Component>(); }
    int contacts = 0, wallContacts = 0;
    int npcLayer = -1, wallLayer = -1;
    void OnCollisionEnter(const Collision& c) override {
        if (c.gameObject && c.gameObject->layer() == npcLayer) ++contacts;
        if (c.gameObject && c.gameObject->layer() == wallLayer) ++wallContacts;
    }
};
REGISTER_COMPONENT(CarContactProbe);

namespace {

struct TrafficCity {
    std::vector<CarTraficManager*> cars;
    GameObject* sweeper = nullptr;
};

/// Loads the city with its traffic (and the City sweeper at the depot when asked); `copies`
/// places the traffic prefab that many times, each copy shifted half a slot along (more cars).
bool LoadCity(TrafficCity& city, bool withSweeper, int copies = 1) {
    Engine& e = Engine::Get();
    e.Reset();
    Log::SetEcho(false);
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "vardello-traffic-bench";
    std::filesystem::create_directories(data);
    Application::SetPersistentDataPath(data.string());
    Resources::SetContentRoot(VARDELLO_SOURCE_CONTENT);
    std::string scene = "<Scene name=\"TrafficBench\"><Instance prefab=\"Prefabs/City/City\"/>";
    for (int i = 0; i < copies; ++i) scene += "<Instance prefab=\"Prefabs/Traffic/Traffic\"/>";
    if (withSweeper) scene += "<Instance prefab=\"Prefabs/Sweepers/Sweeper_City\"/>";
    scene += "</Scene>";
    const std::string file = (data / "TrafficBench.xml").string();
    std::ofstream(file) << scene;
    std::string error;
    if (!e.LoadSceneFileNow(file, error)) {
        Log::SetEcho(true);
        Log::Error("traffic bench: " + error);
        return false;
    }
    std::vector<GameObject*> npcs;
    GameObject::FindGameObjectsWithTag("NPCCars", npcs);
    for (GameObject* go : npcs)
        if (auto* car = go->GetComponent<CarTraficManager>()) city.cars.push_back(car);
    // Extra copies start further along their loops: the same slot moved on by way-points.
    for (size_t i = 0; i < city.cars.size(); ++i) {
        const int copy = static_cast<int>(i % static_cast<size_t>(std::max(copies, 1)));
        CarTraficManager* car = city.cars[i];
        if (copy == 0 || car->mTransforms.size() < 2) continue;
        const int n = static_cast<int>(car->mTransforms.size());
        const int at = (car->NextPathPoint + copy * n / copies) % n;
        const glm::vec3 p = car->mTransforms[static_cast<size_t>(at)]->position();
        const glm::vec3 q = car->mTransforms[static_cast<size_t>((at + 1) % n)]->position();
        car->transform()->SetPositionAndRotation(p, glm::quatLookAt(glm::normalize(p - q), glm::vec3(0, 1, 0)));
        car->NextPathPoint = (at + 1) % n;
    }
    if (withSweeper) {
        city.sweeper = GameObject::Find("Sweeper_City");
        if (GameObject* depot = GameObject::Find("/City/Points/Start_Depot"))
            city.sweeper->transform()->SetPositionAndRotation(depot->transform()->position(), depot->transform()->rotation());
    }
    return !city.cars.empty();
}

void Skip(benchmark::State& state) {
    state.SkipWithError("the generated city or traffic prefab did not load (build the content first)");
}

// ---- The soak: 30+ cars, 20 minutes of game time, no player in the way ----

/// Laps per car, the longest any car stood, and contacts between cars over `minutes` of game time.
void BM_TrafficSoak(benchmark::State& state) {
    const double minutes = static_cast<double>(state.range(0));
    for (auto _ : state) {
        TrafficCity city;
        if (!LoadCity(city, false)) { Skip(state); return; }
        const int npcLayer = Layers::NameToLayer("NPC-Cars");
        struct Track { int last = 0; int passed = 0; double still = 0, longest = 0; float offLane = 0; CarContactProbe* probe = nullptr; };
        std::vector<Track> tracks(city.cars.size());
        for (size_t i = 0; i < city.cars.size(); ++i) {
            tracks[i].last = city.cars[i]->NextPathPoint;
            tracks[i].probe = city.cars[i]->gameObject()->AddComponent<CarContactProbe>();
            tracks[i].probe->npcLayer = npcLayer;
            tracks[i].probe->wallLayer = Layers::NameToLayer("WallLayer");
        }
        const float dt = Engine::Get().fixedDeltaTime;
        const int steps = static_cast<int>(minutes * 60.0 / dt);
        for (int s = 0; s < steps; ++s) {
            Engine::Get().RunFrame(dt);
            for (size_t i = 0; i < city.cars.size(); ++i) {
                CarTraficManager* car = city.cars[i];
                Track& t = tracks[i];
                const int n = std::max<int>(1, static_cast<int>(car->mTransforms.size()));
                t.passed += ((car->NextPathPoint - t.last) % n + n) % n;
                t.last = car->NextPathPoint;
                const float v = glm::length(car->gameObject()->GetComponent<Rigidbody>()->velocity());
                t.still = v < 0.5f ? t.still + dt : 0.0;
                t.longest = std::max(t.longest, t.still);
                // How far the car is off its loop: the nearest of the segments around it.
                if (s % 10 == 0) {
                    const glm::vec3 p = car->transform()->position();
                    float nearest = 1e9f;
                    for (int k = -4; k < 2; ++k) {
                        const glm::vec3 a = car->mTransforms[static_cast<size_t>(((car->NextPathPoint + k) % n + n) % n)]->position();
                        const glm::vec3 b = car->mTransforms[static_cast<size_t>(((car->NextPathPoint + k + 1) % n + n) % n)]->position();
                        const glm::vec2 ab(b.x - a.x, b.z - a.z), ap(p.x - a.x, p.z - a.z);
                        const float u = std::clamp(glm::dot(ap, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
                        nearest = std::min(nearest, glm::length(ap - ab * u));
                    }
                    t.offLane = std::max(t.offLane, nearest);
                }
            }
        }
        double minLaps = 1e9, sumLaps = 0, longest = 0;
        int contacts = 0, noLap = 0, wallContacts = 0;
        float offLane = 0.0f;
        std::string worst;
        for (size_t i = 0; i < city.cars.size(); ++i) {
            const int n = std::max<int>(1, static_cast<int>(city.cars[i]->mTransforms.size()));
            const double laps = static_cast<double>(tracks[i].passed) / n;
            minLaps = std::min(minLaps, laps);
            sumLaps += laps;
            noLap += laps < 1.0;
            if (tracks[i].longest > longest) {
                longest = tracks[i].longest;
                worst = city.cars[i]->gameObject()->name();
            }
            contacts += tracks[i].probe->contacts;
            offLane = std::max(offLane, tracks[i].offLane);
            wallContacts += tracks[i].probe->wallContacts;
            if (std::getenv("VARDELLO_SOAK_DETAIL") && tracks[i].longest > 30) {
                CarTraficManager* car = city.cars[i];
                car->RaycastForward();
                std::fprintf(stderr, "  gas %d brake %d steer %.2f throttle %.2f next %d curAngle %.1f:", car->bGas, car->bBreak, car->steerButtons,
                             car->speedButtons, car->NextPathPoint, car->curAngle);
                for (size_t r = 0; r < car->FanHits().size(); ++r) {
                    const RaycastHit& h = car->FanHits()[r];
                    if (h.collider && (r % 4 == 0))
                        std::fprintf(stderr, " [%zu %s/%s %s %.1f]", r, h.collider->gameObject()->transform()->parent() ? h.collider->gameObject()->transform()->parent()->gameObject()->name().c_str() : "",
                                     h.collider->gameObject()->name().c_str(), Layers::LayerToName(h.layer).c_str(), h.distance);
                }
                std::fprintf(stderr, "\n");
            }
            if (std::getenv("VARDELLO_SOAK_DETAIL"))
                std::fprintf(stderr, "%s %s %s laps %.2f off lane %.1f m longest stand %.1f s walls %d contacts %d at %.0f %.0f\n",
                             city.cars[i]->gameObject()->name().c_str(),
                             city.cars[i]->gameObject()->GetComponent<AICarControll>()->AICarName.c_str(),
                             city.cars[i]->SplineRoot->name().c_str(), laps, tracks[i].offLane,
                             tracks[i].longest, tracks[i].probe->wallContacts, tracks[i].probe->contacts, city.cars[i]->transform()->position().x,
                             city.cars[i]->transform()->position().z);
        }
        state.counters["cars"] = static_cast<double>(city.cars.size());
        state.counters["laps_min"] = minLaps;
        state.counters["laps_mean"] = sumLaps / static_cast<double>(city.cars.size());
        state.counters["cars_without_lap"] = noLap;
        state.counters["longest_stand_s"] = longest;
        state.counters["car_contacts"] = contacts / 2.0;  // each contact is counted by both cars
        state.counters["wall_contacts"] = wallContacts;
        state.counters["off_lane_max_m"] = offLane;
        state.SetLabel("longest stand: " + worst);
        Engine::Get().Reset();
    }
}
BENCHMARK(BM_TrafficSoak)->Arg(20)->Iterations(1)->Unit(benchmark::kSecond);

// ---- Ray fans: one ray at a time against the fan query, on the same recorded scene ----

struct RecordedFan {
    glm::vec3 origin;
    std::vector<FanRay> rays;
};

/// Every car's fans after a minute of traffic, with the sweeper at the depot: the cars' own
/// fans, or the full-width default fans of 20 + 21 rays.
std::vector<RecordedFan> RecordFans(TrafficCity& city, bool defaultFans) {
    for (int s = 0; s < 50 * 60; ++s) Engine::Get().RunFrame(0.02f);
    std::vector<RecordedFan> fans;
    for (CarTraficManager* car : city.cars) {
        const int32_t far = car->farRayAngle, near = car->nearRayAngle;
        if (defaultFans) car->farRayAngle = car->nearRayAngle = 20;
        car->RaycastForward();
        car->farRayAngle = far;
        car->nearRayAngle = near;
        const glm::vec3 p = car->transform()->position(), f = car->transform()->forward();
        fans.push_back({glm::vec3(p.x + f.x * car->forwardStartDistance, p.y + car->rayStartOffsetUp,
                                  p.z + f.z * car->forwardStartDistance), car->FanRays()});
    }
    return fans;
}

void BM_RayFans(benchmark::State& state) {
    const bool fast = state.range(0) != 0;
    const bool defaultFans = state.range(1) != 0;
    TrafficCity city;
    if (!LoadCity(city, true)) { Skip(state); return; }
    const std::vector<RecordedFan> fans = RecordFans(city, defaultFans);
    std::vector<RaycastHit> hits(64), single(64);
    // Both ways give every ray the same first hit.
    int mismatches = 0, rays = 0, hitCount = 0;
    for (const RecordedFan& f : fans) {
        Physics::RaycastFan(f.origin, f.rays, hits);
        for (size_t i = 0; i < f.rays.size(); ++i) {
            RaycastHit h;
            const bool hit = Physics::Raycast(f.origin, f.rays[i].direction, f.rays[i].maxDistance, h);
            mismatches += (hit ? h.collider : nullptr) != hits[i].collider || (hit && h.distance != hits[i].distance);
            hitCount += hit;
            ++rays;
        }
    }
    const uint64_t before = AllocCount();
    for (auto _ : state) {
        for (const RecordedFan& f : fans) {
            if (fast) {
                Physics::RaycastFan(f.origin, f.rays, hits);
            } else {
                for (size_t i = 0; i < f.rays.size(); ++i)
                    Physics::Raycast(f.origin, f.rays[i].direction, f.rays[i].maxDistance, single[i]);
            }
        }
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["allocs_per_step"] = static_cast<double>(AllocCount() - before) / static_cast<double>(state.iterations());
    state.counters["cars"] = static_cast<double>(fans.size());
    state.counters["rays"] = rays;
    state.counters["rays_hitting"] = hitCount;
    state.counters["first_hit_mismatches"] = mismatches;
    state.SetLabel(std::string(fast ? "fan query" : "one ray at a time") + (defaultFans ? ", 41-ray fans" : ", the cars' own fans"));
    Engine::Get().Reset();
}
BENCHMARK(BM_RayFans)->Args({0, 0})->Args({1, 0})->Args({0, 1})->Args({1, 1})->Unit(benchmark::kMicrosecond);

// ---- One physics step and one frame of game logic ----

/// One physics step (wheels, Bullet, contacts and every car's AI) with the sweeper and the
/// traffic prefab placed 1, 3 or 10 times over (about 10, 30 or 100 cars).
void BM_TrafficPhysicsStep(benchmark::State& state) {
    TrafficCity city;
    const int copies = static_cast<int>(state.range(0));
    if (!LoadCity(city, true, copies)) { Skip(state); return; }
    // Fewer cars: park the rest out of the world's way.
    const size_t want = static_cast<size_t>(state.range(1));
    for (size_t i = want; i < city.cars.size(); ++i) city.cars[i]->gameObject()->SetActive(false);
    for (int s = 0; s < 50 * 20; ++s) Engine::Get().RunFrame(0.02f);
    const uint64_t before = AllocCount();
    for (auto _ : state) Engine::Get().RunFrame(0.02f);
    state.counters["allocs_per_step"] = static_cast<double>(AllocCount() - before) / static_cast<double>(state.iterations());
    state.counters["cars"] = static_cast<double>(std::min(want, city.cars.size()));
    Engine::Get().Reset();
}
BENCHMARK(BM_TrafficPhysicsStep)->Args({1, 10})->Args({1, 30})->Args({3, 100})->Unit(benchmark::kMicrosecond);

/// The game logic of a driving frame with 30 cars: every hook and the traffic AI, without the
/// Bullet step (the physics world is taken out of the frame) and with the null drawing.
void BM_TrafficFrameLogic(benchmark::State& state) {
    TrafficCity city;
    if (!LoadCity(city, true)) { Skip(state); return; }
    for (size_t i = 30; i < city.cars.size(); ++i) city.cars[i]->gameObject()->SetActive(false);
    for (int s = 0; s < 50 * 20; ++s) Engine::Get().RunFrame(0.02f);
    Engine::Get().RemoveModule(&PhysicsWorld::Get());
    for (int s = 0; s < 10; ++s) Engine::Get().RunFrame(0.02f);
    const uint64_t before = AllocCount();
    for (auto _ : state) Engine::Get().RunFrame(0.02f);
    state.counters["allocs_per_frame"] = static_cast<double>(AllocCount() - before) / static_cast<double>(state.iterations());
    state.counters["cars"] = static_cast<double>(std::min<size_t>(30, city.cars.size()));
    Engine::Get().AddModule(&PhysicsWorld::Get());
    Engine::Get().Reset();
}
BENCHMARK(BM_TrafficFrameLogic)->Unit(benchmark::kMicrosecond);

}  // namespace
