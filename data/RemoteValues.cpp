// Remote tuning keys and their defaults.
#include "data/RemoteValues.h"

#include <cstdint>

namespace {

struct DefaultValue {
    const char* key;
    int64_t value;
};
// Registered in this order.
constexpr DefaultValue kDefaults[] = {
    {"interstitial_freq", 40},          // seconds between two full-screen ads
    {"sweeper_fueltank_multiply", 100}, // percent of every fuel tank's capacity
    {"sweeper_trash_multiply", 100},    // percent of every cargo hold's capacity
    {"sweeper_water_multiply", 100},    // percent of every water tank's capacity
    {"refill_panel_length", 100},       // percent of the refill window's duration
    {"rewarded_amount", 2500},          // coins of a rewarded video watched from the menu
};

}  // namespace

void RemoteValues::RegisterDefaults() {
    RemoteConfig& rc = RemoteConfig::Get();
    for (const DefaultValue& d : kDefaults) rc.SetDefault(d.key, d.value);
}

RemoteConfigValue RemoteValues::Get(std::string_view key) {
    RemoteConfig& rc = RemoteConfig::Get();
    // Lookups made before the first Database registered its defaults (the profile is created in
    // the same scene) still see the defaults rather than zero.
    if (!rc.HasDefault(kDefaults[0].key)) RegisterDefaults();
    return rc.GetValue(key);
}

float RemoteValues::Percentage(std::string_view key) {
    return static_cast<float>(Get(key).AsLong()) * 0.01f;
}
