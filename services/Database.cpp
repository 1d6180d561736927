// Remote tuning values with their defaults, fetched at start and on every return to the foreground.
#include "services/Database.h"

#include <cstdint>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

REGISTER_COMPONENT(Database);

void Database::Bind(ClassBinder<Database>& b) {
    b.Inherit<Component>();
    b.Message("SetDefaults", &Database::SetDefaults);
    b.Message("Fetch", &Database::Fetch);
}

namespace {

Ref<Database> gInstance;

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

Database* Database::Instance() { return gInstance.Get(); }

void Database::RegisterDefaults() {
    RemoteConfig& rc = RemoteConfig::Get();
    for (const DefaultValue& d : kDefaults) rc.SetDefault(d.key, d.value);
}

RemoteConfigValue Database::GetValue(std::string_view key) {
    RemoteConfig& rc = RemoteConfig::Get();
    // Lookups made before the first instance registered its defaults (the profile is created in
    // the same scene) still see the defaults rather than zero.
    if (!rc.HasDefault(kDefaults[0].key)) RegisterDefaults();
    return rc.GetValue(key);
}

float Database::GetPercentage(std::string_view key) {
    return static_cast<float>(GetValue(key).AsLong()) * 0.01f;
}

void Database::SetDefaults() { RegisterDefaults(); }

void Database::Awake() {
    if (!gInstance) {
        gInstance = this;
        DontDestroyOnLoad(gameObject());
        SetDefaults();
    } else {
        Destroy(gameObject());  // a later scene's copy; the first instance stays the only one
    }
    Fetch();
}

void Database::OnApplicationPause(bool paused) {
    if (!paused) Fetch();
}

void Database::Fetch() {
    Log::Info("Fetching remote config data...");
    RemoteConfig::Get().FetchAndActivate([](const RemoteConfigFetchResult& result) {
        if (!result.ok) return;  // the service has said why; the values in force stay
        Log::Info(std::string("Remote config fetch completed: ") + (result.activated ? "True" : "False"));
        for (const auto& [key, text] : RemoteConfig::Get().AllValues()) Log::Info(key + ": " + text);
    });
}
