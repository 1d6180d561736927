// The windowed host: an SDL2 window with an OpenGL 3.3 core or ES 3.0 context, the drawing and
// sound modules on it, keyboard, mouse, touch and gamepads fed into Input, the phone's lifecycle
// (background, foreground, a lost GL context) and the pacing of frames.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/HostPlatform.h"
#include "platform/engine/Input.h"

struct SDL_Window;
typedef union SDL_Event SDL_Event;
typedef struct _SDL_GameController SDL_GameController;

class WindowPlatform : public HostPlatform {
public:
    bool Init(const HostConfig& config, std::string& error) override;
    void PollEvents() override;
    float FrameSeconds() override;
    void Present() override;
    bool Suspended() const override;
    void Idle() override;
    void Shutdown() override;

    SDL_Window* window() const { return window_; }
    /// Switches between a window and the desktop-sized full screen (F11).
    void ToggleFullscreen();
    /// Throws the GL context away and builds a new one with every texture, buffer and shader, as
    /// after a phone dropped it in the background; false with `error` set when that fails.
    bool RebuildContext(std::string& error);
    /// Frame time the pacing holds (milliseconds), and whether the display's vsync does it.
    float framePeriodMs() const { return periodMs_; }
    bool vsyncPaces() const { return vsync_ && !limiting_; }
    bool inBackground() const { return background_; }

private:
    void HandleEvent(const SDL_Event& e);
    void UpdateScreenSize();
    static void SetContextAttributes(bool es);
    void OpenController(int deviceIndex);
    void CloseController(int instanceId);
    void FeedGamepadAxes();
    /// Q and E tilt the device as a phone would be tilted, for tilt steering on a desktop.
    void FeedKeyTilt(float dt);
    void SetPaused(bool paused);
    void EnterBackground();
    void EnterForeground();
    /// Chooses the frame period and whether the limiter sleeps.
    void ConfigurePacing();
    /// Sleeps until the next frame is due (the limiter, when the display does not pace).
    void Pace(uint64_t now);
    /// Lets go of every key, pad button, the pointer and the touches: their releases happen
    /// where this window cannot hear them (another program has the focus, the phone is away).
    void ReleaseAll();
    void ReleasePadButtons(uint32_t held);
    /// True while a keyboard key or a pad button that stands for `k` is down.
    bool Held(KeyCode k) const;
    /// Releases `k` unless another key or button still holds it.
    void LetGo(KeyCode k);
    glm::vec2 WindowToPixels(float x, float y) const;

    SDL_Window* window_ = nullptr;
    void* gl_ = nullptr;
    uint64_t last_ = 0;
    uint64_t frameStart_ = 0, lastPresent_ = 0, nextDue_ = 0;
    bool vsync_ = false;       // the display's vsync is on
    bool limiting_ = false;    // the frame limiter sleeps to the period
    int fpsCap_ = -1;
    float periodMs_ = 1000.0f / 60.0f;
    int fastFrames_ = 0;       // frames in a row far shorter than vsync would allow
    bool background_ = false;
    bool es_ = false;
    bool tiltKeys_ = false;
    float keyTilt_ = 0.0f;     // the tilt the Q and E keys have built up (g along x)
    bool sdlStarted_ = false;
    bool paused_ = false;
    bool mouseDown_ = false;                          // the left button, as this window saw it
    int pixelW_ = 1, pixelH_ = 1;
    std::map<int, SDL_GameController*> controllers_;  // by joystick instance id
    std::map<int, uint32_t> padHeld_;                 // by instance id: bits of kPadButtons held
    std::set<KeyCode> keysHeld_;                      // keyboard keys down
    std::map<int64_t, Touch> touches_;               // by finger id
    std::vector<Touch> touchList_;
    std::set<int64_t> canceledFingers_;               // down when the focus went, not yet lifted
    int64_t pointerFinger_ = -1;                      // the finger that acts as the pointer
    void* accelerometer_ = nullptr;                   // SDL_Sensor*, a phone's accelerometer
};
