// The game's analytics events: the ad funnel and each mission's start, first clean and finish.
#pragma once

#include <string_view>

class Analytics {
public:
    /// Reports an event without a parameter.
    static void Log(std::string_view eventName);
    /// Reports an event with one string parameter.
    static void Log(std::string_view eventName, std::string_view paramName, std::string_view value);
};
