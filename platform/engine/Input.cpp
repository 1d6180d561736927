// Input state, fed by the host's events or the automation runner, read by the game.
#include "platform/engine/Input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace {
// Count is the last enumerator, so it sizes arrays that can be indexed by any key value below it.
constexpr int kKeys = static_cast<int>(KeyCode::Count);
// Covers source ids 0 to 3, the range of the k...Source constants in the header; a new source
// needs a larger value here.
constexpr int kSources = 4;
// Held flags and axis values persist until changed, while the down and up flags are edges that
// BeginFrame clears.
struct InputState {
    std::array<bool, kKeys> held{}, down{}, up{};
    // One slot for each axis and source, so releasing a key zeroes the keyboard's share without
    // wiping what a stick reports.
    float axis[2][kSources] = {};
    bool pointerHeld = false, pointerDown = false, pointerUp = false;
    glm::vec2 pointer{0.0f};
    std::vector<Touch> touches;
    glm::vec3 acceleration{0.0f, -1.0f, 0.0f};
    bool accelerometer = false;
    float rumbleStrength = 0.0f, rumbleSeconds = 0.0f;
};
InputState& S() {
    static InputState s;
    return s;
}
int AxisIndex(std::string_view axis) {
    if (axis == "Horizontal") return 0;
    if (axis == "Vertical") return 1;
    return -1;
}
struct KeyNameEntry { KeyCode key; const char* name; };
// Read in both directions, by KeyFromName and KeyName. Letters, digits and F keys are missing here
// because both work them out from the enum order.
const KeyNameEntry kNames[] = {
    {KeyCode::Space, "Space"}, {KeyCode::Return, "Return"}, {KeyCode::Escape, "Escape"},
    {KeyCode::Up, "Up"}, {KeyCode::Down, "Down"}, {KeyCode::Left, "Left"}, {KeyCode::Right, "Right"},
    {KeyCode::Backspace, "Backspace"}, {KeyCode::Tab, "Tab"}, {KeyCode::LeftShift, "LeftShift"},
    {KeyCode::LeftControl, "LeftControl"},
    {KeyCode::JoystickA, "JoystickA"}, {KeyCode::JoystickB, "JoystickB"},
    {KeyCode::JoystickStart, "JoystickStart"}, {KeyCode::JoystickBack, "JoystickBack"},
    {KeyCode::JoystickY, "JoystickY"},
};
}  // namespace

namespace {
// Refuses None (0) and Count, so the getters can index the arrays with any KeyCode they are
// handed.
bool Known(KeyCode k) { return static_cast<int>(k) > 0 && static_cast<int>(k) < kKeys; }
}  // namespace

bool Input::GetKey(KeyCode k) { return Known(k) && S().held[static_cast<int>(k)]; }
bool Input::GetKeyDown(KeyCode k) { return Known(k) && S().down[static_cast<int>(k)]; }
bool Input::GetKeyUp(KeyCode k) { return Known(k) && S().up[static_cast<int>(k)]; }

// The source with the largest magnitude wins; values are not added. With keyboard -1 and gamepad
// 0.4 the result is -1. On equal magnitudes the lower source id stays, and an unknown axis name
// reads as 0.
float Input::GetAxis(std::string_view axis) {
    int a = AxisIndex(axis);
    if (a < 0) return 0.0f;
    float best = 0.0f;
    for (int s = 0; s < kSources; ++s)
        if (std::abs(S().axis[a][s]) > std::abs(best)) best = S().axis[a][s];
    return best < -1 ? -1 : (best > 1 ? 1 : best);
}

bool Input::GetMouseButton(int button) { return button == 0 && S().pointerHeld; }
bool Input::GetMouseButtonDown(int button) { return button == 0 && S().pointerDown; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && S().pointerUp; }
glm::vec2 Input::mousePosition() { return S().pointer; }
int Input::touchCount() { return static_cast<int>(S().touches.size()); }
Touch Input::GetTouch(int index) {
    if (index < 0 || index >= touchCount()) return {};
    return S().touches[index];
}
glm::vec3 Input::acceleration() { return S().acceleration; }
bool Input::accelerometerAvailable() { return S().accelerometer; }

void Input::BeginFrame() {
    // Held keys, axis values, the pointer position and a pending rumble carry over into the new
    // frame.
    InputState& s = S();
    s.down.fill(false);
    s.up.fill(false);
    s.pointerDown = s.pointerUp = false;
    // Touches that ended are gone; the rest are stationary until moved.
    for (size_t i = 0; i < s.touches.size();) {
        if (s.touches[i].phase == TouchPhase::Ended || s.touches[i].phase == TouchPhase::Canceled) {
            // The next touch moves into index i, so i must not advance here or that touch would be
            // skipped.
            s.touches.erase(s.touches.begin() + static_cast<long>(i));
        } else {
            s.touches[i].phase = TouchPhase::Stationary;
            ++i;
        }
    }
}

namespace {
// The arrow keys and W A S D drive the two axes, whoever presses them: the window, a script, a test.
float KeyAxis(KeyCode neg1, KeyCode neg2, KeyCode pos1, KeyCode pos2) {
    // Opposite directions held together cancel to 0, and holding both keys of one direction still
    // gives 1.
    float v = 0.0f;
    if (Input::GetKey(neg1) || Input::GetKey(neg2)) v -= 1.0f;
    if (Input::GetKey(pos1) || Input::GetKey(pos2)) v += 1.0f;
    return v;
}
}  // namespace

void Input::SetKey(KeyCode k, bool isDown) {
    InputState& s = S();
    int i = static_cast<int>(k);
    if (i <= 0 || i >= kKeys) return;
    // Compares with the old held state, so a repeated press gives no second edge. A press and
    // release within one frame leaves both down and up set.
    if (isDown && !s.held[i]) s.down[i] = true;
    if (!isDown && s.held[i]) s.up[i] = true;
    s.held[i] = isDown;
    // Must follow the held update, because KeyAxis reads it back through GetKey.
    SetAxisSource("Horizontal", kKeyboardSource, KeyAxis(KeyCode::Left, KeyCode::A, KeyCode::Right, KeyCode::D));
    SetAxisSource("Vertical", kKeyboardSource, KeyAxis(KeyCode::Down, KeyCode::S, KeyCode::Up, KeyCode::W));
}

void Input::SetAxisSource(std::string_view axis, int source, float value) {
    int a = AxisIndex(axis);
    if (a < 0 || source < 0 || source >= kSources) return;
    S().axis[a][source] = value;
}

// Edges come from comparing with the previous held state, as in SetKey, so a repeated call with
// the same state just moves the pointer.
void Input::SetPointer(bool isDown, glm::vec2 position) {
    InputState& s = S();
    s.pointer = position;
    if (isDown && !s.pointerHeld) s.pointerDown = true;
    if (!isDown && s.pointerHeld) s.pointerUp = true;
    s.pointerHeld = isDown;
}

void Input::MovePointer(glm::vec2 position) { S().pointer = position; }
// Replaces the whole list, so a finger missing from it vanishes without an Ended phase.
void Input::SetTouches(const std::vector<Touch>& touches) { S().touches = touches; }
void Input::SetAcceleration(glm::vec3 g) {
    S().acceleration = g;
    S().accelerometer = true;
}

void Input::Reset() { S() = InputState(); }

void Input::Rumble(float strength, float seconds) {
    if (!(strength > 0.0f) || !(seconds > 0.0f)) return;  // also refuses NaN
    InputState& s = S();
    // An equal strength passes and so replaces the pending duration. With 0.5 pending, 0.3 is
    // dropped and 0.8 takes over.
    if (strength < s.rumbleStrength) return;
    s.rumbleStrength = std::min(strength, 1.0f);
    s.rumbleSeconds = std::min(seconds, 2.0f);
}

bool Input::TakeRumble(float& strength, float& seconds) {
    InputState& s = S();
    // Zero strength means nothing is pending; the output arguments are then left as they were.
    if (s.rumbleStrength <= 0.0f) return false;
    strength = s.rumbleStrength;
    seconds = s.rumbleSeconds;
    s.rumbleStrength = s.rumbleSeconds = 0.0f;
    return true;
}

KeyCode Input::KeyFromName(std::string_view name) {
    for (const auto& e : kNames)
        if (name == e.name) return e.key;
    if (name.size() == 1) {
        char c = name[0];
        // Single letters match in either case, but longer names are case-sensitive: "a" gives A,
        // while "space" gives None.
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c >= 'A' && c <= 'Z') return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'A'));
        if (c >= '0' && c <= '9') return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (c - '0'));
    }
    // Needs at least two characters, so "F" alone has already been taken as the letter key.
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F' &&
        name.substr(1).find_first_not_of("0123456789") == std::string_view::npos) {
        // At most two digits get here, so the conversion cannot overflow. "F12" gives 12 and F1 +
        // 11; "F13" falls through to None.
        int n = std::atoi(std::string(name.substr(1)).c_str());
        if (n >= 1 && n <= 12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + n - 1);
    }
    return KeyCode::None;
}

std::string_view Input::KeyName(KeyCode k) {
    for (const auto& e : kNames)
        if (e.key == k) return e.name;
    static const char* letters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
    static const char* digits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    static const char* fkeys[] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
    int i = static_cast<int>(k);
    // The subtraction relies on A to Z being consecutive in KeyCode, as do the digit and F key
    // lines below.
    if (i >= static_cast<int>(KeyCode::A) && i <= static_cast<int>(KeyCode::Z)) return letters[i - static_cast<int>(KeyCode::A)];
    if (i >= static_cast<int>(KeyCode::Alpha0) && i <= static_cast<int>(KeyCode::Alpha9)) return digits[i - static_cast<int>(KeyCode::Alpha0)];
    if (i >= static_cast<int>(KeyCode::F1) && i <= static_cast<int>(KeyCode::F12)) return fkeys[i - static_cast<int>(KeyCode::F1)];
    return "None";
}
