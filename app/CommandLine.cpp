// Parsing of the command line.
#include "app/CommandLine.h"

#include <cerrno>
#include <cmath>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

// Nothing ties this text to Parse, so an option added there needs its own line here. The host
// prints it for --help and after a parse error.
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
           "  --window WxH          window size in pixels (headless: the screen size), e.g. 2400x1080\n"
           "  --fullscreen          fill the display\n"
           "  --safe-area L,T,R,B   pixels at the left, top, right, bottom edge the UI keeps clear of\n"
           "  --no-vsync            do not wait for the display's refresh\n"
           "  --tilt-keys           Q and E tilt the device left and right (tilt steering without a sensor)\n"
           "  --fps N               at most N frames a second (0: no limit; default: the display's rate)\n"
           "  --stats FILE          write frame statistics (frame times, draw calls, 3D size) to FILE\n"
           "  --quality-ceiling N   highest quality level (0-5) the game may use on this machine\n"
           "  --render-scale P[-Q]  3D view at P% of the window, or between P% and Q% to hold the frame rate\n"
           "  --autopilot           the game drives the sweeper itself (missions, free play, demos)\n"
           "  --mission N           start mission N in the driving scene (a test start: locks are ignored)\n"
           "  --freeplay            start free play in the driving scene\n"
           "  --sweeper NAME        drive that sweeper (Sweeper_Mini ... Sweeper_Titan, or Mini ... Titan)\n"
           "  --seed N              draw free play's piles from this seed (a run to repeat; default: the clock)\n"
           "  --help                show this text\n"
           "  --version             show the version\n";
}

// Words are taken from left to right and each option writes its field as it is met, so a repeated
// option normally takes its last value. args must not contain the program name, which would be
// refused as an unknown option. On failure the fields set so far keep their values, so the caller
// should not go on with the struct. --help does not stop the parsing: a bad option after it still
// fails.
bool CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next word and moves i past it, so the loop doesn't read the value as an
        // option. The word is taken whatever it looks like: "--script --headless" makes
        // "--headless" the script's name.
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
        else if (a == "--fullscreen") fullscreen = true;
        else if (a == "--tilt-keys") tiltKeys = true;
        else if (a == "--no-vsync") vsync = false;
        else if (a == "--stats") { if (!value(statsFile)) return false; if (statsFile.empty()) { error = "--stats needs a file"; return false; } }
        else if (a == "--window") {
            if (!value(v)) return false;
            int w = 0, h = 0;
            char x = 0, rest = 0;
            // The extra %c at the end catches leftovers: "1280x720" converts exactly 3 items,
            // "1280x720p" converts 4 and is refused, and "1280" only 1. The locals are copied to
            // the fields after the check, so a bad value leaves the default size alone.
            if (std::sscanf(v.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X') || w < 320 || h < 240 ||
                w > 16384 || h > 16384) {
                error = "--window needs WIDTHxHEIGHT in pixels (at least 320x240), not '" + v + "'";
                return false;
            }
            width = w;
            height = h;
        } else if (a == "--safe-area") {
            if (!value(v)) return false;
            int e[4] = {};
            char rest = 0;
            // Exactly four conversions mean four numbers and nothing after them; the smallest of
            // the four being 0 or more rules out a negative edge.
            if (std::sscanf(v.c_str(), "%d,%d,%d,%d%c", &e[0], &e[1], &e[2], &e[3], &rest) != 4 ||
                std::min({e[0], e[1], e[2], e[3]}) < 0) {
                error = "--safe-area needs four pixel counts LEFT,TOP,RIGHT,BOTTOM, not '" + v + "'";
                return false;
            }
            std::copy(e, e + 4, safeArea);
        } else if (a == "--fps" || a == "--quality-ceiling") {
            if (!value(v)) return false;
            char* end = nullptr;
            // strtol sets errno when a number is too large but never clears it, so an old error
            // would otherwise refuse a good value.
            errno = 0;
            long n = std::strtol(v.c_str(), &end, 10);
            bool fpsOption = a == "--fps";
            // *end catches trailing text such as "60fps". An empty value leaves *end at the
            // terminator, so it is tested by itself.
            if (v.empty() || *end || errno || n < 0 || n > (fpsOption ? 1000 : 5)) {
                error = a + (fpsOption ? " needs frames a second 0..1000" : " needs a level 0..5") + ", not '" + v + "'";
                return false;
            }
            (fpsOption ? fps : qualityCeiling) = static_cast<int>(n);
        } else if (a == "--render-scale") {
            if (!value(v)) return false;
            int lo = 0, hi = 0;
            char dash = 0, rest = 0;
            // "70" gives 1 item and becomes the fixed range 70 to 70; "50-100" gives 3. "50-" and
            // "70%" give 2 and "50-100%" gives 4, so all of these are refused.
            int got = std::sscanf(v.c_str(), "%d%c%d%c", &lo, &dash, &hi, &rest);
            if (got == 1) hi = lo;
            // With lo at least 25, hi at most 100 and lo not above hi, both ends are known to lie
            // within 25..100.
            if (!((got == 1) || (got == 3 && dash == '-')) || lo < 25 || hi > 100 || lo > hi) {
                error = "--render-scale needs a percentage 25..100 or a range such as 50-100, not '" + v + "'";
                return false;
            }
            renderScaleMin = lo;
            renderScaleMax = hi;
        }
        else if (a == "--data-dir") { if (!value(dataDir)) return false; if (dataDir.empty()) { error = "--data-dir needs a directory"; return false; } }
        else if (a == "--script") { if (!value(script)) return false; }
        else if (a == "--remote-config") { if (!value(remoteConfig)) return false; }
        else if (a == "--ads") { if (!value(ads)) return false; }
        else if (a == "--autopilot") autopilot = true;
        else if (a == "--content") { if (!value(contentDir)) return false; }
        else if (a == "--freeplay") {
            // Together with the test under --mission this refuses the pair in either order;
            // mission is -1 until one of the two options sets it.
            if (mission > 0) { error = "--freeplay and --mission exclude each other"; return false; }
            mission = 0;
        } else if (a == "--mission") {
            if (!value(v)) return false;
            if (mission == 0) { error = "--freeplay and --mission exclude each other"; return false; }
            char* end = nullptr;
            errno = 0;
            long n = std::strtol(v.c_str(), &end, 10);
            if (v.empty() || *end || errno || n < 1 || n > 9999) { error = "--mission needs a mission number, not '" + v + "'"; return false; }
            mission = static_cast<int>(n);
        } else if (a == "--seed") {
            if (!value(v)) return false;
            char* end = nullptr;
            errno = 0;
            unsigned long n = std::strtoul(v.c_str(), &end, 10);
            // strtoul accepts "-1" and wraps it round to a huge number, so a leading minus is
            // refused by hand. The upper limit is needed where unsigned long is wider than 32
            // bits.
            if (v.empty() || v[0] == '-' || *end || errno || n > 0xffffffffUL) { error = "--seed needs a whole number 0..4294967295, not '" + v + "'"; return false; }
            // The seed is kept as text because an empty string stands for no seed, which leaves
            // "0" usable as a real one.
            seed = v;
        } else if (a == "--sweeper") {
            // Only an empty name is refused here; the host hands the name on to
            // DriveLaunch::Request together with the mission.
            if (!value(sweeper)) return false;
            if (sweeper.empty()) { error = "--sweeper needs a sweeper name"; return false; }
        }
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
            // 0 is allowed and runs no frame, though the host still runs the script up to its
            // first pause. Negative counts are refused since -1 in the field means no limit.
            if (v.empty() || *end || errno || n < 0) { error = "--frames needs a whole number >= 0, not '" + v + "'"; return false; }
            frames = n;
        } else if (a == "--dt") {
            if (!value(v)) return false;
            char* end = nullptr;
            double d = std::strtod(v.c_str(), &end);
            // The isfinite test is needed for "nan", which would slip through both range
            // comparisons because each of them is false for it.
            if (v.empty() || *end || !std::isfinite(d) || d <= 0 || d > 1) { error = "--dt needs seconds in (0, 1], not '" + v + "'"; return false; }
            dt = d;
        } else {
            error = "unknown option '" + a + "'";
            return false;
        }
    }
    // Checked after the loop so that --sweeper may stand before or after --mission or --freeplay;
    // mission is still negative only when neither was given.
    if (!sweeper.empty() && mission < 0) { error = "--sweeper goes with --mission N or --freeplay"; return false; }
    return true;
}
