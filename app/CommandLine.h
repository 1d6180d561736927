// The program's command line.
#pragma once

#include <string>
#include <vector>

struct CommandLine {
    bool headless = false;
    bool help = false;
    bool version = false;
    bool autopilot = false;    // --autopilot: the game drives the player's sweeper
    std::string seed;          // --seed N: free play's random choices repeat ("" = from the clock)
    bool gles = false;         // --gles: OpenGL ES 3.0 context
    std::string dataDir;       // "" = the platform's data directory
    long frames = -1;          // -1 = run until quit
    std::string script;        // file, "-" for standard input, "" = none
    std::string scene = "0";   // index or file
    double dt = 1.0 / 60.0;    // headless frame time
    std::string remoteConfig;  // --remote-config FILE
    std::string ads;           // --ads SETTINGS
    std::string contentDir;    // --content DIR
    int width = 1280, height = 720;  // --window WxH (headless: the virtual screen)
    bool fullscreen = false;   // --fullscreen
    bool tiltKeys = false;     // --tilt-keys: Q and E stand in for tilting the phone
    int safeArea[4] = {0, 0, 0, 0};  // --safe-area L,T,R,B: pixels the UI keeps clear of
    bool vsync = true;         // --no-vsync turns it off
    int fps = -1;              // --fps N: frame cap (0 = none); -1 = the setting, else the display's rate
    std::string statsFile;     // --stats FILE: frame statistics written at the end
    int qualityCeiling = -1;   // --quality-ceiling N (0..5); -1 = the setting, else chosen for the device
    int renderScaleMin = -1, renderScaleMax = -1;  // --render-scale P or P1-P2 (percent of the window)
    // A drive straight from the command line: --mission N or --freeplay, with --sweeper NAME.
    int mission = -1;          // -1 = none, 0 = free play, N = mission N
    std::string sweeper;       // "" = the profile's selection

    /// Parses argv; false with `error` set on an unknown option or a bad value.
    bool Parse(const std::vector<std::string>& args, std::string& error);
    static std::string Usage();
};
