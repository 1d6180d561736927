// Registry of named automation queries.
#include "platform/engine/Automation.h"

#include <map>

namespace {
// The transparent comparator lets Read look up a string_view without building a string.
std::map<std::string, std::function<std::string()>, std::less<>>& Queries() {
    static std::map<std::string, std::function<std::string()>, std::less<>> q;
    return q;
}
}  // namespace

void AutomationQueries::Register(const std::string& name, std::function<std::string()> read) {
    Queries()[name] = std::move(read);
}

bool AutomationQueries::Read(std::string_view name, std::string& out) {
    auto it = Queries().find(name);
    // An empty function counts as not offered, and out is left as it was on failure.
    if (it == Queries().end() || !it->second) return false;
    out = it->second();
    return true;
}
