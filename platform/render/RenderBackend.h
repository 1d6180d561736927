// The drawing back end behind RenderModule: OpenGL 3.3 or GL ES 3.0 in a window, or nothing when headless.
#pragma once

#include <cstdint>
#include <vector>

class Camera;
class Light;
class MeshRenderer;
class ParticleSystem;
class StaticGrid;
struct RenderStats;

/// Everything one frame draws, collected by the module.
struct FrameView {
    const std::vector<Camera*>* cameras = nullptr;       // in drawing order
    const std::vector<MeshRenderer*>* renderers = nullptr;
    const std::vector<ParticleSystem*>* particles = nullptr;
    StaticGrid* staticGrid = nullptr;                     // renderers of static scenery; may be null
    const Light* light = nullptr;                         // may be null: ambient and a default sun
    int width = 1, height = 1;                            // drawable pixels
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void Resize(int width, int height) { (void)width; (void)height; }
    /// Shadow map size (0 = no shadows) and multisample count (0 or 1 = none).
    virtual void SetQuality(int shadowMapSize, int msaaSamples) { (void)shadowMapSize; (void)msaaSamples; }
    /// Draws the frame into the window's back buffer.
    virtual void Draw(const FrameView& view, RenderStats& stats) { (void)view; (void)stats; }
    /// Reads the back buffer as RGBA rows, top row first; false when there is nothing to read.
    virtual bool ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) {
        (void)width; (void)height; (void)rgba;
        return false;
    }
    virtual int maxSamples() const { return 0; }
    /// Share of the window's size the 3D view is drawn at; the UI stays at the window's size.
    virtual void SetRenderScale(float scale) { (void)scale; }
    /// The GL context is gone: the destructor must not free names that mean nothing any more.
    virtual void Abandon() {}
};
