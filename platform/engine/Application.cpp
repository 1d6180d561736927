// Application-wide state: data directory, quitting, fatal errors, web pages, quality, screen.
#include "platform/engine/Application.h"

#include <algorithm>
#include <map>

#include <SDL.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace {
struct AppState {
    std::string dataPath = ".";
    bool quit = false;
    int exitCode = 0;
    std::string failure;
    bool headless = false;
    std::function<void(const std::string&)> openUrl;
    std::map<std::string, std::string> options;
    int quality = 3;
    SafeInsets safe;
    std::function<void(int)> qualityChanged;
    int width = 1280, height = 720;
};
// Built on first use, so code running during static initialization can already call the setters.
AppState& A() {
    static AppState s;
    return s;
}
}  // namespace

const std::string& Application::persistentDataPath() { return A().dataPath; }
void Application::SetPersistentDataPath(const std::string& path) {
    // Trailing slashes of both kinds go, so "saves//" becomes "saves", while a lone "/" stays as
    // it is.
    std::string p = path;
    while (p.size() > 1 && (p.back() == '/' || p.back() == '\\')) p.pop_back();
    A().dataPath = p;
}

void Application::Quit(int exitCode) {
    // The first request decides the code: Quit(2) followed by Quit(0) still exits with 2.
    if (!A().quit) A().exitCode = exitCode;
    A().quit = true;
}
bool Application::quitRequested() { return A().quit; }
int Application::exitCode() { return A().exitCode; }

void Application::Fail(const std::string& message) {
    if (!A().failure.empty()) return;
    A().failure = message;
    Log::Record(message);  // the host prints it once, as the program's last word
    A().quit = true;
    // Overrides a code left by an earlier Quit, so a failure is not reported as a success.
    A().exitCode = 1;
}
const std::string& Application::failure() { return A().failure; }
// The data path, headless flag, handlers, quality level and screen size survive a reset.
void Application::ResetState() {
    A().quit = false;
    A().exitCode = 0;
    A().failure.clear();
    A().options.clear();
    A().safe = SafeInsets{};
}

void Application::OpenURL(const std::string& url) {
    Log::Info("OpenURL: " + url);
    // Checked before the headless flag, so a handler sees the address in headless runs too.
    if (A().openUrl) { A().openUrl(url); return; }
    if (A().headless) return;
    if (SDL_OpenURL(url.c_str()) != 0) Log::Warning(std::string("OpenURL failed: ") + SDL_GetError());
}
void Application::SetOpenURLHandler(std::function<void(const std::string&)> handler) { A().openUrl = std::move(handler); }

bool Application::isHeadless() { return A().headless; }
void Application::SetHeadless(bool headless) { A().headless = headless; }
// Derived from the engine's pause flag; no separate focus state is kept here.
bool Application::isFocused() { return !Engine::Get().applicationPaused(); }

// An option that was never set and one set to "" look the same to the caller.
std::string Application::GetOption(const std::string& name) {
    auto it = A().options.find(name);
    return it == A().options.end() ? std::string() : it->second;
}
void Application::SetOption(const std::string& name, const std::string& value) { A().options[name] = value; }

int QualitySettings::GetQualityLevel() { return A().quality; }
// Out-of-range levels are clamped, so 9 is stored as 5 and -1 as 0. The handler gets the clamped
// level, and is called even if it equals the old one.
void QualitySettings::SetQualityLevel(int level) {
    if (level < 0) level = 0;
    if (level > 5) level = 5;
    A().quality = level;
    if (A().qualityChanged) A().qualityChanged(level);
}
void QualitySettings::SetOnChanged(std::function<void(int)> handler) { A().qualityChanged = std::move(handler); }

int Screen::width() { return A().width; }
int Screen::height() { return A().height; }
void Screen::SetSize(int w, int h) { A().width = w; A().height = h; }
SafeInsets Screen::safeArea() { return A().safe; }
// A negative inset counts as none: a left of -10 is stored as 0, which keeps the safe area from
// reaching past the screen edge.
void Screen::SetSafeArea(SafeInsets insets) {
    insets.left = std::max(0, insets.left);
    insets.top = std::max(0, insets.top);
    insets.right = std::max(0, insets.right);
    insets.bottom = std::max(0, insets.bottom);
    A().safe = insets;
}
