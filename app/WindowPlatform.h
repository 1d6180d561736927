// The windowed host: an SDL2 window with an OpenGL 3.3 core context, the drawing and sound
// modules on it, and keyboard, mouse, touch and gamepads fed into Input.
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
    void Shutdown() override;

    SDL_Window* window() const { return window_; }
    /// Switches between a window and the desktop-sized full screen (F11).
    void ToggleFullscreen();

private:
    void HandleEvent(const SDL_Event& e);
    void UpdateScreenSize();
    static void SetContextAttributes(bool es);
    void OpenController(int deviceIndex);
    void CloseController(int instanceId);
    void FeedGamepadAxes();
    void SetPaused(bool paused);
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
