/*
 * Owns the drawing back end and the ImGui context and runs both through the engine's frame
 * callbacks. OnDraw draws the scene, OnGUIBegin opens a GUI frame, and OnGUIEnd closes it, draws
 * it over the scene and takes a requested screenshot. A headless run uses the do-nothing base back
 * end but still builds GUI frames. Size, quality and render scale are remembered here, so that
 * ContextRestored can hand them to a new back end after the GL context was lost.
 */
#include "platform/render/RenderModule.h"

#include <algorithm>
#include <cmath>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>

#include <SDL.h>
#include "platform/render/GLApi.h"
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <stb_image_write.h>

#include "platform/engine/Application.h"
#include "platform/engine/FileWriter.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/GuiFonts.h"
#include "platform/render/FrameStats.h"
#include "platform/render/GuiRenderer.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/StaticScenery.h"

namespace {

// One row of kLevels, whose index is a quality level from 0 to 5; ApplyQuality clamps to that
// range before indexing.
struct QualityLevel { int shadowMap; int msaa; };
// Level 1 is the cheap look (no shadows, no multisampling), level 4 the rich one (both).
constexpr QualityLevel kLevels[6] = {{0, 0}, {0, 0}, {0, 2}, {1024, 2}, {2048, 4}, {4096, 8}};

// Filled by DrawFrame, which passes their addresses in the FrameView, so they must outlive the
// Draw call.
std::vector<MeshRenderer*> gRenderers;
std::vector<ParticleSystem*> gParticles;

}  // namespace

RenderModule& RenderModule::Get() {
    static RenderModule module;
    return module;
}

RenderModule::RenderModule() = default;
RenderModule::~RenderModule() = default;

// Safe to repeat, and OnGUIBegin does so every frame: the context and the window back ends are
// each set up only if still absent. The back ends need window_ set and a current GL context.
void RenderModule::CreateGuiContext(bool withBackends) {
    if (!ImGui::GetCurrentContext()) {
        IMGUI_CHECKVERSION();
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;  // no imgui.ini beside the game
        io.LogFilename = nullptr;
        io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;  // the game owns the mouse cursor
        ImGui::StyleColorsDark();
        GuiFonts::Load();
    }
    if (withBackends && !guiBackends_ && window_) {
        ImGui_ImplSDL2_InitForOpenGL(window_, SDL_GL_GetCurrentContext());
        std::string error;
        gui_ = std::make_unique<GuiRenderer>();
        if (!gui_->Init(error)) {
            Log::Error("GUI: " + error);
            gui_.reset();
        }
        // Set even when GuiRenderer failed, because the SDL half is running and must be shut down
        // later. It also keeps the failed setup from being tried and logged again each frame;
        // DrawGui copes with a null gui_.
        guiBackends_ = true;
    }
}

void RenderModule::InitHeadless(int width, int height) {
    if (initialized_) return;
    headless_ = true;
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    // The base class implements every call as a no-op, and its ReadPixels returns false.
    backend_ = std::make_unique<RenderBackend>();
    CreateGuiContext(false);
    initialized_ = true;
    if (!registered_) { Engine::Get().AddModule(this); registered_ = true; }
}

// A second call with a window already running changes nothing and succeeds; a headless setup is
// shut down first and replaced.
bool RenderModule::InitWindow(SDL_Window* window, void* glContext, std::string& error) {
    if (initialized_ && !headless_) return true;
    if (initialized_) Shutdown();
    (void)glContext;
    window_ = window;
    auto gl = std::make_unique<GLRenderer>();
    if (!gl->Init(error)) return false;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    backend_ = std::move(gl);
    headless_ = false;
    Resize(w, h);
    CreateGuiContext(true);
    std::string renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // The ceiling has to be known before ApplyQuality below, which caps the level with it.
    ceiling_ = AutomaticQualityCeiling(renderer, SDL_GetCPUCount());
    Log::Debug("Renderer: quality ceiling " + std::to_string(ceiling_) + " for " + renderer + " on " +
               std::to_string(SDL_GetCPUCount()) + " cores");
    // The handler captures this module, so Shutdown has to clear it again, as it does the
    // screenshot hook.
    QualitySettings::SetOnChanged([this](int level) { ApplyQuality(level); });
    ApplyQuality(QualitySettings::GetQualityLevel());
    initialized_ = true;
    if (!registered_) { Engine::Get().AddModule(this); registered_ = true; }
    Log::Info(std::string("Renderer: ") + reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", OpenGL " +
              reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    Engine::Get().screenshot = [this](const std::string& file, std::string& err) { return Screenshot(file, err); };
    return true;
}

// The order matters: the GUI renderer and the SDL back end go while the ImGui context still
// exists, and the context goes after them. Works for headless and window setups, and the module
// can be initialised again afterwards.
void RenderModule::Shutdown() {
    if (guiBackends_) {
        gui_.reset();
        ImGui_ImplSDL2_Shutdown();
        guiBackends_ = false;
    }
    if (ImGui::GetCurrentContext()) {
        GuiFonts::Forget();
        ImGui::DestroyContext();
    }
    backend_.reset();
    if (registered_) { Engine::Get().RemoveModule(this); registered_ = false; }
    // Only InitWindow installs these two hooks, so headless_ must still hold its old value here;
    // it is reset below.
    if (!headless_) {
        QualitySettings::SetOnChanged(nullptr);
        Engine::Get().screenshot = nullptr;
    }
    window_ = nullptr;
    initialized_ = false;
    headless_ = true;
    guiFrameOpen_ = false;
    hasDrawData_ = false;
    // -1 means no level has been applied; shadowsEnabled and msaaSamples test for it before
    // indexing kLevels.
    quality_ = -1;
    requested_ = -1;
}

// Abandon has to come before the reset, whose destructor would otherwise free names of the dead
// context. backend_ then stays null until ContextRestored, and the other methods check for that.
void RenderModule::ContextLost() {
    if (headless_) return;
    if (backend_) backend_->Abandon();
    backend_.reset();
    if (gui_) gui_->Release(false);
    ++generation_;
}

// Needs the window from InitWindow and a new current GL context. The new back end knows nothing of
// the old one's state, so size, render scale and quality are all set again.
bool RenderModule::ContextRestored(std::string& error) {
    if (headless_ || !window_) {
        error = "no window to draw in";
        return false;
    }
    auto gl = std::make_unique<GLRenderer>();
    if (!gl->Init(error)) return false;
    backend_ = std::move(gl);
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    Resize(w, h);
    backend_->SetRenderScale(scaler_.scale());
    // Passes the requested level, not the capped one, so a ceiling raised later can still bring it
    // back.
    ApplyQuality(requested_ >= 0 ? requested_ : QualitySettings::GetQualityLevel());
    if (gui_ && !gui_->Init(error)) {
        error = "GUI: " + error;
        return false;
    }
    Log::Info("Renderer: GL context rebuilt");
    return true;
}

void RenderModule::ProcessEvent(const SDL_Event& event) {
    if (guiBackends_) ImGui_ImplSDL2_ProcessEvent(&event);
}

// A drawable reported as 0 pixels is stored as 1, so the back end never sees an empty size.
void RenderModule::Resize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    if (backend_) backend_->Resize(width_, height_);
}

// Keeps the wish apart from what is used: a request for 5 under a ceiling of 3 runs level 3, with
// a 1024 shadow map and 2 samples, yet remembers 5.
void RenderModule::ApplyQuality(int level) {
    requested_ = std::clamp(level, 0, 5);
    quality_ = std::min(requested_, ceiling_);
    if (backend_) backend_->SetQuality(kLevels[quality_].shadowMap, kLevels[quality_].msaa);
}

// Applies the remembered request anew, so raising the ceiling restores a higher level; before the
// first request the value is only stored.
void RenderModule::SetQualityCeiling(int level) {
    ceiling_ = std::clamp(level, 0, 5);
    if (requested_ >= 0) ApplyQuality(requested_);
}

// The renderer's name is tested first, so llvmpipe gets 1 even on 16 cores. Otherwise 2 cores give
// 1, 4 give 3 and 8 give 5. The name match is case-sensitive.
int RenderModule::AutomaticQualityCeiling(const std::string& renderer, int cpuCores) {
    // A renderer that draws on the CPU pays for every pixel with the game's own cores.
    for (const char* software : {"llvmpipe", "softpipe", "SwiftShader", "swrast", "Software"})
        if (renderer.find(software) != std::string::npos) return 1;
    if (cpuCores <= 2) return 1;
    if (cpuCores <= 4) return 3;
    return 5;
}

// Changes the limits but keeps the frame time target, then passes the scale on at once instead of
// waiting for FrameDone.
void RenderModule::SetRenderScaleLimits(float minScale, float maxScale) {
    scaler_.Configure(scaler_.targetMs(), minScale, maxScale);
    scaler_.Reset();
    if (backend_) backend_->SetRenderScale(scaler_.scale());
}

float RenderModule::renderScale() const { return scaler_.scale(); }

// Statistics are recorded in headless runs too; scaling needs a live back end. The scaler is fed
// the work time, not the interval between frames.
void RenderModule::FrameDone(float workMs, float intervalMs, float targetMs, bool paced) {
    FrameStats::Get().AddFrame(workMs, intervalMs, stats_.drawCalls, stats_.sceneWidth, stats_.sceneHeight);
    if (headless_ || !backend_) return;
    // The tolerance of 0.01 ms avoids reconfiguring the scaler over rounding differences.
    if (std::abs(scaler_.targetMs() - targetMs) > 0.01f) scaler_.Configure(targetMs, scaler_.minScale(), scaler_.maxScale());
    if (scaler_.AddFrame(workMs, paced)) backend_->SetRenderScale(scaler_.scale());
}

bool RenderModule::shadowsEnabled() const { return quality_ >= 0 && kLevels[quality_].shadowMap > 0; }

// The level's sample count is limited by the back end: level 5 asks for 8, but a maximum of 4
// gives 4.
int RenderModule::msaaSamples() const {
    if (quality_ < 0 || !backend_) return 0;
    return std::min(kLevels[quality_].msaa, backend_->maxSamples());
}

void RenderModule::DrawFrame() {
    // Cleared before the early return, so FrameDone never records the figures of an earlier frame.
    stats_ = RenderStats{};
    if (!backend_ || headless_) return;
    RenderRegistry::Renderers().Collect(gRenderers);
    RenderRegistry::Particles().Collect(gParticles);
    FrameView view;
    view.cameras = &Camera::allCameras();
    view.renderers = &gRenderers;
    view.particles = &gParticles;
    view.staticGrid = &StaticScenery::Grid();
    view.light = Light::main();
    view.width = width_;
    view.height = height_;
    backend_->Draw(view, stats_);
}

// The level is compared with requested_ rather than quality_; under a lower ceiling those differ,
// and the level would be applied again every frame.
void RenderModule::OnDraw() {
    if (headless_) return;
    if (Input::GetKeyDown(KeyCode::F12)) RequestScreenshot();  // the key, or the automation's "key F12"
    // The change handler applies new levels at once; this catches a handler replaced by someone else.
    if (QualitySettings::GetQualityLevel() != requested_) ApplyQuality(QualitySettings::GetQualityLevel());
    // The drawable size is polled before drawing, so a resized window gets the right size in this
    // very frame.
    if (window_) {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        if (w != width_ || h != height_) Resize(w, h);
    }
    DrawFrame();
}

// Does nothing while a frame is open, since ImGui must not start a second one before Render.
void RenderModule::OnGUIBegin() {
    if (!initialized_ || guiFrameOpen_) return;
    CreateGuiContext(!headless_);
    ImGuiIO& io = ImGui::GetIO();
    if (guiBackends_) {
        ImGui_ImplSDL2_NewFrame();
    } else {
        // Without a window nobody else gives ImGui a display size, so it comes from Screen, or
        // from the module's own size where that is not positive.
        int w = Screen::width() > 0 ? Screen::width() : width_;
        int h = Screen::height() > 0 ? Screen::height() : height_;
        io.DisplaySize = ImVec2(static_cast<float>(w), static_cast<float>(h));
        if (!io.Fonts->IsBuilt()) {
            unsigned char* pixels = nullptr;
            int tw = 0, th = 0;
            // Called for its side effect: it builds the font atlas, which NewFrame requires. The
            // pixels are not used.
            io.Fonts->GetTexDataAsAlpha8(&pixels, &tw, &th);
        }
    }
    float dt = Time::unscaledDeltaTime();
    // ImGui wants a positive step, so a frame without elapsed time counts as 1/60 s. Unscaled time
    // keeps the GUI independent of the game's time scale.
    io.DeltaTime = dt > 0.0f ? dt : 1.0f / 60.0f;
    ImGui::NewFrame();
    guiFrameOpen_ = true;
}

void RenderModule::DrawOverlay() {
    // F3: the renderer's figures, for whoever is looking at the frame rate.
    if (Input::GetKeyDown(KeyCode::F3)) overlay_ = !overlay_;
    if (!overlay_ || headless_) return;
    // Sets only the initial position, so the window can be dragged elsewhere.
    ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.6f);
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                             ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav;
    if (ImGui::Begin("Renderer", nullptr, flags)) {
        ImGui::Text("%.1f fps (%.2f ms)", ImGui::GetIO().Framerate, 1000.0f / std::max(ImGui::GetIO().Framerate, 0.01f));
        ImGui::Text("%d x %d, quality %d", width_, height_, quality_);
        ImGui::Text("meshes %d (transparent %d), particles %d", stats_.meshes, stats_.transparent, stats_.particles);
        ImGui::Text("draw calls %d, shadows %s, msaa %dx", stats_.drawCalls, stats_.shadows ? "on" : "off", stats_.msaaSamples);
        ImGui::Text("3D %d x %d (%.0f%%), quality ceiling %d", stats_.sceneWidth, stats_.sceneHeight, renderScale() * 100.0f, ceiling_);
        ImGui::Text("%s", FrameStats::Get().Summary().c_str());
        ImGui::Text("triangles %d, renderers tested %d, cells %d", stats_.triangles, stats_.renderersTested, stats_.cellsTested);
    }
    // ImGui requires End even when Begin returned false.
    ImGui::End();
}

// The overlay adds a window and so must come before Render. The screenshot is read last, when
// scene and UI are both in the back buffer.
void RenderModule::OnGUIEnd() {
    if (!guiFrameOpen_) return;
    DrawOverlay();
    ImGui::Render();
    guiFrameOpen_ = false;
    hasDrawData_ = true;
    DrawGui();
    if (shotRequested_) {
        // Cleared before the attempt, so a failed screenshot is logged once and not retried every
        // frame.
        shotRequested_ = false;
        std::string file = pendingShot_, error;
        if (file.empty()) {
            char stamp[32];
            std::time_t now = std::time(nullptr);
            std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
            std::string base = Application::persistentDataPath() + "/screenshot-" + stamp;
            file = base + ".png";
            // A second shot within the same second gets the suffix "-2", the next "-3".
            for (int n = 2; std::ifstream(file).good(); ++n) file = base + "-" + std::to_string(n) + ".png";  // several in one second
        }
        if (ReadFrame(file, error)) Log::Info("Screenshot written: " + file);
        else Log::Error("Screenshot failed: " + error);
    }
}

// ImGui has no draw data before the first Render or while a new frame is open; nothing is drawn
// then.
void RenderModule::DrawGui() {
    if (gui_ && ImGui::GetDrawData()) gui_->Render(ImGui::GetDrawData(), width_, height_);
}

void RenderModule::OnReset() {
    RenderRegistry::ClearAll();
    StaticScenery::Grid().Clear();
    // Keeps Screenshot from drawing the UI of the state before the reset.
    hasDrawData_ = false;
}

// Only notes the wish; OnGUIEnd takes the picture. A second request before that replaces the
// first, and an empty name gets a time stamp.
void RenderModule::RequestScreenshot(const std::string& file) {
    pendingShot_ = file;
    shotRequested_ = true;
}

bool RenderModule::ReadFrame(const std::string& file, std::string& error) {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    if (!backend_ || !backend_->ReadPixels(w, h, rgba)) {
        error = "the frame could not be read back";
        return false;
    }
    // Encoded in memory first, so a failed write can say why and leaves no half-written image.
    std::vector<uint8_t> png;
    // The encoder takes a plain function pointer, so the lambda captures nothing and receives the
    // vector through context.
    auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<uint8_t>*>(context);
        out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    };
    // Four channels per pixel make a row w * 4 bytes; rows come top first, as PNG stores them.
    if (!stbi_write_png_to_func(append, &png, w, h, 4, rgba.data(), w * 4)) {
        error = "cannot encode the frame as PNG for " + file;
        return false;
    }
    std::string why;
    if (!FileWriter::WriteAtomic(file, png.data(), png.size(), &why)) {
        error = why;
        return false;
    }
    return true;
}

// Takes the picture at once and returns any problem to the caller, whereas RequestScreenshot waits
// for OnGUIEnd and logs it.
bool RenderModule::Screenshot(const std::string& file, std::string& error) {
    if (!initialized_ || headless_) {
        error = "screenshots need the window (this run is headless)";
        return false;
    }
    if (file.empty()) {
        error = "no file name given";
        return false;
    }
    // Draw the frame again into the back buffer, UI included, and read it before anything swaps.
    DrawFrame();
    // Repeats the last finished GUI frame; before there is one, the picture shows the scene alone.
    if (hasDrawData_) DrawGui();
    return ReadFrame(file, error);
}
