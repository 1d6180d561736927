// The application: data directory, quitting, web pages, quality level, screen size, headless flag.
#pragma once

#include <functional>
#include <string>

class Application {
public:
    /// Persistent data directory, ending without a slash.
    static const std::string& persistentDataPath();
    static void SetPersistentDataPath(const std::string& path);
    /// Asks the main loop to end after the current frame.
    static void Quit(int exitCode = 0);
    static bool quitRequested();
    /// A fatal error (a broken shipped resource): the program prints `message` once and exits with
    /// code 1 after the current step; the first failure wins.
    static void Fail(const std::string& message);
    static const std::string& failure();
    /// Clears quit request, exit code, failure and options (tests).
    static void ResetState();
    static int exitCode();
    /// Opens a web address in the system browser (never through a shell).
    static void OpenURL(const std::string& url);
    /// Replaces what OpenURL does (tests and headless runs record it instead).
    static void SetOpenURLHandler(std::function<void(const std::string&)> handler);
    static bool isHeadless();
    static void SetHeadless(bool headless);
    /// False while the application is paused (in the background or without focus).
    static bool isFocused();
    /// Extra command-line options passed to services ("--ads", "--remote-config", ...): value or "".
    static std::string GetOption(const std::string& name);
    static void SetOption(const std::string& name, const std::string& value);
};

class QualitySettings {
public:
    static int GetQualityLevel();
    /// 0..5; renderers listen through OnChanged.
    static void SetQualityLevel(int level);
    static void SetOnChanged(std::function<void(int)> handler);
};

/// Pixels at each edge of the screen the UI keeps clear of (a notch, rounded corners, a
/// gesture bar); the 3D view still fills the whole screen.
struct SafeInsets {
    int left = 0, top = 0, right = 0, bottom = 0;
};

class Screen {
public:
    static int width();
    static int height();
    static void SetSize(int w, int h);
    static SafeInsets safeArea();
    static void SetSafeArea(SafeInsets insets);
};
