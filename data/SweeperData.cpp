/*
 * Exposes the sweeper record's fields by name and derives its three effective capacities. Each
 * capacity combines a base value, the upgrades bought and a remote percentage, all through
 * ScaledCapacity. Nothing is stored, so a new upgrade level or remote value takes effect at the
 * next call.
 */
#include "data/SweeperData.h"

#include "core/Rounding.h"
#include "data/RemoteValues.h"

void SweeperData::Bind(ClassBinder<SweeperData>& b) {
    b.Field("ID", &SweeperData::ID);
    b.Field("Price", &SweeperData::Price);
    b.Field("FuelCapacity", &SweeperData::FuelCapacity);
    b.Field("CargoCapacity", &SweeperData::CargoCapacity);
    b.Field("WaterCapacity", &SweeperData::WaterCapacity);
    b.Field("IsLocked", &SweeperData::IsLocked);
    b.Field("SweeperLevel", &SweeperData::SweeperLevel);
    b.Field("CleaninSpeed", &SweeperData::CleaninSpeed);
    b.Field("FuelRefillPrice", &SweeperData::FuelRefillPrice);
    b.Field("ActualFuelLevel", &SweeperData::ActualFuelLevel);
    b.Field("ActualWaterLevel", &SweeperData::ActualWaterLevel);
    b.Field("ActualTrashLevel", &SweeperData::ActualTrashLevel);
    b.Field("fuelConsume", &SweeperData::fuelConsume);
    b.Field("waterConsume", &SweeperData::waterConsume);
    b.Field("cleanConsumeMultiplier", &SweeperData::cleanConsumeMultiplier);
    b.Field("CargoUpgradePrice", &SweeperData::CargoUpgradePrice);
    b.Field("CargoUpgradeUnit", &SweeperData::CargoUpgradeUnit);
    b.Field("CargoUpgradeLevel", &SweeperData::CargoUpgradeLevel);
    b.Field("FuelUpgradePrice", &SweeperData::FuelUpgradePrice);
    b.Field("FuelUpgradeUnit", &SweeperData::FuelUpgradeUnit);
    b.Field("FuelUpgradeLevel", &SweeperData::FuelUpgradeLevel);
    b.Field("WaterUpgradePrice", &SweeperData::WaterUpgradePrice);
    b.Field("WaterUpgradeUnit", &SweeperData::WaterUpgradeUnit);
    b.Field("WaterUpgradeLevel", &SweeperData::WaterUpgradeLevel);
    // The effective capacities are bound through their methods, because the record holds only the
    // base, unit and level they come from.
    b.Property("SweeperFuelCapacity", &SweeperData::SweeperFuelCapacity);
    b.Property("SweeperCargoCapacity", &SweeperData::SweeperCargoCapacity);
    b.Property("SweeperWaterCapacity", &SweeperData::SweeperWaterCapacity);
}

// Adds unit times level to the base, then scales and rounds the total. A base of 40 with a unit of
// 10 at level 2 gives 60, and a percentage factor of 1.5 makes that 90. The factor therefore
// applies to the upgrades as well as the base.
int32_t SweeperData::ScaledCapacity(int32_t base, int32_t unit, int32_t level, float percentage) {
    // 32-bit arithmetic that wraps instead of overflowing.
    uint32_t sum = static_cast<uint32_t>(base) + static_cast<uint32_t>(unit) * static_cast<uint32_t>(level);
    // The sum goes back to signed before the float conversion, so a negative total stays negative
    // instead of turning into a huge positive number. Floats hold whole numbers exactly only up to
    // 16777216.
    float scaled = static_cast<float>(static_cast<int32_t>(sum)) * percentage;
    return RoundToEven(scaled);
}

int32_t SweeperData::SweeperFuelCapacity() const {
    return ScaledCapacity(FuelCapacity, FuelUpgradeUnit, FuelUpgradeLevel,
                          RemoteValues::Percentage("sweeper_fueltank_multiply"));
}

int32_t SweeperData::SweeperCargoCapacity() const {
    return ScaledCapacity(CargoCapacity, CargoUpgradeUnit, CargoUpgradeLevel,
                          RemoteValues::Percentage("sweeper_trash_multiply"));
}

// A zero base with no upgrade gain gives 0 whatever the percentage, and InGameSweeper reads a
// capacity of 0 as having no water tank.
int32_t SweeperData::SweeperWaterCapacity() const {
    return ScaledCapacity(WaterCapacity, WaterUpgradeUnit, WaterUpgradeLevel,
                          RemoteValues::Percentage("sweeper_water_multiply"));
}
