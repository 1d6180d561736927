// The host program, step by step: parse the command line, create the platform, load the first
// scene, run the loop, shut down.
#include "app/Host.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>

#include <SDL.h>

#include "app/AutomationRunner.h"
#include "app/CommandLine.h"
#include "app/HostPlatform.h"
#include "driving/DriveLaunch.h"
#include "platform/engine/Application.h"
#include "platform/engine/Automation.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/StoredSettings.h"
#include "platform/render/FrameStats.h"
#include "platform/render/RenderModule.h"

namespace {

// 2026-01-01 12:00:00 in 100-ns ticks since 0001-01-01: the virtual clock's start in headless runs.
constexpr int64_t kVirtualClockStart = 639028656000000000LL;

// Stored settings of the host: 1 draws through OpenGL ES 3.0 on the desktop too; the frame cap
// (0 none); the quality ceiling (0..5; absent: chosen for the machine); the 3D share limits (%).
constexpr const char* kGlesSetting = "RendererGLES";
constexpr const char* kFpsSetting = "FrameRateCap";
constexpr const char* kCeilingSetting = "QualityCeiling";
constexpr const char* kScaleMinSetting = "RenderScaleMin";
constexpr const char* kScaleMaxSetting = "RenderScaleMax";
constexpr int kDefaultScaleMin = 50;

bool MakeDirs(const std::string& path, std::string& error) {
    std::string partial;
    size_t i = 0;
    while (i <= path.size()) {
        size_t slash = path.find('/', i);
        partial = path.substr(0, slash == std::string::npos ? path.size() : slash);
        if (!partial.empty()) {
            struct stat st{};
            if (::stat(partial.c_str(), &st) != 0) {
                if (::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) {
                    error = "cannot create " + partial + ": " + std::strerror(errno);
                    return false;
                }
            } else if (!S_ISDIR(st.st_mode)) {
                error = partial + " is not a directory";
                return false;
            }
        }
        if (slash == std::string::npos) break;
        i = slash + 1;
    }
    return true;
}

std::string DefaultDataDir() {
    char* pref = SDL_GetPrefPath("", "Vardello");
    if (!pref) return ".";
    std::string p = pref;
    SDL_free(pref);
    return p;
}

// The player's limits for weak devices: the highest quality level, and the share of the window
// the 3D view may shrink to (percent) to hold the frame rate.
void ApplyRenderLimits(const CommandLine& cl) {
    RenderModule& render = RenderModule::Get();
    if (cl.qualityCeiling >= 0) render.SetQualityCeiling(cl.qualityCeiling);
    else if (StoredSettings::HasKey(kCeilingSetting)) render.SetQualityCeiling(StoredSettings::GetInt(kCeilingSetting));
    int lo = cl.renderScaleMin >= 0 ? cl.renderScaleMin : StoredSettings::GetInt(kScaleMinSetting, kDefaultScaleMin);
    int hi = cl.renderScaleMax >= 0 ? cl.renderScaleMax : StoredSettings::GetInt(kScaleMaxSetting, 100);
    render.SetRenderScaleLimits(static_cast<float>(lo) / 100.0f, static_cast<float>(hi) / 100.0f);
}

// Figures for scripts: "print fps", "print frametime" (median working time, ms), ..., and
// where the content comes from.
void RegisterFrameQueries() {
    auto number = [](float v) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", v);
        return std::string(text);
    };
    AutomationQueries::Register("fps", [number] { return number(FrameStats::Get().fps()); });
    AutomationQueries::Register("frametime", [number] { return number(FrameStats::Get().medianMs()); });
    AutomationQueries::Register("frametime90", [number] { return number(FrameStats::Get().p90Ms()); });
    AutomationQueries::Register("drawcalls", [] { return std::to_string(FrameStats::Get().drawCalls()); });
    AutomationQueries::Register("resolution3d", [] {
        return std::to_string(FrameStats::Get().sceneWidth()) + "x" + std::to_string(FrameStats::Get().sceneHeight());
    });
    AutomationQueries::Register("quality", [] { return std::to_string(RenderModule::Get().qualityLevel()); });
    AutomationQueries::Register("framestats", [] { return FrameStats::Get().Summary(); });
    // Where content is read from (an installed game reads only its own folder).
    AutomationQueries::Register("contentroot", [] { return Resources::ContentRoot(); });
    AutomationQueries::Register("generatedroot", [] { return Resources::GeneratedRoot(); });
}

int FailStart(const std::string& message) {
    std::cerr << "vardello: " << message << std::endl;
    return 1;
}

}  // namespace

int RunHost(const std::vector<std::string>& args) {
    // 1. Command line.
    CommandLine cl;
    std::string error;
    if (!cl.Parse(args, error)) {
        std::cerr << "vardello: " << error << "\n\n" << CommandLine::Usage();
        return 2;
    }
    if (cl.help) { std::cout << CommandLine::Usage(); return 0; }
    if (cl.version) { std::cout << "vardello " << VARDELLO_VERSION << std::endl; return 0; }

    // 2. Application state: data directory, content, service options.
    Log::SetEcho(true);
    // The terminal hears only real problems; VARDELLO_LOG=info or =debug tells more.
    Log::SetEchoLevel(LogLevel::Warning);
    if (const char* lvl = std::getenv("VARDELLO_LOG")) {
        if (std::string(lvl) == "debug") Log::SetEchoLevel(LogLevel::Debug);
        else if (std::string(lvl) == "info") Log::SetEchoLevel(LogLevel::Info);
    }
    Application::SetHeadless(cl.headless);
    std::string dataDir = cl.dataDir.empty() ? DefaultDataDir() : cl.dataDir;
    if (!MakeDirs(dataDir, error)) return FailStart("data directory: " + error);
    Application::SetPersistentDataPath(dataDir);
    if (!cl.contentDir.empty()) Resources::SetContentRoot(cl.contentDir);
    if (!cl.remoteConfig.empty()) Application::SetOption("remote-config", cl.remoteConfig);
    if (!cl.ads.empty()) Application::SetOption("ads", cl.ads);
    if (cl.autopilot) Application::SetOption("autopilot", "1");
    if (!cl.seed.empty()) Application::SetOption("seed", cl.seed);

    // A drive from the command line opens the driving scene directly, as the menu would.
    if (cl.mission >= 0) {
        if (!DriveLaunch::Request(cl.mission, cl.sweeper, error)) {
            std::cerr << "vardello: " << error << std::endl;
            return 2;
        }
        cl.scene = "1";
    }

    AutomationRunner runner;
    bool scripted = !cl.script.empty();
    if (scripted) {
        bool ok;
        if (cl.script == "-") ok = runner.Load(std::cin, "stdin", error);
        else {
            struct stat st{};
            std::ifstream in(cl.script);
            if (::stat(cl.script.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || !in)
                return FailStart("cannot read script " + cl.script);
            ok = runner.Load(in, cl.script, error);
        }
        if (!ok) return FailStart(error);
    }

    // 3. Platform: the window or nothing.
    std::unique_ptr<HostPlatform> platform =
        cl.headless ? CreateHeadlessPlatform(static_cast<float>(cl.dt)) : CreateWindowPlatform();
    HostConfig host;
    // OpenGL ES from the command line or from the stored setting (1 = ES 3.0).
    host.gles = cl.gles || StoredSettings::GetInt(kGlesSetting, 0) == 1;
    host.width = cl.width;
    host.height = cl.height;
    host.fullscreen = cl.fullscreen;
    host.vsync = cl.vsync;
    host.tiltKeys = cl.tiltKeys;
    host.fps = cl.fps >= 0 ? cl.fps : StoredSettings::GetInt(kFpsSetting, -1);
    Screen::SetSafeArea({cl.safeArea[0], cl.safeArea[1], cl.safeArea[2], cl.safeArea[3]});
    if (!platform->Init(host, error)) return FailStart(error);
    ApplyRenderLimits(cl);
    RegisterFrameQueries();

    // 4. The first scene.
    Engine& engine = Engine::Get();
    engine.virtualClock = cl.headless;
    // The clamp on long frames guards against hitches of a real clock; a headless frame is as
    // long as --dt says, all of it game time.
    if (cl.headless && cl.dt > engine.maximumDeltaTime) engine.maximumDeltaTime = static_cast<float>(cl.dt);
    engine.virtualClockStart = kVirtualClockStart;
    const std::string& content = Resources::ContentRoot();
    engine.SetScenePath(0, content + "/scenes/Menu.xml");
    engine.SetScenePath(1, content + "/scenes/Driving.xml");
    char* end = nullptr;
    long sceneIndex = std::strtol(cl.scene.c_str(), &end, 10);
    bool ok = (*end == '\0') ? engine.LoadSceneNow(static_cast<int>(sceneIndex), error)
                             : engine.LoadSceneFileNow(cl.scene, error, -1);
    if (!ok) {
        platform->Shutdown();
        return FailStart(error);
    }
    if (!Application::failure().empty()) {
        platform->Shutdown();
        return FailStart(Application::failure());
    }

    // 5. The loop: events, script, one frame, present.
    long framesRun = 0;
    int exitCode = 0;
    while (!Application::quitRequested()) {
        Input::BeginFrame();
        platform->PollEvents();
        if (platform->Suspended()) {  // in the background: no frames until the phone brings the game back
            platform->Idle();
            continue;
        }
        // The script runs up to its next wait first, so commands after its last frame still run.
        if (scripted && !runner.BeforeFrame(std::cout)) {
            exitCode = runner.exitCode();
            break;
        }
        if (cl.frames >= 0 && framesRun >= cl.frames) break;
        engine.RunFrame(platform->FrameSeconds());
        platform->Present();
        if (scripted) runner.AfterFrame();
        ++framesRun;
    }
    if (!Application::failure().empty()) {
        std::cerr << "vardello: " << Application::failure() << std::endl;
        exitCode = 1;
    } else if (scripted && !runner.finished() && !Application::quitRequested()) {
        // The frame limit cut the script short: what it still had to check never ran.
        std::cerr << "vardello: --frames " << cl.frames << " ran out at script line " << runner.currentLine() << std::endl;
        exitCode = 1;
    } else if (Application::quitRequested() && exitCode == 0) {
        exitCode = Application::exitCode();
    }

    if (!cl.statsFile.empty()) {
        std::string statsError;
        if (FrameStats::Get().Write(cl.statsFile, statsError)) Log::Info("Frame statistics written: " + cl.statsFile);
        else std::cerr << "vardello: " << statsError << std::endl;
    }

    // 6. Shut down: quit notifications, objects, platform.
    engine.NotifyApplicationQuit();
    engine.Reset();
    platform->Shutdown();
    return exitCode;
}
