// The windowed host: an SDL2 window with an OpenGL 3.3 core context, the drawing and sound
// modules on it, and keyboard, mouse, touch and gamepads fed into Input.
#pragma once

#include <map>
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
    void OpenController(int deviceIndex);
    void CloseController(int instanceId);
    void FeedGamepadAxes();
    void SetPaused(bool paused);
    glm::vec2 WindowToPixels(float x, float y) const;

    SDL_Window* window_ = nullptr;
    void* gl_ = nullptr;
    uint64_t last_ = 0;
    bool sdlStarted_ = false;
    bool paused_ = false;
    int pixelW_ = 1, pixelH_ = 1;
    std::map<int, SDL_GameController*> controllers_;  // by joystick instance id
    std::map<int64_t, Touch> touches_;               // by finger id
    std::vector<Touch> touchList_;
    int64_t pointerFinger_ = -1;                      // the finger that acts as the pointer
    void* accelerometer_ = nullptr;                   // SDL_Sensor*, a phone's accelerometer
};
