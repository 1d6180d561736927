// The sound update of a driving frame: the sweeper's six sources, 30 moving traffic engines and
// the streamed driving theme, on OpenAL's null driver (every device call real) and on the silent
// device; allocations per frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "AllocCounter.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"

namespace {

// Builds a scene of playing sources on a freshly started audio module and times only the car moves
// and AudioModule::OnDraw, not a whole engine frame. SoundUpdate holds one scene per benchmark
// run, so construction and teardown stay outside the timed loop, and the device flag is the only
// difference between the two benchmarks. The engine is reset before the audio module shuts down,
// both when the scene is built and when it is destroyed.
struct SoundScene {
    std::vector<Transform*> cars;
    explicit SoundScene(bool device) {
        Engine::Get().Reset();
        AudioModule::Get().Shutdown();
        // Has to be set before Init, since OpenAL Soft chooses its backend from this variable when
        // it starts up.
        setenv("ALSOFT_DRIVERS", "null", 1);
        AudioModule::Get().Init(!device);
        Resources::SetContentRoot(VARDELLO_SOURCE_CONTENT);
        GameObject* ears = GameObject::Create("Ears");
        ears->AddComponent<AudioListener>();
        auto add = [](GameObject* go, const char* clip, bool loop, bool spatial) {
            auto* s = go->AddComponent<AudioSource>();
            s->clip = clip;
            s->loop = loop;
            s->spatial = spatial;
            s->Play();
            return s;
        };
        GameObject* sweeper = GameObject::Create("Sweeper");
        for (const char* clip : {"engine_mini_idle", "engine_mini_mid", "engine_mini_high", "brush_noise", "water_spray", "tyre_squeal"})
            add(GameObject::Create(clip, sweeper->transform()), clip, true, true);
        for (int i = 0; i < 30; ++i) {
            GameObject* car = GameObject::Create("Car" + std::to_string(i));
            // Six cars to a row, 40 units apart: car 8 stands at x = 80, z = 40.
            car->transform()->SetPosition({static_cast<float>(i % 6) * 40.0f, 0.0f, static_cast<float>(i / 6) * 40.0f});
            // Pitch runs from 0.90 for car 0 to 1.19 for car 29, so no two engines play at the
            // same rate.
            add(car, "car_engine", true, true)->pitch = 0.9f + 0.01f * static_cast<float>(i);
            cars.push_back(car->transform());
        }
        add(GameObject::Create("Music"), "music/drive_theme", true, false);
        // Ten whole frames run first, to keep the scene's first updates out of the measurement.
        for (int f = 0; f < 10; ++f) Engine::Get().RunFrame(1.0f / 60.0f);
    }
    ~SoundScene() {
        Engine::Get().Reset();
        AudioModule::Get().Shutdown();
    }
    void Frame() {
        // 0.15 units per call is 9 units a second at 60 frames; positions are never wound back, so
        // the cars drift further along z as iterations add up.
        for (Transform* t : cars) t->SetPosition(t->position() + glm::vec3(0.0f, 0.0f, 0.15f));
        AudioModule::Get().OnDraw();
    }
};

void SoundUpdate(benchmark::State& state, bool device) {
    SoundScene scene(device);
    uint64_t allocs = 0, frames = 0;
    for (auto _ : state) {
        const uint64_t before = AllocCount();
        scene.Frame();
        allocs += AllocCount() - before;
        ++frames;
    }
    state.counters["allocs/frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
    // Read while the scene is still alive, because its destructor shuts the audio module down.
    state.counters["voices"] = AudioModule::Get().voicedSources();
}

void BM_SoundUpdateOpenAL(benchmark::State& state) { SoundUpdate(state, true); }
void BM_SoundUpdateSilentDevice(benchmark::State& state) { SoundUpdate(state, false); }
BENCHMARK(BM_SoundUpdateOpenAL)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SoundUpdateSilentDevice)->Unit(benchmark::kMicrosecond);

}  // namespace
