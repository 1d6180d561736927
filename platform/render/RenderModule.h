// The drawing module: draws every camera's view in the frame's draw step, runs the ImGui frame
// around the GUI pass, applies the quality level and writes screenshots. Headless runs use a null
// back end that draws nothing but still runs the ImGui frame, so UI code behaves the same.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/render/ResolutionScaler.h"

union SDL_Event;
struct SDL_Window;
class GuiRenderer;
class RenderBackend;

/// What the last drawn frame contained (for benchmarks and the developer overlay).
struct RenderStats {
    int drawCalls = 0;
    int meshes = 0;          // mesh renderers drawn (after culling)
    int transparent = 0;     // of which in the transparent pass
    int particles = 0;
    int triangles = 0;       // drawn, shadow pass included
    int renderersTested = 0; // renderers whose bounds were tested (static ones only in cells in view)
    int cellsTested = 0;     // static grid cells looked at
    bool shadows = false;
    int msaaSamples = 0;
    int sceneWidth = 0, sceneHeight = 0;  // the 3D view's pixels (smaller than the window when scaled)
};

class RenderModule : public EngineModule {
public:
    static RenderModule& Get();

    /// Null back end (no window, no GL) at a virtual screen size; creates the ImGui context.
    void InitHeadless(int width, int height);
    /// OpenGL back end on the window's current GL context (3.3 core or ES 3.0, loaded through libepoxy).
    bool InitWindow(SDL_Window* window, void* glContext, std::string& error);
    /// Releases GL objects and the ImGui context; the module leaves the engine.
    void Shutdown();
    bool initialized() const { return initialized_; }
    bool headless() const { return headless_; }

    /// The GL context is gone (a phone dropped it): every GL name is forgotten, nothing is freed.
    void ContextLost();
    /// A new context is current: shaders, buffers, textures and the GUI's font are built again
    /// (textures and meshes as they are next drawn); false with `error` set on failure.
    bool ContextRestored(std::string& error);
    /// Counts the GL contexts the module has drawn on: a cache of GL names made on an older one
    /// must forget them.
    int contextGeneration() const { return generation_; }

    /// Window events for ImGui's own widgets (the developer overlay).
    void ProcessEvent(const SDL_Event& event);
    /// The drawable size changed (pixels).
    void Resize(int width, int height);

    /// Shadows and multisampling follow the quality level 0..5 (4: both on; 1: both off), held
    /// at the machine's ceiling.
    void ApplyQuality(int level);
    /// The level in force (the requested one, at most the ceiling).
    int qualityLevel() const { return quality_; }
    /// Highest level this machine uses; a higher request is held at it.
    void SetQualityCeiling(int level);
    int qualityCeiling() const { return ceiling_; }
    /// The ceiling for a renderer and core count: software renderers and small CPUs start low.
    static int AutomaticQualityCeiling(const std::string& renderer, int cpuCores);
    /// Limits of the 3D view's share of the window (0.25..1); equal limits fix the share.
    void SetRenderScaleLimits(float minScale, float maxScale);
    float renderScale() const;
    /// After each shown frame: its working time and interval (ms), the frame time to hold, and
    /// whether the display's vsync paces it. Keeps the statistics and moves the 3D share.
    void FrameDone(float workMs, float intervalMs, float targetMs, bool paced);
    bool shadowsEnabled() const;
    int msaaSamples() const;

    /// Draws the current frame again and writes it (scene and UI) to a PNG file.
    bool Screenshot(const std::string& file, std::string& error);
    /// Writes a screenshot at the end of the next frame (F12); "" picks a name in the data folder.
    /// F3 shows the renderer's figures (frame rate, meshes, draw calls) in a corner.
    void RequestScreenshot(const std::string& file = "");

    const RenderStats& stats() const { return stats_; }
    bool guiFrameOpen() const { return guiFrameOpen_; }

    // EngineModule
    void OnDraw() override;
    void OnGUIBegin() override;
    void OnGUIEnd() override;
    void OnReset() override;

private:
    RenderModule();
    ~RenderModule() override;
    void CreateGuiContext(bool withBackends);
    void DrawFrame();
    void DrawOverlay();
    void DrawGui();
    bool ReadFrame(const std::string& file, std::string& error);

    std::unique_ptr<RenderBackend> backend_;
    std::unique_ptr<GuiRenderer> gui_;
    SDL_Window* window_ = nullptr;
    bool initialized_ = false;
    bool headless_ = true;
    bool guiBackends_ = false;
    bool guiFrameOpen_ = false;
    bool hasDrawData_ = false;
    bool registered_ = false;
    bool overlay_ = false;
    int quality_ = -1;
    int requested_ = -1;   // the level asked for, before the ceiling
    int ceiling_ = 5;
    int generation_ = 0;
    int width_ = 1280, height_ = 720;
    std::string pendingShot_;
    bool shotRequested_ = false;
    RenderStats stats_;
    ResolutionScaler scaler_;
};
