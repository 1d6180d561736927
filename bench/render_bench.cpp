// Frame time of the real renderer at 1280x720 under whatever GL the machine has (Mesa's llvmpipe
// here): the UI gallery, and 500 lit meshes with shadows and fog, particles and 100 UI widgets.
// Without a display it uses SDL's offscreen driver. VARDELLO_BENCH_SHOT=file.png saves a frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <epoxy/gl.h>

#include "AllocCounter.h"
#include "app/WindowPlatform.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneFile.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderModule.h"
#include "platform/render/StaticScenery.h"

namespace {

// The lambda runs on the first call and its result is kept, so the benchmarks share one window and
// one GL context. A failed Init is kept too: later calls get null again without a retry, and
// callers must test for it. Settings made here on RenderModule are applied once, so a benchmark
// that changes them has to put them back.
WindowPlatform* Window() {
    static std::unique_ptr<WindowPlatform> window = [] {
        // Set before Init so that SDL sees it when it picks a video driver. A driver named by the
        // user in SDL_VIDEODRIVER wins.
        if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // The final 0 keeps a value that is already in the environment.
        setenv("ALSOFT_DRIVERS", "null", 0);
        Log::SetEcho(false);
        Resources::SetContentRoot(VARDELLO_SOURCE_CONTENT);
        auto w = std::make_unique<WindowPlatform>();
        HostConfig config;
        // Present is inside the timed frame; waiting for the display there would make a 3 ms frame
        // read as about 16.7 ms on a 60 Hz screen.
        config.vsync = false;
        config.fps = 0;  // measured frames are not paced
        // Only the variable's presence is tested, so any value switches GLES on, even 0.
        config.gles = std::getenv("VARDELLO_BENCH_GLES") != nullptr;  // VARDELLO_BENCH_GLES=1: on OpenGL ES 3.0
        std::string error;
        if (!w->Init(config, error)) return std::unique_ptr<WindowPlatform>();
        // Every quality level and the full 3D size, whatever this machine would be given.
        RenderModule::Get().SetQualityCeiling(5);
        RenderModule::Get().SetRenderScaleLimits(1.0f, 1.0f);
        return w;
    }();
    return window.get();
}

// 100 widgets of the UI toolkit (50 rounded panels, 50 labels) under one root, as scene text.
std::string WidgetScene(int count) {
    std::string xml = "<Prefab><GameObject name=\"UI Root\"><UIRoot virtualWidth=\"1280\" virtualHeight=\"720\"/>";
    for (int i = 0; i < count; ++i) {
        // Ten columns, with i / 10 as a whole-number row. Widget 0 sits at (-558, 320), widget 9
        // at (558, 320) and widget 99 at (558, -256). Steps of 124 and 64 leave gaps of 8 and 12
        // between panels of 116 by 52.
        float x = -558.0f + static_cast<float>(i % 10) * 124.0f, y = 320.0f - static_cast<float>(i / 10) * 64.0f;
        xml += "<GameObject name=\"W" + std::to_string(i) + "\"><Transform position=\"" + std::to_string(x) + " " +
               std::to_string(y) + " 0\"/>";
        if (i % 2 == 0)
            xml += "<UISprite shape=\"RoundedRectangle\" width=\"116\" height=\"52\" color=\"0.12 0.16 0.24 0.8\" "
                   "outline=\"true\" outlineColor=\"1 1 1 0.6\" thickness=\"2\"/>";
        else
            xml += "<UILabel text=\"[ffd040]Coins[-] 1250\" fontSize=\"20\" width=\"116\" height=\"40\" effect=\"Shadow\"/>";
        xml += "</GameObject>";
    }
    return xml + "</GameObject></Prefab>";
}

// Starts from a reset engine, then adds camera, sun, ground, the meshes and two particle systems.
// With meshes at 0 the rest is still built.
void BuildScene(int meshes, int qualityLevel) {
    Engine::Get().Reset();
    QualitySettings::SetQualityLevel(qualityLevel);
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    cam->transform()->SetPosition({0, 18, -40});
    cam->transform()->SetEulerAngles({22, 0, 0});
    GameObject* sun = GameObject::Create("Sun");
    sun->AddComponent<Light>();
    sun->transform()->SetEulerAngles({40, -35, 0});
    auto* ground = GameObject::Create("Ground")->AddComponent<MeshRenderer>();
    ground->mesh = MeshKind::Plane;
    ground->size = {300, 1, 300};
    ground->material.color = {0.3f, 0.32f, 0.34f, 1};
    const MeshKind kinds[] = {MeshKind::Box, MeshKind::Cylinder, MeshKind::Sphere, MeshKind::Cone};
    for (int i = 0; i < meshes; ++i) {
        GameObject* go = GameObject::Create("Item");
        auto* r = go->AddComponent<MeshRenderer>();
        r->mesh = kinds[i % 4];
        r->segments = 16;
        // Red runs from 0.3 to 0.9 and blue from 0.9 down to 0.42, as the remainders stop at 6 and
        // 4. With 500 meshes 50 are half transparent; their index is even, so they are boxes and
        // spheres only.
        r->material.color = {0.3f + 0.7f * static_cast<float>(i % 7) / 7.0f, 0.5f, 0.9f - 0.6f * static_cast<float>(i % 5) / 5.0f,
                             i % 10 == 0 ? 0.5f : 1.0f};  // a tenth fade like garbage does
        // Rows of 25 at 3 m spacing, x from -36 to 36. Mesh 0 is at z = -10 and mesh 499, in row
        // 19, at z = 47.
        go->transform()->SetPosition({static_cast<float>(i % 25) * 3.0f - 36.0f, 0.5f, static_cast<float>(i / 25) * 3.0f - 10.0f});
    }
    // Dust at x = -3 and water spray at x = 3, both between the camera at z = -40 and the first
    // row of meshes.
    for (int k = 0; k < 2; ++k) {
        GameObject* go = GameObject::Create("Brush");
        go->transform()->SetPosition({k * 6.0f - 3.0f, 0.3f, -20.0f});
        go->transform()->SetEulerAngles({-60, 0, 0});
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->preset = k ? ParticlePreset::WaterSpray : ParticlePreset::Dust;
        ps->ApplyPreset(ps->preset);
        ps->Play();
    }
}

void Measure(benchmark::State& state, WindowPlatform* w, int meshes, int quality);

// The widgets go in after BuildScene because that begins by resetting the engine. A count of 0
// skips the prefab altogether.
void RunFrames(benchmark::State& state, int meshes, int widgets, int quality) {
    WindowPlatform* w = Window();
    if (!w) { state.SkipWithError("no window could be opened"); return; }
    BuildScene(meshes, quality);
    if (widgets > 0) {
        std::string error;
        auto prefab = Prefab::LoadString(WidgetScene(widgets), "widgets.xml", error);
        if (!prefab || !prefab->Instantiate(nullptr, error)) { state.SkipWithError(error.c_str()); return; }
    }
    Measure(state, w, meshes, quality);
}

// Shared second half of the benchmarks: the caller has built or loaded its scene and set the
// quality. The engine is reset at the end, so scene pointers held by the caller must not be used
// afterwards. The meshes argument builds nothing; it only picks the screenshot's name.
void Measure(benchmark::State& state, WindowPlatform* w, int meshes, int quality) {
    auto frame = [&] {
        Input::BeginFrame();
        w->PollEvents();
        // A fixed step, however long the frame really took, so a slow machine does not simulate
        // bigger steps than a fast one.
        Engine::Get().RunFrame(1.0f / 60.0f);
        glFinish();  // count the GPU's share (on llvmpipe the CPU's threads) in this frame
        w->Present();
    };
    // At 1/60 s a step this is 2.5 s of scene time, run before the timed loop. The library may
    // call a benchmark several times while it settles the iteration count, and each call warms up
    // again.
    for (int i = 0; i < 150; ++i) frame();  // warm-up: meshes, targets and particle clouds at full size
    uint64_t allocs = AllocCount();
    for (auto _ : state) frame();
    // Taken before the counters are filled in, as adding entries to that map allocates as well.
    uint64_t frameAllocs = AllocCount() - allocs;
    state.counters["allocs/frame"] = static_cast<double>(frameAllocs) / static_cast<double>(state.iterations());
    // Read once after the loop, so these counters are a snapshot and not an average over the
    // iterations.
    const RenderStats& s = RenderModule::Get().stats();
    state.counters["meshes drawn"] = s.meshes;
    state.counters["draw calls"] = s.drawCalls;
    state.counters["triangles"] = s.triangles;
    state.counters["renderers tested"] = s.renderersTested;
    state.counters["msaa"] = s.msaaSamples;
    state.counters["shadows"] = s.shadows ? 1 : 0;
    if (const char* shot = std::getenv("VARDELLO_BENCH_SHOT")) {
        std::string error;
        // The variable's value is a prefix: "shot" with 500 meshes at quality 4 gives
        // shot-500-q4.png. The picture has to be taken before the reset below clears the scene.
        std::string file = std::string(shot) + "-" + (meshes == -2 ? std::string("city") : meshes < 0 ? std::string("gallery") : std::to_string(meshes)) + "-q" + std::to_string(quality) + ".png";
        if (!RenderModule::Get().Screenshot(file, error)) state.SkipWithError(error.c_str());
    }
    Engine::Get().Reset();
}

// The UI gallery scene as a person sees it: street, sweeper, particles, every widget.
void BM_RenderGallery(benchmark::State& state) {
    WindowPlatform* w = Window();
    if (!w) { state.SkipWithError("no window could be opened"); return; }
    Engine::Get().Reset();
    std::string error;
    if (!Engine::Get().LoadSceneFileNow(std::string(VARDELLO_SOURCE_CONTENT) + "/scenes/Gallery.xml", error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // No level is set here; the one in force after loading is read back for the file name.
    Measure(state, w, -1, QualitySettings::GetQualityLevel());
}

// The generated city at street level in Old Town, as the driving scene lights it, with the
// traffic; range(1) = 0 switches the city's StaticScenery off (every renderer tested each frame).
// VARDELLO_BENCH_FOG_END=300 tries a shorter view than the driving scene's 480 m.
void BM_RenderCityStreet(benchmark::State& state) {
    WindowPlatform* w = Window();
    if (!w) { state.SkipWithError("no window could be opened"); return; }
    Engine::Get().Reset();
    auto quality = static_cast<int>(state.range(0));
    QualitySettings::SetQualityLevel(quality);
    std::string error;
    const Prefab* city = Resources::LoadPrefab("Prefabs/City/City", error);
    if (!city) { state.SkipWithError(error.c_str()); return; }
    GameObject* root = Instantiate(city);
    std::vector<StaticScenery*> scenery;
    root->GetComponentsInChildren<StaticScenery>(scenery, true);
    // Covers a city prefab that brings no StaticScenery of its own. The new component is not in
    // the list, so the loop below leaves it as created; components from the prefab are switched on
    // or off by range(1).
    if (scenery.empty() && state.range(1)) root->AddComponent<StaticScenery>();
    for (StaticScenery* s : scenery) s->SetEnabled(state.range(1) != 0);
    // Traffic is optional: if its prefab does not load, the city is measured without it.
    if (const Prefab* traffic = Resources::LoadPrefab("Prefabs/Traffic/Traffic", error)) Instantiate(traffic);
    GameObject* sun = GameObject::Create("Sun");
    auto* light = sun->AddComponent<Light>();
    light->shadowDistance = 70;
    light->fogColor = {0.7f, 0.78f, 0.88f, 1};
    light->fogStart = 90;
    // Text that strtof cannot read as a number gives 0, not the default of 480.
    light->fogEnd = std::getenv("VARDELLO_BENCH_FOG_END") ? std::strtof(std::getenv("VARDELLO_BENCH_FOG_END"), nullptr) : 480.0f;
    sun->transform()->SetEulerAngles({48, -35, 0});
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    auto* camera = cam->AddComponent<Camera>();
    camera->farClipPlane = 900;
    camera->backgroundColor = {0.55f, 0.72f, 0.92f, 1};
    cam->transform()->SetPosition({-330, 5, -340});
    cam->transform()->SetEulerAngles({12, 90, 0});
    Measure(state, w, -2, quality);
}

// A scene with the settings a player on this machine gets: the quality ceiling chosen for the
// renderer and the cores, and the resolution scaler holding 16.7 ms (range: 0 drive-test ground
// at quality 3, 1 the gallery at quality 4, as their scenes ask).
void BM_RenderAutomatic(benchmark::State& state) {
    WindowPlatform* w = Window();
    if (!w) { state.SkipWithError("no window could be opened"); return; }
    Engine::Get().Reset();
    RenderModule& render = RenderModule::Get();
    // glGetString needs a current GL context, so Window() must have succeeded first.
    render.SetQualityCeiling(RenderModule::AutomaticQualityCeiling(reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                                                                   SDL_GetCPUCount()));
    render.SetRenderScaleLimits(0.5f, 1.0f);
    QualitySettings::SetQualityLevel(state.range(0) == 0 ? 3 : 4);
    std::string error;
    const char* scene = state.range(0) == 0 ? "/scenes/DriveTest.xml" : "/scenes/Gallery.xml";
    if (!Engine::Get().LoadSceneFileNow(std::string(VARDELLO_SOURCE_CONTENT) + scene, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Reports the renderer's own level, not the 3 or 4 asked for above; the same value goes into
    // the screenshot's name.
    state.counters["quality"] = render.qualityLevel();
    Measure(state, w, state.range(0) == 0 ? -3 : -1, render.qualityLevel());
    // Read after Measure, so it shows where the scaler ended up; a scale of 0.5 is reported as 50.
    state.counters["3D scale %"] = render.renderScale() * 100.0f;
    // Puts back what Window() set. Without this the benchmarks that run later would keep this
    // machine's ceiling and a varying 3D size, and their times could not be compared between
    // machines.
    render.SetQualityCeiling(5);
    render.SetRenderScaleLimits(1.0f, 1.0f);
}

// The baseline for the two below: ground, light and particles without meshes or widgets. In all
// three, range(0) is the quality level.
void BM_RenderEmptyFrame(benchmark::State& state) { RunFrames(state, 0, 0, static_cast<int>(state.range(0))); }
void BM_Render500Meshes(benchmark::State& state) { RunFrames(state, 500, 0, static_cast<int>(state.range(0))); }
void BM_Render500Meshes100Widgets(benchmark::State& state) { RunFrames(state, 500, 100, static_cast<int>(state.range(0))); }

}  // namespace

// Wall-clock time is used throughout, since work done by the GPU or by llvmpipe's threads does not
// show in the main thread's CPU time.
BENCHMARK(BM_RenderGallery)->Unit(benchmark::kMillisecond)->UseRealTime();
// The first two runs differ only in StaticScenery, the last two only in quality.
BENCHMARK(BM_RenderCityStreet)->ArgNames({"quality", "static"})->Args({1, 0})->Args({1, 1})->Args({4, 1})
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderAutomatic)->ArgName("gallery")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderEmptyFrame)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Render500Meshes)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Render500Meshes100Widgets)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
