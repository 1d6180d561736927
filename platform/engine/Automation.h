// Named queries that subsystems offer to the automation runner ("state", "laststate", ...).
#pragma once

#include <functional>
#include <string>
#include <string_view>

class AutomationQueries {
public:
    /// Offers a query by name; a later registration under the same name replaces the earlier one.
    static void Register(const std::string& name, std::function<std::string()> read);
    /// Reads a query; false when nobody offers it.
    static bool Read(std::string_view name, std::string& out);
};
