// Fuel, water and cargo load of the sweeper being driven, with a private copy of its catalogue
// record for capacities and consumption. Capacities are evaluated on every use, never cached.
#pragma once

#include <cstdint>

#include "data/SweeperData.h"

class InGameSweeper {
    RECORD_CLASS(InGameSweeper);

    InGameSweeper() = default;
    /// Takes over the record's stored levels; a cargo load at or above the capacity becomes the capacity.
    explicit InGameSweeper(const SweeperData& curData);

    /// Fuel units in the tank; kept at 0 or above by the consumption code.
    int32_t SweeperFuel = 0;
    /// Garbage units in the cargo hold (the load, not the size of the hold); may pass the capacity.
    int32_t SweeperCargoCapacity = 0;
    /// Water units in the tank.
    int32_t SweeperWater = 0;

    /// A copy of the record the run state works with.
    SweeperData curSweeperData() const { return curSweeperData_; }

    bool IsCargoFull() const;           // load >= cargo capacity
    bool IsWaterTankEmpty() const;      // has a water tank and it is empty; never true without a tank
    bool IsFuelOut() const;             // fuel <= 0
    bool IsEmptyCargoAllowed() const;   // load > 0
    bool IsRefillWaterAllowed() const;  // water < water capacity
    bool IsRefillFuelAllowed() const;   // fuel / fuel capacity < 0.5
    float ActualFuelLevel() const;      // fuel / capacity, not clamped
    float ActualCargoLevel() const;     // load / capacity, at most 1
    float ActualWaterLevel() const;     // water / capacity, not clamped
    int32_t WaterConsume() const { return curSweeperData_.waterConsume; }

    /// Adds to the load (no clamping); true when the hold is now full.
    bool AddGarbageToCargo(int garbageCargoCapacity);
    /// Fills the tank to the fuel capacity.
    void RefillFuel();
    /// Writes the three amounts into the record copy.
    void UpdateActualTankLevels();
    /// Fuel units used by one fuel tick: fuelConsume, times cleanConsumeMultiplier while cleaning, truncated.
    int getFuelConsume(bool isCleaning) const;

private:
    SweeperData curSweeperData_;
};
