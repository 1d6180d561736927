// Run state of the driven sweeper: take-over of the stored levels, the capacity checks and the
// consumption per tick.
#include <gtest/gtest.h>

#include "data/InGameSweeper.h"

namespace {

// Capacities with the default remote factors: fuel 100, cargo 20, water 40 (base + unit x level).
SweeperData Record(int fuel, int water, int trash) {
    SweeperData d;
    d.FuelCapacity = 80;  d.FuelUpgradeUnit = 20;  d.FuelUpgradeLevel = 1;
    d.CargoCapacity = 10; d.CargoUpgradeUnit = 5;  d.CargoUpgradeLevel = 2;
    // The water upgrade fields keep their defaults, so the water capacity stays at the base of 40.
    d.WaterCapacity = 40;
    d.ActualFuelLevel = fuel;
    d.ActualWaterLevel = water;
    d.ActualTrashLevel = trash;
    d.fuelConsume = 3;
    d.waterConsume = 2;
    d.cleanConsumeMultiplier = 1.5f;
    return d;
}

TEST(InGameSweeper, TakesOverStoredLevelsClampingOnlyTheCargo) {
    InGameSweeper s(Record(150, 55, 27));
    EXPECT_EQ(s.SweeperFuel, 150);            // above the capacity of 100: kept
    EXPECT_EQ(s.SweeperWater, 55);            // above 40: kept
    // Despite its name, SweeperCargoCapacity holds the current load. The limit comes from the
    // record, here 10 + 5 x 2 = 20.
    EXPECT_EQ(s.SweeperCargoCapacity, 20);    // above 20: the capacity
    // The levels are shares of the capacity, 150 / 100 here. Fuel and water are not capped at 1,
    // so a caller must expect larger values.
    EXPECT_FLOAT_EQ(s.ActualFuelLevel(), 1.5f);
    EXPECT_FLOAT_EQ(s.ActualWaterLevel(), 55.0f / 40.0f);
    EXPECT_FLOAT_EQ(s.ActualCargoLevel(), 1.0f);

    InGameSweeper t(Record(10, 5, 7));
    EXPECT_EQ(t.SweeperCargoCapacity, 7);
    // The record handed in is kept unchanged beside the run values.
    EXPECT_EQ(t.curSweeperData(), Record(10, 5, 7));
}

TEST(InGameSweeper, CargoGrowsPastTheCapacityAndNeverReadsAboveFull) {
    InGameSweeper s(Record(100, 40, 18));
    EXPECT_FALSE(s.IsCargoFull());
    // Adding is not refused when the load passes the limit: 18 + 5 gives 23 of 20. The share shown
    // is capped at 1.
    EXPECT_TRUE(s.AddGarbageToCargo(5));
    EXPECT_EQ(s.SweeperCargoCapacity, 23);
    EXPECT_TRUE(s.IsCargoFull());
    EXPECT_FLOAT_EQ(s.ActualCargoLevel(), 1.0f);
    EXPECT_TRUE(s.IsEmptyCargoAllowed());
    s.SweeperCargoCapacity = -1;  // an emptying that removed whole steps
    EXPECT_FALSE(s.IsEmptyCargoAllowed());
}

TEST(InGameSweeper, FuelAndWaterChecks) {
    struct Case { int fuel; int water; bool fuelOut; bool refuel; bool waterEmpty; bool rewater; };
    // The two refills have different thresholds. Fuel is allowed below half the capacity, so 49 of
    // 100 qualifies and 50 does not. Water is allowed as soon as the tank is not full, so 39 of 40
    // is enough.
    const Case cases[] = {
        {50, 40, false, false, false, false},  // exactly half is not below half; a full tank
        {49, 39, false, true, false, true},
        {0, 0, true, true, true, true},
        {-3, -1, true, true, true, true},
    };
    for (const Case& c : cases) {
        InGameSweeper s(Record(c.fuel, c.water, 0));
        EXPECT_EQ(s.IsFuelOut(), c.fuelOut) << c.fuel;
        EXPECT_EQ(s.IsRefillFuelAllowed(), c.refuel) << c.fuel;
        EXPECT_EQ(s.IsWaterTankEmpty(), c.waterEmpty) << c.water;
        EXPECT_EQ(s.IsRefillWaterAllowed(), c.rewater) << c.water;
    }
}

TEST(InGameSweeper, WithoutAWaterTankTheTankIsNeverEmpty) {
    SweeperData d = Record(100, 0, 0);
    d.WaterCapacity = 0;
    d.WaterUpgradeUnit = 50;
    d.WaterUpgradeLevel = 0;
    // The capacity is 0 + 50 x 0 = 0. The refill check still compares the level with it, so only
    // the negative level allows a refill.
    for (int water : {0, -5, 3}) {
        d.ActualWaterLevel = water;
        InGameSweeper s(d);
        EXPECT_FALSE(s.IsWaterTankEmpty()) << water;
        EXPECT_EQ(s.IsRefillWaterAllowed(), water < 0) << water;
    }
}

TEST(InGameSweeper, ConsumptionRefillAndWriteBack) {
    InGameSweeper s(Record(30, 12, 4));
    // The multiplier applies only when the argument is true.
    EXPECT_EQ(s.getFuelConsume(true), 4);   // 3 x 1.5 = 4.5, truncated
    EXPECT_EQ(s.getFuelConsume(false), 3);
    EXPECT_EQ(s.WaterConsume(), 2);

    s.RefillFuel();
    EXPECT_EQ(s.SweeperFuel, 100);
    // The run values may be changed directly. They reach the record together in
    // UpdateActualTankLevels, with the cargo at 4 + 2 = 6.
    s.SweeperWater = 9;
    s.AddGarbageToCargo(2);
    EXPECT_EQ(s.curSweeperData().ActualFuelLevel, 30) << "the copy changes only on UpdateActualTankLevels";
    s.UpdateActualTankLevels();
    SweeperData d = s.curSweeperData();
    EXPECT_EQ(d.ActualFuelLevel, 100);
    EXPECT_EQ(d.ActualWaterLevel, 9);
    EXPECT_EQ(d.ActualTrashLevel, 6);
}

}  // namespace
