// The windowed host: SDL2 window, an OpenGL 3.3 core or OpenGL ES 3.0 context (platform/render/GLApi.h),
// the renderer, the sound device and every input device into Input.
#include "app/WindowPlatform.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <SDL.h>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioModule.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/StoredSettings.h"
#include "platform/gui/UISystem.h"
#include "platform/render/RenderModule.h"

namespace {

// Named keys are matched one by one, while letters, digits and F-keys are found by their distance
// from the first of the run. SDLK_c is 2 past SDLK_a, so it becomes KeyCode::A + 2. This needs
// KeyCode to keep A to Z, Alpha0 to Alpha9 and F1 to F12 consecutive and in order. A key with no
// mapping gives None, which HandleEvent drops.
KeyCode MapKey(SDL_Keycode k) {
    switch (k) {
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_RETURN: case SDLK_KP_ENTER: return KeyCode::Return;
        case SDLK_ESCAPE: case SDLK_AC_BACK: return KeyCode::Escape;  // the phone's back key too
        case SDLK_UP: return KeyCode::Up;
        case SDLK_DOWN: return KeyCode::Down;
        case SDLK_LEFT: return KeyCode::Left;
        case SDLK_RIGHT: return KeyCode::Right;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        default: break;
    }
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    return KeyCode::None;
}

// Gamepad buttons and the keys they stand for.
struct PadButton { SDL_GameControllerButton button; KeyCode pad; KeyCode key; };
constexpr PadButton kPadButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, KeyCode::JoystickA, KeyCode::Space},
    {SDL_CONTROLLER_BUTTON_B, KeyCode::JoystickB, KeyCode::Escape},
    {SDL_CONTROLLER_BUTTON_BACK, KeyCode::JoystickBack, KeyCode::Escape},
    {SDL_CONTROLLER_BUTTON_START, KeyCode::JoystickStart, KeyCode::P},
    {SDL_CONTROLLER_BUTTON_Y, KeyCode::JoystickY, KeyCode::R},
    // The D-pad is also the arrow keys, so it moves the menus' selection (it steers through the axes).
    {SDL_CONTROLLER_BUTTON_DPAD_UP, KeyCode::None, KeyCode::Up},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, KeyCode::None, KeyCode::Down},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, KeyCode::None, KeyCode::Left},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, KeyCode::None, KeyCode::Right},
};

constexpr float kStickDeadZone = 0.2f;

// Maps a raw stick reading to -1..1 with a dead zone that leaves no jump at its edge: what remains
// beyond 0.2 is stretched over the full range. A raw 16384 is about 0.5 and gives (0.5 - 0.2) /
// 0.8 = 0.375, while full deflection still gives 1. The clamp is for -32768, which would otherwise
// land just below -1.
float StickValue(Sint16 raw) {
    float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
    if (std::abs(v) < kStickDeadZone) return 0.0f;
    return (v - std::copysign(kStickDeadZone, v)) / (1.0f - kStickDeadZone);
}

// Picks the value further from zero and keeps its sign: 0.3 and -0.8 give -0.8. On a tie the first
// argument wins.
float Strongest(float a, float b) { return std::abs(b) > std::abs(a) ? b : a; }

// On a machine without a sound card, the sound library's ALSA backend prints a page of probing
// errors before the game goes on silent. Without a card there is nothing for it to find: only
// the sound servers are asked (the player's own ALSOFT_DRIVERS always wins).
void QuietSoundProbing() {
#if defined(__linux__) && !defined(__ANDROID__)
    if (std::getenv("ALSOFT_DRIVERS")) return;
    std::string cards;
    bool noCard = !ReadFile("/proc/asound/cards", cards) || cards.find("no soundcards") != std::string::npos;
    if (noCard) setenv("ALSOFT_DRIVERS", "pipewire,pulse,jack", 0);
#endif
}

}  // namespace

bool WindowPlatform::Init(const HostConfig& config, std::string& error) {
    // 1. SDL: video and events always; controllers and sensors when the machine has them.
    // The phone's back key comes to the game (as Escape) instead of closing the activity.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // In the background the host loop itself stops drawing (Suspended): SDL must not block the
    // game's thread inside its event poll first, or the profile would be saved only on return.
    SDL_SetHint(SDL_HINT_ANDROID_BLOCK_ON_PAUSE, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return false;
    }
    sdlStarted_ = true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Log::Warning(std::string("Gamepads unavailable: ") + SDL_GetError());
    SDL_InitSubSystem(SDL_INIT_SENSOR);
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // fingers arrive as touches, not as a mouse
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");

    // 2. The window with an OpenGL 3.3 core or an OpenGL ES 3.0 context (phones always, the
    // desktop on request); multisampling is done by the renderer.
#ifdef __ANDROID__
    bool es = true;
#else
    bool es = config.gles;
#endif
    SetContextAttributes(es);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    // No high-DPI back buffer: window points and pixels stay the same, so the UI's layout (ImGui
    // points) and the pointer (pixels) agree on every display.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
    if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow("Vardello", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width,
                               config.height, flags);
    if (!window_) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        Shutdown();
        return false;
    }
    gl_ = SDL_GL_CreateContext(window_);
    if (!gl_ && !es) {
        // A machine without desktop GL 3.3 may still have GL ES 3.0 (a weak or embedded GPU).
        Log::Warning(std::string("No OpenGL 3.3 core context (") + SDL_GetError() + "); trying OpenGL ES 3.0");
        SDL_DestroyWindow(window_);
        es = true;
        SetContextAttributes(es);
        window_ = SDL_CreateWindow("Vardello", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width,
                                   config.height, flags);
        gl_ = window_ ? SDL_GL_CreateContext(window_) : nullptr;
    }
    if (!gl_) {
        error = std::string("cannot create an ") + (es ? "OpenGL ES 3.0" : "OpenGL 3.3 core") + " context: " + SDL_GetError();
        Shutdown();
        return false;
    }
    SDL_GL_MakeCurrent(window_, gl_);
    es_ = es;
    vsync_ = config.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (config.vsync && !vsync_) Log::Debug("No vertical sync on this display; the frame limiter paces the game");
    if (!config.vsync) SDL_GL_SetSwapInterval(0);
    fpsCap_ = config.fps;
    tiltKeys_ = config.tiltKeys;
    UpdateScreenSize();

    // 3. The drawing and sound modules.
    if (!RenderModule::Get().InitWindow(window_, gl_, error)) {
        error = "renderer: " + error;
        Shutdown();
        return false;
    }
    QuietSoundProbing();
    AudioModule::Get().Init(false);
    UISystem::SetSoundPlayer([](const std::string& clip, float volume) { AudioModule::Get().PlayClip(clip, volume); });

    for (int i = 0; i < SDL_NumJoysticks(); ++i) OpenController(i);
    // A phone's own accelerometer, where the machine has one.
    for (int i = 0; i < SDL_NumSensors() && !accelerometer_; ++i)
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) accelerometer_ = SDL_SensorOpen(i);
    ConfigurePacing();
    last_ = frameStart_ = lastPresent_ = nextDue_ = SDL_GetPerformanceCounter();
    return true;
}

void WindowPlatform::ConfigurePacing() {
    SDL_DisplayMode mode{};
    int display = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
    int refresh = SDL_GetCurrentDisplayMode(std::max(0, display), &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
    // The display's vsync paces the game where it works; elsewhere the limiter holds the display's
    // rate (or the cap), so an idle menu does not burn the battery drawing frames nobody sees.
    int rate = fpsCap_ > 0 ? fpsCap_ : refresh;
    limiting_ = fpsCap_ != 0 && (!vsync_ || rate < refresh);
    periodMs_ = 1000.0f / static_cast<float>(rate);
}

void WindowPlatform::Pace(uint64_t now) {
    const uint64_t freq = SDL_GetPerformanceFrequency();
    const auto period = static_cast<uint64_t>(static_cast<double>(periodMs_) * 0.001 * static_cast<double>(freq));
    nextDue_ += period;
    // Far behind (a hitch, a breakpoint): start counting again from now rather than racing to catch up.
    if (now > nextDue_ + period || nextDue_ > now + 2 * period) nextDue_ = now + period;
    for (;;) {
        uint64_t t = SDL_GetPerformanceCounter();
        if (t >= nextDue_) break;
        double leftMs = static_cast<double>(nextDue_ - t) * 1000.0 / static_cast<double>(freq);
        // The system's sleep overshoots by up to a millisecond; the last stretch is waited out.
        if (leftMs > 1.5) SDL_Delay(static_cast<Uint32>(leftMs - 1.0));
        else SDL_Delay(0);
    }
}

void WindowPlatform::SetContextAttributes(bool es) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
}

void WindowPlatform::UpdateScreenSize() {
    SDL_GL_GetDrawableSize(window_, &pixelW_, &pixelH_);
    // A size of at least 1 by 1 keeps later divisions by width or height away from zero.
    pixelW_ = std::max(1, pixelW_);
    pixelH_ = std::max(1, pixelH_);
    Screen::SetSize(pixelW_, pixelH_);
}

namespace {
// Scales window points to drawable pixels and flips y, because SDL counts down from the top. With
// an 800x600 window on a 1600x1200 drawable, (100, 50) becomes (200, 1200 - 100) = (200, 1100).
glm::vec2 PixelsFromWindow(float x, float y, SDL_Window* w, int pixelW, int pixelH) {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(w, &ww, &wh);
    float sx = static_cast<float>(pixelW) / static_cast<float>(std::max(1, ww));
    float sy = static_cast<float>(pixelH) / static_cast<float>(std::max(1, wh));
    return {x * sx, static_cast<float>(pixelH) - y * sy};  // origin bottom-left
}
}  // namespace

glm::vec2 WindowPlatform::WindowToPixels(float x, float y) const {
    return PixelsFromWindow(x, y, window_, pixelW_, pixelH_);
}

// Takes a device index, which is only good for opening and can shift as devices come and go. The
// pad is stored under its instance id, the number that button and removal events carry.
void WindowPlatform::OpenController(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) return;
    int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    // SDL counts opens of the same device, so this close only gives back the extra one and the
    // stored pad stays usable.
    if (controllers_.count(id)) { SDL_GameControllerClose(pad); return; }
    controllers_[id] = pad;
    if (SDL_GameControllerHasSensor(pad, SDL_SENSOR_ACCEL))
        SDL_GameControllerSetSensorEnabled(pad, SDL_SENSOR_ACCEL, SDL_TRUE);
    Log::Info(std::string("Gamepad connected: ") + (SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?"));
}

void WindowPlatform::CloseController(int instanceId) {
    auto it = controllers_.find(instanceId);
    if (it == controllers_.end()) return;
    SDL_GameControllerClose(it->second);
    controllers_.erase(it);
    auto held = padHeld_.find(instanceId);
    if (held != padHeld_.end()) {
        uint32_t buttons = held->second;
        // The mask has to leave padHeld_ before the release, or Held would still find these
        // buttons down and LetGo would release nothing.
        padHeld_.erase(held);
        ReleasePadButtons(buttons);  // pulled out with a button down
    }
}

void WindowPlatform::ReleasePadButtons(uint32_t held) {
    for (size_t i = 0; i < std::size(kPadButtons); ++i) {
        if (!(held & (1u << i))) continue;
        LetGo(kPadButtons[i].pad);
        LetGo(kPadButtons[i].key);
    }
}

// Looks at the keyboard and at every pad, because one KeyCode can have several holders: Escape may
// be down through the keyboard, B or Back, on more than one pad.
bool WindowPlatform::Held(KeyCode k) const {
    if (keysHeld_.count(k)) return true;
    for (const auto& [id, held] : padHeld_)
        for (size_t i = 0; i < std::size(kPadButtons); ++i)
            if ((held & (1u << i)) && (kPadButtons[i].key == k || kPadButtons[i].pad == k)) return true;
    return false;
}

// The caller must first remove its own hold from keysHeld_ or padHeld_. If Space is down on the
// keyboard and pad A is lifted, JoystickA is released but Space stays down until the keyboard lets
// go too.
void WindowPlatform::LetGo(KeyCode k) {
    if (!Held(k)) Input::SetKey(k, false);
}

void WindowPlatform::ReleaseAll() {
    std::set<KeyCode> keys;
    // Both records are emptied before anything is released. ReleasePadButtons goes through LetGo,
    // which would skip any key that still looked held.
    keys.swap(keysHeld_);
    std::map<int, uint32_t> pads;
    pads.swap(padHeld_);
    for (KeyCode k : keys) Input::SetKey(k, false);
    for (auto& [id, held] : pads) ReleasePadButtons(held);
    // The pointer is lifted where it stands, whether the mouse or a finger was pressing it.
    if (Input::GetMouseButton(0)) Input::SetPointer(false, Input::mousePosition());
    mouseDown_ = false;
    pointerFinger_ = -1;
    // The touches stay in the map so that the next SetTouches reports them as Canceled once. The
    // following PollEvents erases them.
    for (auto& [id, t] : touches_) t.phase = TouchPhase::Canceled;
    // Fingers that were down now belong to nobody: their late moves and lifts are ignored.
    for (auto& [id, t] : touches_) canceledFingers_.insert(id);
}

void WindowPlatform::ToggleFullscreen() {
    // SDL_WINDOW_FULLSCREEN_DESKTOP contains the plain full-screen bit as well, so a non-zero
    // result means full screen of either kind.
    bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    UpdateScreenSize();
}

void WindowPlatform::SetPaused(bool paused) {
    // Going to the background can bring both a focus loss and a background event. The engine hears
    // about a change of state only once.
    if (paused == paused_) return;
    paused_ = paused;
    Engine::Get().NotifyApplicationPause(paused);
}

void WindowPlatform::EnterBackground() {
    if (background_) return;
    background_ = true;
    ReleaseAll();
    // Every component hears the pause: the profile is saved, the drive stops and shows its pause
    // panel; nothing runs again until the phone brings the game back.
    SetPaused(true);
    AudioListener::SetPause(true);
}

void WindowPlatform::EnterForeground() {
    if (!background_) return;
    background_ = false;
    // Some phones drop the GL context while the game is away; everything on it is built again.
    if (SDL_GL_MakeCurrent(window_, gl_) != 0) {
        Log::Info(std::string("The GL context was lost in the background (") + SDL_GetError() + "); rebuilding it");
        std::string error;
        if (!RebuildContext(error)) Application::Fail("cannot rebuild the GL context: " + error);
    }
    UpdateScreenSize();
    AudioListener::SetPause(false);
    SetPaused(false);
    // The time away is no frame: pacing and frame times start again from now.
    last_ = frameStart_ = lastPresent_ = nextDue_ = SDL_GetPerformanceCounter();
}

bool WindowPlatform::RebuildContext(std::string& error) {
    RenderModule& render = RenderModule::Get();
    render.ContextLost();  // forgets every GL name; none of them means anything any more
    if (gl_) SDL_GL_DeleteContext(gl_);
    SetContextAttributes(es_);
    gl_ = SDL_GL_CreateContext(window_);
    if (!gl_) {
        error = SDL_GetError();
        return false;
    }
    SDL_GL_MakeCurrent(window_, gl_);
    SDL_GL_SetSwapInterval(vsync_ ? 1 : 0);
    return render.ContextRestored(error);
}

void WindowPlatform::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT: Application::Quit(0); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) break;
            bool down = e.type == SDL_KEYDOWN;
            bool altEnter = e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT);
            if (down && (e.key.keysym.sym == SDLK_F11 || altEnter)) ToggleFullscreen();
            if (altEnter) break;  // not a Return for the game
            KeyCode k = MapKey(e.key.keysym.sym);
            if (k == KeyCode::None) break;
            if (down) { keysHeld_.insert(k); Input::SetKey(k, true); }
            else if (keysHeld_.erase(k)) LetGo(k);  // else let go already, when the focus went
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            if (e.type == SDL_MOUSEBUTTONUP && !mouseDown_) break;  // let go already, when the focus went
            mouseDown_ = e.type == SDL_MOUSEBUTTONDOWN;
            Input::SetPointer(e.type == SDL_MOUSEBUTTONDOWN, WindowToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || pointerFinger_ >= 0) break;
            Input::MovePointer(WindowToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            glm::vec2 p(e.tfinger.x * static_cast<float>(pixelW_), (1.0f - e.tfinger.y) * static_cast<float>(pixelH_));
            auto id = static_cast<int64_t>(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN) canceledFingers_.erase(id);
            else if (canceledFingers_.count(id)) {  // a finger from before the focus went
                if (e.type == SDL_FINGERUP) canceledFingers_.erase(id);
                break;
            }
            if (e.type != SDL_FINGERDOWN && !touches_.count(id)) break;  // never seen going down
            Touch& t = touches_[id];
            t.fingerId = static_cast<int>(id);
            t.position = p;
            t.phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                    : e.type == SDL_FINGERUP   ? TouchPhase::Ended
                    : (t.phase == TouchPhase::Began ? TouchPhase::Began : TouchPhase::Moved);
            // The first finger down is also the pointer, so taps work like clicks.
            if (e.type == SDL_FINGERDOWN && pointerFinger_ < 0) pointerFinger_ = id;
            if (e.type == SDL_FINGERDOWN) t.pointer = id == pointerFinger_;  // the UI routes the others itself
            if (id == pointerFinger_) {
                if (e.type == SDL_FINGERMOTION) Input::MovePointer(p);
                else Input::SetPointer(e.type == SDL_FINGERDOWN, p);
                if (e.type == SDL_FINGERUP) pointerFinger_ = -1;
            }
            break;
        }
        case SDL_CONTROLLERDEVICEADDED: OpenController(e.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED: CloseController(e.cdevice.which); break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            for (size_t i = 0; i < std::size(kPadButtons); ++i) {
                const PadButton& b = kPadButtons[i];
                if (e.cbutton.button != b.button) continue;
                bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
                uint32_t& held = padHeld_[e.cbutton.which];
                if (down) {
                    held |= 1u << i;
                    Input::SetKey(b.pad, true);
                    Input::SetKey(b.key, true);
                } else if (held & (1u << i)) {
                    held &= ~(1u << i);
                    LetGo(b.pad);
                    LetGo(b.key);
                }  // else let go already, when the focus went
            }
            break;
        case SDL_SENSORUPDATE:
            if (accelerometer_ && e.sensor.which == SDL_SensorGetInstanceID(static_cast<SDL_Sensor*>(accelerometer_))) {
                constexpr float g = 9.80665f;  // SDL reports m/s^2 in the phone's axes
                Input::SetAcceleration({e.sensor.data[0] / g, e.sensor.data[1] / g, e.sensor.data[2] / g});
            }
            break;
        case SDL_CONTROLLERSENSORUPDATE:
            if (e.csensor.sensor == SDL_SENSOR_ACCEL) {
                // m/s^2 in x right, y up, z toward the player: the phone convention, in g.
                constexpr float g = 9.80665f;
                Input::SetAcceleration({e.csensor.data[0] / g, e.csensor.data[1] / g, e.csensor.data[2] / g});
            }
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED: UpdateScreenSize(); break;
                case SDL_WINDOWEVENT_FOCUS_LOST: ReleaseAll(); SetPaused(true); break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: SetPaused(false); break;
                default: break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND: EnterBackground(); break;
        case SDL_APP_DIDENTERFOREGROUND: EnterForeground(); break;
        default: break;
    }
}

void WindowPlatform::FeedGamepadAxes() {
    float h = 0.0f, v = 0.0f;
    for (auto& [id, pad] : controllers_) {
        float sx = StickValue(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX));
        float sy = -StickValue(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY));  // SDL's y points down
        float dx = static_cast<float>(SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) -
                   static_cast<float>(SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT));
        float dy = static_cast<float>(SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_UP)) -
                   static_cast<float>(SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN));
        float gas = std::max(0.0f, static_cast<float>(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT)) / 32767.0f);
        float brake = std::max(0.0f, static_cast<float>(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT)) / 32767.0f);
        float triggers = (gas > 0.05f ? gas : 0.0f) - (brake > 0.05f ? brake : 0.0f);
        h = Strongest(h, Strongest(sx, dx));
        v = Strongest(v, Strongest(Strongest(sy, dy), triggers));
    }
    Input::SetAxisSource("Horizontal", Input::kGamepadSource, h);
    Input::SetAxisSource("Vertical", Input::kGamepadSource, v);
    float strength = 0.0f, seconds = 0.0f;
    if (Input::TakeRumble(strength, seconds)) {
        const auto motor = static_cast<Uint16>(strength * 65535.0f);
        for (auto& [id, pad] : controllers_)
            SDL_GameControllerRumble(pad, motor, motor, static_cast<Uint32>(seconds * 1000.0f));
    }
}

void WindowPlatform::PollEvents() {
    // Touches that ended last frame are gone; the rest stand still until they move.
    for (auto it = touches_.begin(); it != touches_.end();) {
        if (it->second.phase == TouchPhase::Ended || it->second.phase == TouchPhase::Canceled) it = touches_.erase(it);
        else { it->second.phase = TouchPhase::Stationary; ++it; }
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        RenderModule::Get().ProcessEvent(e);
        HandleEvent(e);
    }
    touchList_.clear();
    for (auto& [id, t] : touches_) touchList_.push_back(t);
    Input::SetTouches(touchList_);
    // The keys' axes follow the keys inside Input (the same headless and in the window).
    FeedGamepadAxes();
    if (tiltKeys_) FeedKeyTilt(static_cast<float>(SDL_GetPerformanceCounter() - last_) / static_cast<float>(SDL_GetPerformanceFrequency()));
}

void WindowPlatform::FeedKeyTilt(float dt) {
    // Held keys tilt the device up to 30 degrees, at about a quarter turn a second; let go, it
    // comes back level. A sample every frame, as a phone's sensor gives them.
    constexpr float kMaxTilt = 0.5f;      // g along x: sin(30 degrees)
    constexpr float kTiltRate = 1.5f;     // g per second
    float target = (Input::GetKey(KeyCode::E) ? kMaxTilt : 0.0f) - (Input::GetKey(KeyCode::Q) ? kMaxTilt : 0.0f);
    float step = kTiltRate * std::clamp(dt, 0.0f, 0.1f);
    keyTilt_ += std::clamp(target - keyTilt_, -step, step);
    Input::SetAcceleration({keyTilt_, 0.0f, -std::sqrt(1.0f - keyTilt_ * keyTilt_)});
}

// Measures the time since the previous call and limits it to 0.0001..0.25 s. After a 2 s stall the
// game advances by 0.25 s and the rest is dropped, because last_ has already moved to now. The
// lower limit keeps the step above zero.
float WindowPlatform::FrameSeconds() {
    uint64_t now = SDL_GetPerformanceCounter();
    float dt = static_cast<float>(now - last_) / static_cast<float>(SDL_GetPerformanceFrequency());
    last_ = now;
    return std::clamp(dt, 0.0001f, 0.25f);
}

void WindowPlatform::Present() {
    SDL_GL_SwapWindow(window_);
    uint64_t now = SDL_GetPerformanceCounter();
    const double toMs = 1000.0 / static_cast<double>(SDL_GetPerformanceFrequency());
    auto workMs = static_cast<float>(static_cast<double>(now - frameStart_) * toMs);
    auto intervalMs = static_cast<float>(static_cast<double>(now - lastPresent_) * toMs);
    lastPresent_ = now;
    // A display that claims vsync but shows frames far faster than its rate does not pace them.
    if (vsync_ && !limiting_ && fpsCap_ != 0) {
        fastFrames_ = intervalMs < periodMs_ * 0.6f ? fastFrames_ + 1 : 0;
        if (fastFrames_ > 120) {
            Log::Debug("Vertical sync does not pace this display; the frame limiter does");
            vsync_ = false;
            ConfigurePacing();
        }
    }
    RenderModule::Get().FrameDone(workMs, intervalMs, periodMs_, vsyncPaces());
    if (limiting_) Pace(now);
    else nextDue_ = now;
    frameStart_ = SDL_GetPerformanceCounter();
}

bool WindowPlatform::Suspended() const { return background_; }

void WindowPlatform::Idle() { SDL_WaitEventTimeout(nullptr, 250); }

// Runs backwards through Init: the modules first, while their window and context still exist, then
// devices, context, window and SDL itself. Init also calls it after a partial start, so every step
// must cope with something that never came up. Handles are cleared as they are freed, so a second
// call does not free them again.
void WindowPlatform::Shutdown() {
    UISystem::SetSoundPlayer(nullptr);
    AudioModule::Get().Shutdown();
    RenderModule::Get().Shutdown();
    for (auto& [id, pad] : controllers_) SDL_GameControllerClose(pad);
    controllers_.clear();
    padHeld_.clear();
    keysHeld_.clear();
    touches_.clear();
    canceledFingers_.clear();
    pointerFinger_ = -1;
    if (accelerometer_) { SDL_SensorClose(static_cast<SDL_Sensor*>(accelerometer_)); accelerometer_ = nullptr; }
    if (gl_) { SDL_GL_DeleteContext(gl_); gl_ = nullptr; }
    if (window_) { SDL_DestroyWindow(window_); window_ = nullptr; }
    if (sdlStarted_) { SDL_Quit(); sdlStarted_ = false; }
}

std::unique_ptr<HostPlatform> CreateWindowPlatform() { return std::make_unique<WindowPlatform>(); }
