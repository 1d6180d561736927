// The game's remote tuning values: capacity factors, the refill window's length, the coins of a
// rewarded video and the minimum time between full-screen ads. One instance lives from the
// first scene to the end of the run; every creation and every return to the foreground starts a
// fetch of the current values.
#pragma once

#include <string_view>

#include "platform/engine/Component.h"
#include "platform/remoteconfig/RemoteConfig.h"

class Database : public Component {
    COMPONENT_CLASS(Database);

    /// The living instance, or null.
    static Database* Instance();

    /// The activated remote value of a key, else its default. Read it with AsLong() or
    /// AsDouble() as the key calls for. The defaults are in force even before any instance
    /// has been created.
    static RemoteConfigValue GetValue(std::string_view key);
    /// The value read as an integer percentage: 100 gives 1.0, 150 gives 1.5.
    static float GetPercentage(std::string_view key);

    /// Registers the defaults of every key the game reads.
    void SetDefaults();
    /// Starts a fetch-and-activate and returns at once; the outcome is logged when it arrives.
    void Fetch();

    void Awake() override;
    void OnApplicationPause(bool paused) override;

private:
    static void RegisterDefaults();
};
