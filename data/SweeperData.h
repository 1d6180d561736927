// One sweeper of the catalogue: its design values and the player's progress with it. A value
// record: every read from the catalogue is a copy, and a change counts once the whole record is
// written back to its slot.
#pragma once

#include <cstdint>

#include "platform/engine/Reflection.h"

class SweeperData {
    RECORD_CLASS(SweeperData);

    /// Highest upgrade level a sweeper reaches: the level after the garage's last step.
    static constexpr int32_t kMaxUpgradeLevel = 4;

    int32_t ID = 0;                  // catalogue slot, 0 to 5
    int32_t Price = 0;               // coins to buy it in the garage
    int32_t FuelCapacity = 0;        // base size of the fuel tank
    int32_t CargoCapacity = 0;       // base size of the cargo hold
    int32_t WaterCapacity = 0;       // base size of the water tank; 0: no water tank
    bool IsLocked = false;           // true until bought
    int32_t SweeperLevel = 0;        // compared with the minimum level of missions and garbage kinds
    int32_t CleaninSpeed = 0;        // kept with the record, unused in play
    int32_t FuelRefillPrice = 0;     // coins for a fuel refill
    int32_t ActualFuelLevel = 0;     // fuel in the tank, carried from drive to drive
    int32_t ActualWaterLevel = 0;    // water in the tank
    int32_t ActualTrashLevel = 0;    // garbage in the cargo hold
    int32_t fuelConsume = 0;         // fuel units per fuel tick
    int32_t waterConsume = 0;        // water units per water tick while cleaning
    float cleanConsumeMultiplier = 0.0f;  // factor on fuelConsume while the brush runs
    int32_t CargoUpgradePrice = 0;
    int32_t CargoUpgradeUnit = 0;    // cargo capacity added per upgrade step
    int32_t CargoUpgradeLevel = 0;   // upgrade steps bought (1 to start with; 0: no such upgrade)
    int32_t FuelUpgradePrice = 0;
    int32_t FuelUpgradeUnit = 0;
    int32_t FuelUpgradeLevel = 0;
    int32_t WaterUpgradePrice = 0;
    int32_t WaterUpgradeUnit = 0;
    int32_t WaterUpgradeLevel = 0;

    // Capacities: base + unit x level, times the remote percentage of the key, rounded half to
    // even. Read afresh on every call, so a newly activated remote value applies at once.
    int32_t SweeperFuelCapacity() const;
    int32_t SweeperCargoCapacity() const;
    int32_t SweeperWaterCapacity() const;

    /// base + unit x level (32-bit, wrapping), times `percentage`, rounded half to even.
    static int32_t ScaledCapacity(int32_t base, int32_t unit, int32_t level, float percentage);

    bool operator==(const SweeperData&) const = default;
};
