// Remote tuning values with their defaults, fetched at start and on every return to the foreground.
#include "services/Database.h"

#include <string>

#include "data/RemoteValues.h"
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

}  // namespace

Database* Database::Instance() { return gInstance.Get(); }

void Database::RegisterDefaults() { RemoteValues::RegisterDefaults(); }

RemoteConfigValue Database::GetValue(std::string_view key) { return RemoteValues::Get(key); }

float Database::GetPercentage(std::string_view key) { return RemoteValues::Percentage(key); }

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
