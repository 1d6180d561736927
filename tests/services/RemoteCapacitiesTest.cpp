// Remote capacity factors: every sweeper capacity follows the activated value at once, also for
// the run state of a drive under way.
#include <gtest/gtest.h>

#include <fstream>

#include "data/SweeperData.h"
#include "data/InGameSweeper.h"
#include "platform/remoteconfig/RemoteConfig.h"
#include "services/Database.h"
#include "support/EngineFixture.h"

namespace {

class RemoteCapacities : public EngineFixture {
protected:
    void Activate(const std::string& json) {
        std::ofstream(dataDir() + "/remote_config.json") << json;
        RemoteConfig::Get().FetchAndActivate(nullptr);
        Step();
    }
    static SweeperData Sweeper(int32_t cargo, int32_t cargoUnit, int32_t cargoLevel) {
        SweeperData d;
        d.FuelCapacity = 200;
        d.FuelUpgradeUnit = 25;
        d.FuelUpgradeLevel = 2;
        d.WaterCapacity = 80;
        d.CargoCapacity = cargo;
        d.CargoUpgradeUnit = cargoUnit;
        d.CargoUpgradeLevel = cargoLevel;
        return d;
    }
};

TEST_F(RemoteCapacities, FactorAppliesToBasePlusUpgradesAndRoundsHalvesToEven) {
    struct Case { const char* trash; int32_t cargo, unit, level; int32_t expected; };
    const Case cases[] = {
        {"100", 100, 10, 1, 110},  // the default: exactly base + unit x level
        {"150", 100, 10, 1, 165},
        {"150", 5, 0, 0, 8},       // 7.5 -> 8
        {"150", 3, 0, 0, 4},       // 4.5 -> 4
        {"150", 7, 0, 0, 10},      // 10.5 -> 10
        {"50", 101, 0, 0, 50},     // 50.5 -> 50
        {"\"no\"", 100, 10, 1, 110},  // not a number: the default 100
    };
    for (const Case& c : cases) {
        Activate(std::string("{\"sweeper_trash_multiply\": ") + c.trash + "}");
        SweeperData d = Sweeper(c.cargo, c.unit, c.level);
        EXPECT_EQ(d.SweeperCargoCapacity(), c.expected) << c.trash << " on " << c.cargo;
        EXPECT_EQ(d.SweeperFuelCapacity(), 250) << "other capacities keep their own factor";
    }
}

TEST_F(RemoteCapacities, NewValuesReachARunUnderWayAtOnce) {
    SweeperData d = Sweeper(100, 0, 0);
    d.ActualTrashLevel = 80;
    d.ActualFuelLevel = 150;
    d.ActualWaterLevel = 80;
    InGameSweeper run(d);
    Database::GetValue("rewarded_amount");  // defaults in force, nothing fetched yet
    EXPECT_FALSE(run.IsCargoFull());
    EXPECT_FLOAT_EQ(run.ActualCargoLevel(), 0.8f);
    EXPECT_FALSE(run.IsRefillFuelAllowed());  // 150 of 250

    Activate("{\"sweeper_trash_multiply\": 50, \"sweeper_fueltank_multiply\": 200, \"sweeper_water_multiply\": 200}");
    EXPECT_TRUE(run.IsCargoFull());            // 80 of 50
    EXPECT_FLOAT_EQ(run.ActualCargoLevel(), 1.0f);
    EXPECT_TRUE(run.IsRefillFuelAllowed());    // 150 of 500
    EXPECT_FLOAT_EQ(run.ActualWaterLevel(), 0.5f);

    Activate("{}");  // the server dropped the keys: back to the defaults
    EXPECT_FALSE(run.IsCargoFull());
    EXPECT_EQ(run.curSweeperData().SweeperWaterCapacity(), 80);
}

}  // namespace
