// What the host program needs from the machine: a window with input and a swap, or nothing at all.
#pragma once

#include <memory>
#include <string>

struct HostConfig {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    bool gles = false;  // ask for OpenGL ES 3.0 instead of desktop OpenGL 3.3 core
    int fps = -1;       // frame cap: -1 the display's rate when vsync does not pace, 0 none, else N
    bool tiltKeys = false;  // Q and E tilt the "phone" (tilt steering without a sensor)
};

class HostPlatform {
public:
    virtual ~HostPlatform() = default;
    /// Opens the window and the drawing and sound devices; false with `error` set on failure.
    virtual bool Init(const HostConfig& config, std::string& error) = 0;
    /// Feeds this frame's window, keyboard, pointer, touch and gamepad events into Input
    /// (after Input::BeginFrame); a close request calls Application::Quit.
    virtual void PollEvents() = 0;
    /// Seconds the last frame took (a fixed step when headless).
    virtual float FrameSeconds() = 0;
    /// Shows the drawn frame (and waits until the next one is due, when frames are paced).
    virtual void Present() = 0;
    /// True while the game is in the background: no frames run, nothing is drawn.
    virtual bool Suspended() const { return false; }
    /// Waits a little for events while suspended.
    virtual void Idle() {}
    virtual void Shutdown() = 0;
};

/// No window, no GPU, no sound device: input comes from the automation runner only.
std::unique_ptr<HostPlatform> CreateHeadlessPlatform(float dt);
/// The real window (SDL2, OpenGL 3.3 core or OpenGL ES 3.0).
std::unique_ptr<HostPlatform> CreateWindowPlatform();
