// Input state of the current frame: keys, axes, pointer, touches, accelerometer, back key.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

enum class KeyCode : int32_t {
    None = 0,
    Space, Return, Escape, Up, Down, Left, Right, Backspace, Tab, LeftShift, LeftControl,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    JoystickA, JoystickB, JoystickStart, JoystickBack, JoystickY,
    Count
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};  // pixels, origin bottom-left
    TouchPhase phase = TouchPhase::Began;
    bool pointer = false;      // this finger also moves the pointer (the first one down)
};

class Input {
public:
    static bool GetKey(KeyCode k);
    static bool GetKeyDown(KeyCode k);
    static bool GetKeyUp(KeyCode k);
    /// "Horizontal" or "Vertical", in [-1, 1].
    static float GetAxis(std::string_view axis);
    /// Pointer button 0 (mouse or first finger).
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    /// Pointer position in pixels, origin bottom-left.
    static glm::vec2 mousePosition();
    static int touchCount();
    static Touch GetTouch(int index);
    /// Latest accelerometer sample in g (x right, y up, z toward the viewer, as phones report it).
    static glm::vec3 acceleration();
    static bool accelerometerAvailable();
    /// Asks the gamepad to rumble (strength 0..1 for `seconds`); a stronger request replaces a
    /// weaker one still pending this frame. Pads without a motor ignore it.
    static void Rumble(float strength, float seconds);
    /// The host takes the pending rumble request, if any (cleared by the call).
    static bool TakeRumble(float& strength, float& seconds);

    // ---- Feeding, by the host (window events) or the automation runner ----
    /// Clears the this-frame edges; call once at the start of each frame before feeding events.
    static void BeginFrame();
    static void SetKey(KeyCode k, bool down);
    /// Keyboard / stick value of an axis; the effective value is the one with the larger magnitude.
    static void SetAxisSource(std::string_view axis, int source, float value);
    static void SetPointer(bool down, glm::vec2 position);
    static void MovePointer(glm::vec2 position);
    static void SetTouches(const std::vector<Touch>& touches);
    static void SetAcceleration(glm::vec3 g);
    /// Resets everything (tests).
    static void Reset();
    /// Name ("Space", "A", "F5", "0") to key; None when unknown.
    static KeyCode KeyFromName(std::string_view name);
    static std::string_view KeyName(KeyCode k);

    static constexpr int kKeyboardSource = 0;
    static constexpr int kGamepadSource = 1;
    static constexpr int kScriptSource = 2;
    static constexpr int kAutopilotSource = 3;
};
