// The program's command line.
#pragma once

#include <string>
#include <vector>

struct CommandLine {
    bool headless = false;
    bool help = false;
    bool version = false;
    bool gles = false;         // --gles: OpenGL ES 3.0 context
    std::string dataDir;       // "" = the platform's data directory
    long frames = -1;          // -1 = run until quit
    std::string script;        // file, "-" for standard input, "" = none
    std::string scene = "0";   // index or file
    double dt = 1.0 / 60.0;    // headless frame time
    std::string remoteConfig;  // --remote-config FILE
    std::string ads;           // --ads SETTINGS
    std::string contentDir;    // --content DIR

    /// Parses argv; false with `error` set on an unknown option or a bad value.
    bool Parse(const std::vector<std::string>& args, std::string& error);
    static std::string Usage();
};
