// Physics step costs on a city-sized scene: a heavy sweeper and 30 simple cars on ray-cast
// wheels among ~1,700 static boxes, with garbage triggers along the streets; heap allocations
// per step (game heap and Bullet's own).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

#include "AllocCounter.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

namespace {

// Adds a collider but no Rigidbody, which is what makes the box static. The position is the box's
// centre, so a box standing on the ground needs y equal to half its height. The engine owns the
// object; the returned pointer dies with the next Reset.
GameObject* StaticBox(const char* name, const glm::vec3& centre, const glm::vec3& size, int layer, bool trigger = false) {
    GameObject* go = GameObject::Create(name);
    go->SetLayer(layer);
    go->transform()->SetPosition(centre);
    auto* box = go->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return go;
}

struct Car {
    GameObject* root;
    // Order matters to Drive: 0 and 1 are the front pair, 2 and 3 the rear pair, with the even
    // index on the left.
    WheelCollider* wheels[4];
};

// Builds a body whose root lies at ground level, with its box and wheels raised above it. The
// wheels are child objects, and their springs are derived from the mass, so a heavy and a light
// car settle by the same amount.
Car MakeCar(const glm::vec3& at, float mass, const glm::vec3& size, float radius, int layer, int brushes) {
    Car car;
    car.root = GameObject::Create("Car");
    car.root->SetLayer(layer);
    car.root->transform()->SetPosition(at);
    auto* rb = car.root->AddComponent<Rigidbody>();
    rb->SetMass(mass);
    auto* box = car.root->AddComponent<BoxCollider>();
    box->SetSize(size);
    // Lifts the box so that its underside is 0.6 above the root, level with the wheel objects. For
    // the sweeper, 2.0 high, the centre comes to 1.6.
    box->SetCenter(glm::vec3(0, size.y * 0.5f + 0.6f, 0));
    // Only 0.1 above the underside of the box. A centre of mass this low keeps the car from
    // tipping when it steers.
    rb->SetCenterOfMass(glm::vec3(0, 0.7f, 0));
    for (int i = 0; i < brushes; ++i) {
        GameObject* brush = GameObject::Create("Brush", car.root->transform());
        // The first brush goes to the left front edge and any other to the right, so the layout is
        // meant for at most two.
        brush->transform()->SetLocalPosition(glm::vec3(i == 0 ? -0.8f : 0.8f, 0.3f, size.z * 0.5f));
        auto* t = brush->AddComponent<SphereCollider>();
        t->SetRadius(0.6f);
        // As triggers the brushes can overlap garbage and walls without pushing against them.
        t->SetIsTrigger(true);
    }
    for (int i = 0; i < 4; ++i) {
        GameObject* w = GameObject::Create("Wheel", car.root->transform());
        w->SetLayer(layer);
        // For the sweeper this gives x = -1.2 or 1.2 and z = 1.925 in front, -1.925 behind.
        w->transform()->SetLocalPosition(glm::vec3((i % 2 ? 0.5f : -0.5f) * size.x, 0.6f, (i < 2 ? 0.35f : -0.35f) * size.z));
        auto* wc = w->AddComponent<WheelCollider>();
        wc->radius = radius;
        wc->suspensionDistance = 0.3f;
        // Stiffness at which a quarter of the weight compresses the spring by 0.05 m. For 8000 kg:
        // 8000 * 9.81 / 4 / 0.05 = 392,400 N/m.
        const float k = mass * 9.81f / 4.0f / 0.05f;
        // The damper is 0.3 of critical damping, 2 * sqrt(k * m) with m a quarter of the mass;
        // about 16,800 N s/m for the sweeper. Deriving it from k keeps the ride alike when the
        // mass changes.
        wc->suspensionSpring = {k, 0.3f * 2.0f * std::sqrt(k * mass / 4.0f), 0.5f};
        car.wheels[i] = wc;
    }
    return car;
}

// Holds plain pointers into engine objects and owns none of them. After Engine::Reset a City must
// not be used.
struct City {
    Car sweeper;
    std::vector<Car> traffic;
};

// Starts from an empty engine, so each benchmark gets the same city: 400 road slabs, 1,800
// buildings, 120 garbage triggers and 31 cars. The slabs are 1 m thick and centred at y = -0.5,
// which puts the road surface at zero.
City BuildCity() {
    Engine::Get().Reset();
    Log::SetEcho(false);
    const int road = Layers::NameToLayer("Road");
    const int wall = Layers::NameToLayer("WallLayer");
    const int npc = Layers::NameToLayer("NPC-Cars");
    const int player = Layers::NameToLayer("PlayerCar");
    // 1.2 km of ground in 60 m road slabs, 28 m blocks with 4 buildings each, 12 m streets.
    for (int i = -10; i < 10; ++i)
        for (int j = -10; j < 10; ++j)
            StaticBox("Road", glm::vec3(i * 60.0f + 30.0f, -0.5f, j * 60.0f + 30.0f), glm::vec3(60, 1, 60), road);
    // 30 by 30 blocks, 40 m apart, with two boxes in each.
    for (int i = -15; i < 15; ++i)
        for (int j = -15; j < 15; ++j)
            for (int k = 0; k < 2; ++k) {
                // Block 0 has its centre at x = 20 and its buildings at 13 and 27, covering 7 to
                // 19 and 21 to 33. The streets are thus centred on multiples of 40, where the cars
                // and garbage columns are placed.
                const glm::vec3 c(i * 40.0f + 20.0f + (k ? 7.0f : -7.0f), 6.0f, j * 40.0f + 20.0f);
                StaticBox("Building", c, glm::vec3(12, 12, 26), wall);
            }
    // Garbage along the streets.
    for (int g = 0; g < 120; ++g)
        StaticBox("Garbage", glm::vec3((g % 12) * 40.0f - 240.0f, 0.25f, (g / 12) * 40.0f - 200.0f + 3.0f), glm::vec3(0.6f, 0.5f, 0.6f), 0, true);

    City city;
    city.sweeper = MakeCar(glm::vec3(0, 0.1f, 1.0f), 8000.0f, glm::vec3(2.4f, 2.0f, 5.5f), 0.5f, player, 2);
    for (int n = 0; n < 30; ++n) {
        // Six columns from x = -120 to 80 and five rows from z = -100 to 60. Each column lies on a
        // street; the fourth, x = 0, is the sweeper's own.
        const float x = (n % 6) * 40.0f - 120.0f, z = (n / 6) * 40.0f - 100.0f;
        city.traffic.push_back(MakeCar(glm::vec3(x, 0.1f, z), 1300.0f, glm::vec3(1.8f, 1.4f, 4.2f), 0.35f, npc, 0));
    }
    return city;
}

// Sets only wheel inputs and moves nothing itself, so call it before each Step. The step number is
// its clock: 300 steps of 0.02 s make one 6 s leg.
void Drive(City& city, int step) {
    // Up and down their streets at 8 m/s, turning back every 6 s, with a gentle weave: the cars
    // stay in the city, roll, brake, reverse and steer.
    const float target = (step / 300) % 2 == 0 ? 8.0f : -8.0f;
    auto go = [step, target](Car& c, float maxTorque, float phase) {
        // Projects the velocity on the car's own forward axis, so reversing gives a negative speed
        // and sideways slip does not count.
        const float v = glm::dot(c.root->GetComponent<Rigidbody>()->velocity(), c.root->transform()->forward());
        // Proportional control with a limit: 0.5 m/s short of the target gives half torque, 1 m/s
        // or more gives all of it. When the target flips from 8 to -8, the same formula first
        // slows the car and then reverses it.
        const float torque = std::clamp((target - v) * maxTorque, -maxTorque, maxTorque);
        // Swings 3 degrees either way with a period of about 314 steps, or 6.3 s. The phase keeps
        // the traffic from weaving in unison.
        const float steer = 3.0f * std::sin(step * 0.02f + phase);
        for (int i = 0; i < 4; ++i) {
            // The rear pair drives and the front pair steers.
            c.wheels[i]->motorTorque = i >= 2 ? torque : 0.0f;
            if (i < 2) c.wheels[i]->steerAngle = steer;
        }
    };
    go(city.sweeper, 6000.0f, 0.0f);
    for (size_t i = 0; i < city.traffic.size(); ++i) go(city.traffic[i], 800.0f, static_cast<float>(i));
}

void BM_PhysicsStep_CitySweeperAnd30Cars(benchmark::State& state) {
    City city = BuildCity();
    PhysicsWorld& world = PhysicsWorld::Get();
    int step = 0;
    // 4 s of driving before counting. The step number carries on into the timed loop, so the first
    // turn back comes 100 iterations in.
    for (; step < 200; ++step) { Drive(city, step); world.Step(0.02f); }  // settle and warm up
    const uint64_t allocs = AllocCount();
    // A running total, so only its difference over the loop is reported.
    const int64_t bullet = world.Stats().bulletAllocations;
    int64_t steps = 0;
    for (auto _ : state) {
        Drive(city, step++);
        world.Step(0.02f);
        ++steps;
    }
    // Taken before Reset empties the world. The pair count describes the last step, not an
    // average.
    const PhysicsStats s = world.Stats();
    state.counters["allocs_per_step"] = benchmark::Counter(double(AllocCount() - allocs) / double(steps));
    state.counters["bullet_allocs_per_step"] = benchmark::Counter(double(s.bulletAllocations - bullet) / double(steps));
    state.counters["static_boxes"] = s.staticColliders;
    state.counters["bodies"] = s.bodies;
    state.counters["contact_pairs"] = s.contactPairs;
    Engine::Get().Reset();
}
BENCHMARK(BM_PhysicsStep_CitySweeperAnd30Cars)->Unit(benchmark::kMicrosecond);

void BM_Raycast_City(benchmark::State& state) {
    City city = BuildCity();
    // One second of steps puts the colliders into the world and lets the cars settle before rays
    // are cast.
    for (int i = 0; i < 50; ++i) PhysicsWorld::Get().Step(0.02f);
    RaycastHit hit;
    int n = 0, hits = 0;
    const uint64_t allocs = AllocCount();
    const int64_t bullet = PhysicsWorld::Get().Stats().bulletAllocations;
    for (auto _ : state) {
        // Sweeps from -20 to 20 degrees around +z in steps of one degree, 41 directions in turn;
        // the factor turns degrees into radians. Varying the ray mixes hits and misses.
        const float a = (n++ % 41 - 20) * 0.0174533f;
        hits += Physics::Raycast(glm::vec3(0, 1, 3.5f), glm::vec3(std::sin(a), 0, std::cos(a)), 30.0f, hit);
    }
    benchmark::DoNotOptimize(hits);
    state.counters["allocs_per_ray"] = benchmark::Counter(double(AllocCount() - allocs) / double(n));
    state.counters["bullet_allocs_per_ray"] = benchmark::Counter(double(PhysicsWorld::Get().Stats().bulletAllocations - bullet) / double(n));
    state.counters["hit_share"] = benchmark::Counter(double(hits) / double(n));
    Engine::Get().Reset();
}
BENCHMARK(BM_Raycast_City)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {
void BM_PhysicsStep_CityParked(benchmark::State& state) {
    // The same city with every car standing on its brakes: nothing new touches anything.
    City city = BuildCity();
    PhysicsWorld& world = PhysicsWorld::Get();
    // Set once, before the warm-up. Nothing calls Drive in this benchmark, so the values stay in
    // force for every step.
    auto park = [](Car& c) { for (WheelCollider* w : c.wheels) { w->motorTorque = 0.0f; w->brakeTorque = 1e5f; } };
    park(city.sweeper);
    for (Car& c : city.traffic) park(c);
    // The cars start 0.1 above the road; these steps let them drop and come to rest before
    // counting.
    for (int i = 0; i < 200; ++i) world.Step(0.02f);
    const uint64_t allocs = AllocCount();
    const int64_t bullet = world.Stats().bulletAllocations;
    int64_t steps = 0;
    for (auto _ : state) { world.Step(0.02f); ++steps; }
    state.counters["allocs_per_step"] = benchmark::Counter(double(AllocCount() - allocs) / double(steps));
    state.counters["bullet_allocs_per_step"] = benchmark::Counter(double(world.Stats().bulletAllocations - bullet) / double(steps));
    Engine::Get().Reset();
}
BENCHMARK(BM_PhysicsStep_CityParked)->Unit(benchmark::kMicrosecond);
}  // namespace

namespace {
void BM_PhysicsCityBuildAndUnload(benchmark::State& state) {
    // Scene-load cost of the physics side: 2,200 colliders and 31 wheeled bodies registered,
    // built into Bullet by the first step, then all dropped.
    for (auto _ : state) {
        City city = BuildCity();
        PhysicsWorld::Get().Step(0.02f);
        // Inside the loop on purpose, so that dropping the city is timed too. The Reset at the
        // start of the next BuildCity then finds an empty engine.
        Engine::Get().Reset();
    }
}
BENCHMARK(BM_PhysicsCityBuildAndUnload)->Unit(benchmark::kMillisecond);
}  // namespace

namespace {
void BM_OverlapSphere_City(benchmark::State& state) {
    // The "anything near?" test a traffic car can run before its ray fans: 30 m around a car.
    City city = BuildCity();
    for (int i = 0; i < 50; ++i) PhysicsWorld::Get().Step(0.02f);
    std::vector<Collider*> found;
    // Room for every result up front, so the vector does not grow while allocations are counted.
    // Even five colliders for each of the 31 cars would come to 155.
    found.reserve(256);
    // Limits the query to the two car layers, leaving out roads, buildings and garbage.
    const uint32_t mask = Layers::GetMask("NPC-Cars", "PlayerCar");
    int n = 0, total = 0;
    const uint64_t allocs = AllocCount();
    const int64_t bullet = PhysicsWorld::Get().Stats().bulletAllocations;
    for (auto _ : state) {
        // Goes round the 30 traffic cars. The one at the centre is on a queried layer itself, so
        // it can be among those found.
        const Car& c = city.traffic[static_cast<size_t>(n++ % 30)];
        total += Physics::OverlapSphere(c.root->transform()->position(), 30.0f, found, mask);
    }
    benchmark::DoNotOptimize(total);
    state.counters["found_per_query"] = benchmark::Counter(double(total) / double(n));
    state.counters["allocs_per_query"] = benchmark::Counter(double(AllocCount() - allocs) / double(n));
    state.counters["bullet_allocs_per_query"] = benchmark::Counter(double(PhysicsWorld::Get().Stats().bulletAllocations - bullet) / double(n));
    Engine::Get().Reset();
}
BENCHMARK(BM_OverlapSphere_City)->Unit(benchmark::kMicrosecond);
}  // namespace

namespace {
// Covers all 31 bodies. Call it before the warm-up steps, so that they already run with
// interpolation on.
void SetInterpolation(City& city) {
    city.sweeper.root->GetComponent<Rigidbody>()->SetInterpolation(RigidbodyInterpolation::Interpolate);
    for (Car& c : city.traffic) c.root->GetComponent<Rigidbody>()->SetInterpolation(RigidbodyInterpolation::Interpolate);
}

void BM_PhysicsInterpolationPass_31Bodies(benchmark::State& state) {
    // One frame's interpolation work for the driving city: the blended pose written to the 31
    // bodies' Transforms after the steps, and the step pose put back at the end of the frame.
    City city = BuildCity();
    SetInterpolation(city);
    PhysicsWorld& world = PhysicsWorld::Get();
    int step = 0;
    // The city has to be driving when the steps end: blending needs bodies whose last poses
    // differ.
    for (; step < 200; ++step) { Drive(city, step); world.Step(0.02f); }
    const uint64_t allocs = AllocCount();
    int64_t passes = 0;
    float alpha = 0.0f;
    for (auto _ : state) {
        // No step runs inside the loop, so each pass blends between the same poses, and the
        // restore undoes it before the next pass.
        world.ShowInterpolatedPoses(alpha);
        world.RestoreStepPoses();
        // From 0.1 it climbs through 0.27, 0.44, 0.61 and 0.78 to 0.95 and then starts again at
        // 0.1, so neighbouring passes write different poses.
        alpha = alpha > 0.9f ? 0.1f : alpha + 0.17f;
        ++passes;
    }
    state.counters["allocs_per_pass"] = benchmark::Counter(double(AllocCount() - allocs) / double(passes));
    // Bodies the pass really moved (a body at rest keeps its pose and costs only the check).
    world.ShowInterpolatedPoses(0.5f);
    int blended = 0;
    auto count = [&blended](const Car& c) {
        const Rigidbody* rb = c.root->GetComponent<Rigidbody>();
        // While the blend is shown, the Transform differs from the body's own position if the body
        // moved. The comparison is exact and looks at position only, so a body that merely turned
        // is not counted.
        if (c.root->transform()->position() != rb->position()) ++blended;
    };
    count(city.sweeper);
    for (const Car& c : city.traffic) count(c);
    state.counters["bodies_blended"] = blended;
    Engine::Get().Reset();
}
BENCHMARK(BM_PhysicsInterpolationPass_31Bodies)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStep_CityInterpolated(benchmark::State& state) {
    // The driving city with every body interpolated: a step plus the frame's blend and restore.
    City city = BuildCity();
    SetInterpolation(city);
    PhysicsWorld& world = PhysicsWorld::Get();
    int step = 0;
    for (; step < 200; ++step) { Drive(city, step); world.Step(0.02f); }
    const uint64_t allocs = AllocCount();
    int64_t steps = 0;
    for (auto _ : state) {
        Drive(city, step++);
        world.Step(0.02f);
        // Blend after the step and restore before the next one: Drive reads the Transforms'
        // forward axes, which must be those of the step pose.
        world.ShowInterpolatedPoses(0.5f);
        world.RestoreStepPoses();
        ++steps;
    }
    state.counters["allocs_per_step"] = benchmark::Counter(double(AllocCount() - allocs) / double(steps));
    Engine::Get().Reset();
}
BENCHMARK(BM_PhysicsStep_CityInterpolated)->Unit(benchmark::kMicrosecond);
}  // namespace
