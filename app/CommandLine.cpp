// Parsing of the command line.
#include "app/CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

std::string CommandLine::Usage() {
    return "usage: vardello [options]\n"
           "  --headless            run without a window, sound or GPU (fixed frame time)\n"
           "  --data-dir DIR        keep the profile and settings in DIR\n"
           "  --frames N            run N frames, then quit\n"
           "  --script FILE|-       run automation commands from FILE (or standard input)\n"
           "  --scene INDEX|FILE    start in scene INDEX (0 menu, 1 driving) or a scene file\n"
           "  --dt SECONDS          headless frame time (default 0.0166667)\n"
           "  --remote-config FILE  remote configuration values (JSON)\n"
           "  --ads SETTINGS        desktop ad service settings, e.g. load=0.5,fail=0,video=5\n"
           "  --content DIR         game content directory\n"
           "  --gles                draw through OpenGL ES 3.0 (as phones do) instead of OpenGL 3.3\n"
           "  --help                show this text\n"
           "  --version             show the version\n";
}

bool CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = "option " + a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") headless = true;
        else if (a == "--help" || a == "-h") help = true;
        else if (a == "--version") version = true;
        else if (a == "--gles") gles = true;
        else if (a == "--data-dir") { if (!value(dataDir)) return false; if (dataDir.empty()) { error = "--data-dir needs a directory"; return false; } }
        else if (a == "--script") { if (!value(script)) return false; }
        else if (a == "--remote-config") { if (!value(remoteConfig)) return false; }
        else if (a == "--ads") { if (!value(ads)) return false; }
        else if (a == "--content") { if (!value(contentDir)) return false; }
        else if (a == "--scene") {
            if (!value(scene)) return false;
            if (scene.empty()) { error = "--scene needs an index or a file"; return false; }
            // A number names a scene by index: 0 (menu) or 1 (driving); anything else is a file.
            if (scene.find_first_not_of("-+0123456789") == std::string::npos && scene != "0" && scene != "1") {
                error = "--scene takes 0, 1 or a scene file, not '" + scene + "'";
                return false;
            }
        } else if (a == "--frames") {
            if (!value(v)) return false;
            char* end = nullptr;
            errno = 0;
            long n = std::strtol(v.c_str(), &end, 10);
            if (v.empty() || *end || errno || n < 0) { error = "--frames needs a whole number >= 0, not '" + v + "'"; return false; }
            frames = n;
        } else if (a == "--dt") {
            if (!value(v)) return false;
            char* end = nullptr;
            double d = std::strtod(v.c_str(), &end);
            if (v.empty() || *end || !std::isfinite(d) || d <= 0 || d > 1) { error = "--dt needs seconds in (0, 1], not '" + v + "'"; return false; }
            dt = d;
        } else {
            error = "unknown option '" + a + "'";
            return false;
        }
    }
    return true;
}
