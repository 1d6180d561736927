// Settings of the desktop ad service, from the "--ads" option: either inline
// ("load=0.5,fail=0,video=5") or the path of a file with the same entries, one or more a line,
// where '#' starts a comment.
#pragma once

#include <string>
#include <string_view>

struct DesktopAdSettings {
    float initTime = 0.0f;     // init:   seconds until the service reports it is ready
    float loadTime = 1.0f;     // load:   seconds an ad takes to load
    float failRate = 0.0f;     // fail:   share of loads that fail, 0..1 (0.5: every second one)
    float videoLength = 5.0f;  // video:  seconds a rewarded video plays before it pays
    float viewTime = 2.0f;     // view:   simulated viewer: seconds before closing an interstitial
                               //         or a finished video
    float skipAfter = -1.0f;   // skip:   simulated viewer: closes a rewarded video after this many
                               //         seconds (before its end: unpaid); negative: never
    double reward = 10.0;      // reward: amount a rewarded video reports
    std::string error = "No fill";  // error: message of a failed load

    /// Reads entries over the defaults. On a bad entry returns false with `error` naming it;
    /// the good entries are still applied.
    static bool Parse(std::string_view text, DesktopAdSettings& settings, std::string& problem);
    /// The settings of this run: the "ads" option (inline or a file), else the defaults.
    /// Problems are logged, naming the option or the file.
    static DesktopAdSettings FromOptions();
};
