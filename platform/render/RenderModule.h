// The drawing module: draws every camera's view in the frame's draw step, runs the ImGui frame
// around the GUI pass, applies the quality level and writes screenshots. Headless runs use a null
// back end that draws nothing but still runs the ImGui frame, so UI code behaves the same.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/Engine.h"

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
    bool shadows = false;
    int msaaSamples = 0;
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

    /// Window events for ImGui's own widgets (the developer overlay).
    void ProcessEvent(const SDL_Event& event);
    /// The drawable size changed (pixels).
    void Resize(int width, int height);

    /// Shadows and multisampling follow the quality level 0..5 (4: both on; 1: both off).
    void ApplyQuality(int level);
    int qualityLevel() const { return quality_; }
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
    int width_ = 1280, height_ = 720;
    std::string pendingShot_;
    bool shotRequested_ = false;
    RenderStats stats_;
};
