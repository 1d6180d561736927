// The game's own catalogue: loads cleanly and keeps the design rules the garage, the mission list
// and the balance rely on.
#include "support/EngineFixture.h"

#include "data/GameData.h"

namespace {

using ShippedCatalogue = EngineFixture;

// Creates GameData through the fixture, then walks its sweeper, mission and garbage tables in
// turn. The order of entries is part of the contract, since many checks compare an entry with its
// index or its predecessor.
TEST_F(ShippedCatalogue, SweepersMissionsAndGarbageFollowTheDesign) {
    GameObject* go = Make("GameData");
    GameData* data = go->AddComponent<GameData>();
    // A failed load ends the test here with the failure text, because everything below indexes
    // straight into the tables.
    ASSERT_TRUE(data->catalogueLoaded()) << Application::failure();

    // Used only to label failures, so the order has to follow the ids 0 to 5.
    const char* names[] = {"Sweeper_Mini", "Sweeper_Compact", "Sweeper_City", "Sweeper_Vacuum", "Sweeper_Heavy", "Sweeper_Titan"};
    int withoutWater = 0;
    for (int id = 0; id < 6; ++id) {
        SweeperData s = data->GameSweeperSettings[id];
        SCOPED_TRACE(names[id]);
        EXPECT_EQ(s.ID, id);
        EXPECT_EQ(s.SweeperLevel, id + 1);
        EXPECT_EQ(s.IsLocked, id != 0);
        EXPECT_GT(s.SweeperFuelCapacity(), 0);
        EXPECT_GT(s.SweeperCargoCapacity(), 0);
        EXPECT_GT(s.fuelConsume, 0);
        EXPECT_GT(s.FuelRefillPrice, 0);
        EXPECT_EQ(s.ActualFuelLevel, s.SweeperFuelCapacity());
        // One rule covers all three upgrades: a unit of 20 with a price of 0 is no upgrade, so its
        // level has to be 0.
        for (auto [unit, level, price] : {std::tuple{s.CargoUpgradeUnit, s.CargoUpgradeLevel, s.CargoUpgradePrice},
                                          std::tuple{s.FuelUpgradeUnit, s.FuelUpgradeLevel, s.FuelUpgradePrice},
                                          std::tuple{s.WaterUpgradeUnit, s.WaterUpgradeLevel, s.WaterUpgradePrice}})
            EXPECT_EQ(level, unit > 0 && price > 0 ? 1 : 0) << "start level 1 where the upgrade exists, else 0";
        if (s.WaterCapacity == 0) {
            ++withoutWater;
            EXPECT_EQ(s.WaterUpgradeLevel, 0);
            EXPECT_EQ(s.waterConsume, 0);
        } else {
            EXPECT_EQ(s.ActualWaterLevel, s.SweeperWaterCapacity());
            EXPECT_GT(s.waterConsume, 0);
        }
        // Brushing costs more fuel than driving.
        EXPECT_GT(InGameSweeper(s).getFuelConsume(true), InGameSweeper(s).getFuelConsume(false));
        if (id == 0) {
            EXPECT_EQ(s.Price, 0);
        } else {
            // Each sweeper is compared with the one before it, so a value that merely equals its
            // predecessor already fails.
            SweeperData before = data->GameSweeperSettings[id - 1];
            EXPECT_GT(s.Price, before.Price);
            EXPECT_GT(s.SweeperCargoCapacity(), before.SweeperCargoCapacity());
            EXPECT_GT(s.SweeperFuelCapacity(), before.SweeperFuelCapacity());
            EXPECT_GT(s.FuelRefillPrice, before.FuelRefillPrice);
        }
    }
    // Exactly one of the six has no water tank; the test leaves open which one.
    EXPECT_EQ(withoutWater, 1);

    const MissionData& m = data->GameMissionData;
    ASSERT_EQ(m.MissionCount(), 12);
    EXPECT_EQ(m[0].MinSweeperLevel, 1) << "the first mission is playable with the free sweeper";
    for (int i = 0; i < m.MissionCount(); ++i) {
        SCOPED_TRACE(m[i].MissionObjName);
        // If two missions shared a name, a lookup could not return both indexes, so at least one
        // of the two would fail.
        EXPECT_EQ(m.MissionIndexByName(m[i].MissionObjName), i) << "identifiers are unique";
        EXPECT_GE(m[i].MissionIconNr, -1);
        EXPECT_LE(m[i].MissionIconNr, 2);
        EXPECT_FALSE(m[i].StartPosition.empty());
        EXPECT_FALSE(m[i].RefillWaterPoint.empty());
        EXPECT_FALSE(m[i].EmptyTrashPoint.empty());
        if (i > 0) {
            // Neighbouring missions may share a level, as twelve missions spread over levels 1 to
            // 6, but the coin reward has to rise every time.
            EXPECT_GE(m[i].MinSweeperLevel, m[i - 1].MinSweeperLevel);
            EXPECT_GT(m[i].AccomplishCoin, m[i - 1].AccomplishCoin);
        }
    }
    EXPECT_EQ(m[11].MinSweeperLevel, 6);

    for (GARBAGE_TYPE t : {GARBAGE_TYPE::SMALL, GARBAGE_TYPE::MEDIUM, GARBAGE_TYPE::LARGE, GARBAGE_TYPE::HEAVY}) {
        ASSERT_TRUE(data->GameGarbageData.Contains(t));
        EXPECT_GT(data->GameGarbageData[t].CargoSpace, 0);
        EXPECT_GT(data->GameGarbageData[t].RewardCoin, 0);
    }
    // Level 1 belongs to sweeper 0, the only one unlocked from the start, so there is garbage for
    // it to collect.
    EXPECT_EQ(data->GameGarbageData[GARBAGE_TYPE::SMALL].minSweeperLevel, 1);
}

}  // namespace
