// Engine costs: a message send, a frame of 10,000 update hooks, allocations per steady frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "AllocCounter.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneFile.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace {

class BenchSpinner : public Component {
    COMPONENT_CLASS(BenchSpinner);
    float angle = 0.0f;
    int hits = 0;
    void Update() override { angle += 90.0f * Time::deltaTime(); }
    void Hit() { ++hits; }
    void HitBy(int32_t n) { hits += n; }
};
REGISTER_COMPONENT(BenchSpinner);
void BenchSpinner::Bind(ClassBinder<BenchSpinner>& b) {
    b.Inherit<Component>();
    b.Field("angle", &BenchSpinner::angle);
    // Two methods are bound under "Hit", one without a parameter and one taking an int32_t. The
    // send benchmark passes an int32_t, the type HitBy declares; "Pulse" is a second name for the
    // plain Hit.
    b.Message("Hit", &BenchSpinner::Hit);
    b.Message("Hit", &BenchSpinner::HitBy);
    b.Message("Pulse", &BenchSpinner::Hit);
}

/// A mover that schedules work the way game components do: a repeating invoke and a routine.
class BenchTicker : public Component {
    COMPONENT_CLASS(BenchTicker);
    int ticks = 0;
    void Start() override {
        // The method is found by its name, so this string must match the one given to Message in
        // Bind. The first call is due after 0.1 s and the next ones 0.1 s apart.
        InvokeRepeating("Tick", 0.1f, 0.1f);
        StartCoroutine(Loop());
    }
    // Moves by a fixed 0.01 per frame rather than per second, so the transform changes in every
    // frame whatever its length.
    void LateUpdate() override { transform()->SetLocalPosition(transform()->localPosition() + glm::vec3(0, 0, 0.01f)); }
    void Tick() { ++ticks; }
    Routine Loop() {
        // The loop has no exit; the co_await is what hands control back to the engine each time.
        // Without it the first resume would spin forever.
        for (;;) co_await WaitForSeconds{0.25f};
    }
};
REGISTER_COMPONENT(BenchTicker);
void BenchTicker::Bind(ClassBinder<BenchTicker>& b) {
    b.Inherit<Component>();
    b.Message("Tick", &BenchTicker::Tick);
}

/// Calls itself by name a frame later, as pop-ups and tutorials do; the name is longer than the
/// short-string buffer, so a lookup that copied it would allocate.
class BenchInvoker : public Component {
    COMPONENT_CLASS(BenchInvoker);
    int calls = 0;
    void DisplayTutorialMessageLater() { ++calls; }
};
REGISTER_COMPONENT(BenchInvoker);
void BenchInvoker::Bind(ClassBinder<BenchInvoker>& b) {
    b.Inherit<Component>();
    b.Message("DisplayTutorialMessageLater", &BenchInvoker::DisplayTutorialMessageLater);
}

// Built once at namespace scope, so the timed loop passes a ready id and the cost of making one
// from text stays out of the result.
const MessageId kHit("Hit");

// Two of the three components bind "Hit"; the ticker between them binds only "Tick", so a send
// also meets a component with no handler of its own for this message.
void BM_SendMessageThreeComponents(benchmark::State& state) {
    Engine::Get().Reset();
    GameObject* go = GameObject::Create("Target");
    go->AddComponent<BenchSpinner>();
    go->AddComponent<BenchTicker>();
    go->AddComponent<BenchSpinner>();
    MsgArg arg = MakeArg(int32_t{2});
    // Read after the setup, so that building the objects is not charged to the sends. The
    // difference after the loop is divided by the iteration count.
    uint64_t before = AllocCount();
    for (auto _ : state) benchmark::DoNotOptimize(go->SendMessage(kHit, arg));
    state.counters["allocs_per_send"] =
        benchmark::Counter(static_cast<double>(AllocCount() - before) / static_cast<double>(state.iterations()));
    Engine::Get().Reset();
}
BENCHMARK(BM_SendMessageThreeComponents);

void BM_Frame10kUpdateHooks(benchmark::State& state) {
    Engine::Get().Reset();
    // 100 groups of 100 spinners give the 10,000 Update hooks; the group parents carry no bench
    // component and only add hierarchy.
    for (int i = 0; i < 100; ++i) {
        GameObject* parent = GameObject::Create("Group");
        for (int j = 0; j < 100; ++j) GameObject::Create("Spinner", parent->transform())->AddComponent<BenchSpinner>();
    }
    // One frame runs untimed, which keeps work done only on the first frame after creation out of
    // both the time and the allocation count.
    Engine::Get().RunFrame(1.0f / 60.0f);
    uint64_t before = AllocCount();
    for (auto _ : state) Engine::Get().RunFrame(1.0f / 60.0f);
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(AllocCount() - before) / static_cast<double>(state.iterations()));
    Engine::Get().Reset();
}
BENCHMARK(BM_Frame10kUpdateHooks)->Unit(benchmark::kMicrosecond);

void BM_InvokeByNameEachFrame(benchmark::State& state) {
    Engine::Get().Reset();
    auto* c = GameObject::Create("Invoker")->AddComponent<BenchInvoker>();
    // Ten rounds of the same pair of calls let containers grow before counting starts.
    for (int i = 0; i < 10; ++i) {
        c->Invoke("DisplayTutorialMessageLater", 0.0f);
        Engine::Get().RunFrame(1.0f / 60.0f);
    }
    uint64_t before = AllocCount();
    for (auto _ : state) {
        // Each iteration queues one call and then runs one frame, so calls can come due as fast as
        // they are queued instead of piling up.
        c->Invoke("DisplayTutorialMessageLater", 0.0f);
        Engine::Get().RunFrame(1.0f / 60.0f);
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(AllocCount() - before) / static_cast<double>(state.iterations()));
    Engine::Get().Reset();
}
BENCHMARK(BM_InvokeByNameEachFrame);

/// A scene of many root objects (a city block by block), loaded over itself: the unload of the
/// previous copy and the building of the next.
void BM_LoadSceneOfManyRoots(benchmark::State& state) {
    Engine::Get().Reset();
    const int roots = static_cast<int>(state.range(0));
    std::string xml = "<Scene name=\"Blocks\">";
    // Each root holds one child, so an argument of 1000 builds 2,000 objects and 10000 builds
    // 20,000. Block i stands at x = i.
    for (int i = 0; i < roots; ++i)
        xml += "<GameObject name=\"Block\"><Transform position=\"" + std::to_string(i) +
               " 0 0\"/><GameObject name=\"House\"/></GameObject>";
    xml += "</Scene>";
    const std::string path = "/tmp/vardello-bench-blocks.xml";
    // The stream is a temporary, destroyed at the end of this statement. That flushes and closes
    // the file before the first load reads it.
    std::ofstream(path) << xml;
    Engine::Get().SetScenePath(0, path);
    std::string error;
    // The first pass loads into an engine that was just reset; each later pass replaces the copy
    // loaded by the one before.
    for (auto _ : state)
        if (!Engine::Get().LoadSceneNow(0, error)) state.SkipWithError(error.c_str());
    Engine::Get().Reset();
    std::remove(path.c_str());
}
BENCHMARK(BM_LoadSceneOfManyRoots)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_SteadyStateFrameAllocations(benchmark::State& state) {
    Engine::Get().Reset();
    for (int i = 0; i < 200; ++i) {
        GameObject* go = GameObject::Create("Mover");
        go->AddComponent<BenchTicker>();
        go->AddComponent<BenchSpinner>();
    }
    // 120 frames are 2 s of engine time, enough for about 20 of the ticker's 0.1 s invokes and 8
    // of its 0.25 s waits.
    for (int i = 0; i < 120; ++i) Engine::Get().RunFrame(1.0f / 60.0f);  // warm-up: lists reach their size
    uint64_t before = AllocCount();
    for (auto _ : state) Engine::Get().RunFrame(1.0f / 60.0f);
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(AllocCount() - before) / static_cast<double>(state.iterations()));
    Engine::Get().Reset();
}
BENCHMARK(BM_SteadyStateFrameAllocations)->Unit(benchmark::kMicrosecond);

}  // namespace
