// The remote tuning values the game reads, with their defaults. The catalogue's capacity factors
// sit below the services folder, so the lookup lives here; services/Database (which fetches the
// values) and the catalogue both read through it.
#pragma once

#include <string_view>

#include "platform/remoteconfig/RemoteConfig.h"

class RemoteValues {
public:
    /// The activated remote value of a key, else its default. The defaults are in force even
    /// before anything registered them.
    static RemoteConfigValue Get(std::string_view key);
    /// The value read as an integer percentage: 100 gives 1.0, 150 gives 1.5.
    static float Percentage(std::string_view key);
    /// Registers the defaults of every key the game reads.
    static void RegisterDefaults();
};
