/*
 * Tracks the fuel, water and cargo load of one drive against the limits of a private sweeper
 * record. The constructor copies the record and takes its stored levels into three working
 * amounts, which the queries compare with capacities the record computes afresh at each call.
 * Changes made during the drive stay in the working amounts until UpdateActualTankLevels copies
 * them into the record, so call that before reading levels from curSweeperData().
 */
#include "data/InGameSweeper.h"

#include <algorithm>

#include "core/Rounding.h"

void InGameSweeper::Bind(ClassBinder<InGameSweeper>& b) {
    b.Property("curSweeperData", &InGameSweeper::curSweeperData);
    b.Field("SweeperFuel", &InGameSweeper::SweeperFuel);
    b.Field("SweeperCargoCapacity", &InGameSweeper::SweeperCargoCapacity);
    b.Field("SweeperWater", &InGameSweeper::SweeperWater);
    b.Property("IsCargoFull", &InGameSweeper::IsCargoFull);
    b.Property("IsWaterTankEmpty", &InGameSweeper::IsWaterTankEmpty);
    b.Property("IsFuelOut", &InGameSweeper::IsFuelOut);
    b.Property("IsEmptyCargoAllowed", &InGameSweeper::IsEmptyCargoAllowed);
    b.Property("IsRefillWaterAllowed", &InGameSweeper::IsRefillWaterAllowed);
    b.Property("IsRefillFuelAllowed", &InGameSweeper::IsRefillFuelAllowed);
    b.Property("ActualFuelLevel", &InGameSweeper::ActualFuelLevel);
    b.Property("ActualCargoLevel", &InGameSweeper::ActualCargoLevel);
    b.Property("ActualWaterLevel", &InGameSweeper::ActualWaterLevel);
    b.Property("WaterConsume", &InGameSweeper::WaterConsume);
}

InGameSweeper::InGameSweeper(const SweeperData& curData) : curSweeperData_(curData) {
    SweeperFuel = curData.ActualFuelLevel;
    SweeperCargoCapacity = curData.ActualTrashLevel;
    SweeperWater = curData.ActualWaterLevel;
    int32_t capacity = curSweeperData_.SweeperCargoCapacity();
    // The stored load can exceed the hold, because the capacity also depends on a remote
    // percentage that may have dropped since. With a load of 120 and a capacity of 100 the drive
    // starts at 100, which already counts as full. Fuel and water are taken over unclamped.
    if (SweeperCargoCapacity >= capacity) SweeperCargoCapacity = capacity;
}

bool InGameSweeper::IsCargoFull() const { return SweeperCargoCapacity >= curSweeperData_.SweeperCargoCapacity(); }

bool InGameSweeper::IsWaterTankEmpty() const {
    return curSweeperData_.SweeperWaterCapacity() > 0 && SweeperWater <= 0;
}

bool InGameSweeper::IsFuelOut() const { return SweeperFuel <= 0; }

bool InGameSweeper::IsEmptyCargoAllowed() const { return SweeperCargoCapacity > 0; }

bool InGameSweeper::IsRefillWaterAllowed() const { return SweeperWater < curSweeperData_.SweeperWaterCapacity(); }

// The comparison is strict: 49 units of 100 allow a refill, 50 do not.
bool InGameSweeper::IsRefillFuelAllowed() const { return ActualFuelLevel() < 0.5f; }

float InGameSweeper::ActualFuelLevel() const {
    return static_cast<float>(SweeperFuel) / static_cast<float>(curSweeperData_.SweeperFuelCapacity());
}

float InGameSweeper::ActualCargoLevel() const {
    // Both operands become floats first, since integer division would give 0 for every partly
    // filled hold.
    float level = static_cast<float>(SweeperCargoCapacity) / static_cast<float>(curSweeperData_.SweeperCargoCapacity());
    return std::min(level, 1.0f);
}

float InGameSweeper::ActualWaterLevel() const {
    return static_cast<float>(SweeperWater) / static_cast<float>(curSweeperData_.SweeperWaterCapacity());
}

bool InGameSweeper::AddGarbageToCargo(int garbageCargoCapacity) {
    // The load may overshoot: 95 plus 10 in a hold of 100 stays 105, and only ActualCargoLevel
    // hides the excess.
    SweeperCargoCapacity += garbageCargoCapacity;
    return IsCargoFull();
}

void InGameSweeper::RefillFuel() { SweeperFuel = curSweeperData_.SweeperFuelCapacity(); }

void InGameSweeper::UpdateActualTankLevels() {
    curSweeperData_.ActualFuelLevel = SweeperFuel;
    curSweeperData_.ActualWaterLevel = SweeperWater;
    curSweeperData_.ActualTrashLevel = SweeperCargoCapacity;
}

int InGameSweeper::getFuelConsume(bool isCleaning) const {
    float factor = isCleaning ? curSweeperData_.cleanConsumeMultiplier : 1.0f;
    // The fraction is dropped after multiplying: a fuelConsume of 3 with a multiplier of 1.5 gives
    // 4.5, so 4 units.
    return TruncToInt(static_cast<float>(curSweeperData_.fuelConsume) * factor);
}
