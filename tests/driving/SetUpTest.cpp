// The drive's set-up: the sweeper at its start point, the mission's content and points, the run
// state, and the way back to the garage when the content or its points are missing.
#include <gtest/gtest.h>

#include <cstdio>

#include "driving/DrivingFixture.h"
#include "driving/SceneMission.h"
#include "frontend/GameNavigation.h"
#include "platform/engine/Engine.h"
#include "platform/gui/UISlider.h"
#include "vehicle/CarSmoothFollow.h"
#include "world/GarbageBehaviour.h"

namespace {

class SetUpTest : public DrivingFixture {};

TEST_F(SetUpTest, MissionOnePlacesTheMiniAtItsStartWithFullGaugesAndTheMissionsGarbage) {
    StartDrive(1, 0);
    InGameMain* c = controller();
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(c->IsSetUp());
    EXPECT_EQ(GameNavigation::CurrentState(), GAME_STATE::INGAME);

    // Only the selected sweeper drives, from Start_Depot, with the camera behind it.
    ASSERT_NE(c->ActualSweeper(), nullptr);
    EXPECT_EQ(c->ActualSweeper()->name(), "Sweeper_Mini");
    EXPECT_FALSE(GameObject::Find("/Sweeper_Compact")->activeSelf());
    GameObject* start = GameObject::Find("/City/Points/Start_Depot");
    ASSERT_NE(start, nullptr);
    EXPECT_LT(glm::length(c->ActualSweeper()->transform()->position() - start->transform()->position()), 0.5f);
    auto* follow = GameObject::FindWithTag("MainCamera")->GetComponent<CarSmoothFollow>();
    EXPECT_EQ(follow->target.Get(), c->ActualSweeper()->transform());

    // The drive's points get their roles; a point of another drive is switched off.
    EXPECT_EQ(c->actualMissionStartPoint->name(), "Start_Depot");
    EXPECT_EQ(c->actualWaterRefillPoint->tag(), "MissionWaterPoint");
    EXPECT_EQ(c->actualEmptyTrashPoint->tag(), "MissionTrashPoint");
    EXPECT_FALSE(GameObject::Find("/City/Points/Start_Harbour")->activeSelf());
    EXPECT_TRUE(c->actualWaterRefillPoint->activeSelf());

    // The content is the mission's prefab under its own name; the inactive item is no part of it.
    EXPECT_NE(GameObject::Find("/Mission_001"), nullptr);
    EXPECT_EQ(c->MissionGarbageList().size(), 3u);
    EXPECT_EQ(c->RemainingGarbageCount(), 3);
    EXPECT_EQ(c->actualMission().MissionIndex, 1);

    const SweeperData mini = profile()->GameSweeperSettings[0];
    ASSERT_NE(run(), nullptr);
    EXPECT_EQ(run()->SweeperFuel, mini.SweeperFuelCapacity());
    EXPECT_EQ(run()->SweeperWater, mini.SweeperWaterCapacity());
    EXPECT_EQ(run()->SweeperCargoCapacity, 0);
    EXPECT_FLOAT_EQ(c->SweeperFuelLevelSlider->value(), 1.0f);
    EXPECT_FLOAT_EQ(c->SweeperCargoLevelSlider->value(), 0.0f);
    EXPECT_TRUE(Logged("mission_01_start"));
}

TEST_F(SetUpTest, FreePlayTakesItsPointsFromTheManagerAndCountsHiddenPileItems) {
    StartDrive(0, 1);
    InGameMain* c = controller();
    ASSERT_TRUE(c && c->IsSetUp());
    EXPECT_EQ(c->ActualSweeper()->name(), "Sweeper_Compact");
    EXPECT_EQ(c->actualEmptyTrashPoint->name(), "Trash_Recycling");
    // Both piles' items, the hidden pile's included.
    EXPECT_EQ(c->MissionGarbageList().size(), 4u);
    // No timer in free play.
    EXPECT_FALSE(c->GameElapsedTimeLabel->activeSelf());
    EXPECT_TRUE(Logged("freeplay_start"));
}

TEST_F(SetUpTest, MissionPathHasAtLeastThreeDigits) {
    EXPECT_EQ(SceneMission::MissionPath(3), "Prefabs/Missions/Mission_003");
    EXPECT_EQ(SceneMission::MissionPath(12), "Prefabs/Missions/Mission_012");
    EXPECT_EQ(SceneMission::MissionPath(1234), "Prefabs/Missions/Mission_1234");
}

// A drive that cannot be built goes back to the garage with one error naming what is wrong.
TEST_F(SetUpTest, BrokenContentFallsBackToTheGarage) {
    struct Case {
        const char* name;
        const char* prefab;   // written as Mission_002 when set
        const char* water;    // mission 2's water point in the catalogue
        const char* message;  // part of the logged error
    };
    const Case cases[] = {
        {"missing prefab", nullptr, "Water_Park", "Prefabs/Missions/Mission_002"},
        {"broken prefab", "<Prefab><GameObject name=\"Mission_002\"><Nope/></GameObject></Prefab>", "Water_Park", "Nope"},
        {"point not in the city", "<Prefab><GameObject name=\"Mission_002\"/></Prefab>", "Water_Nowhere",
         "point(s) not in the scene: water"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TearDown();
        SetUp();
        // The generated mission 2 (if any) is hidden: the file is absent, broken or the test's own.
        WritePrefab("Prefabs/Missions/Mission_002", k.prefab ? k.prefab : "");
        if (!k.prefab) std::remove((dataDir() + "/generated/Prefabs/Missions/Mission_002.xml").c_str());
        StartDrive(2, 0, [&](GameData& gd) { gd.GameMissionData[1].RefillWaterPoint = k.water; });
        EXPECT_TRUE(Logged(k.message));
        EXPECT_TRUE(Logged("back to the garage"));
        EXPECT_EQ(GameNavigation::CurrentState(), GAME_STATE::GARAGE);
        // Nothing of the half-built drive stays, and the menu scene is on its way.
        EXPECT_EQ(GameObject::Find("/Mission_002"), nullptr);
        Step(2);
        EXPECT_EQ(Engine::Get().loadedSceneIndex(), 0);
    }
}

TEST_F(SetUpTest, TrafficStopsForEveryPanelAndPauseButNotForTheOpenRoad) {
    EXPECT_FALSE(InGameMain::ShouldStopTraffic());  // no driving scene
    StartDrive(1, 0);
    InGameMain* c = controller();
    EXPECT_FALSE(InGameMain::ShouldStopTraffic());
    // The refill window stops the traffic, although the game is not paused.
    run()->SweeperWater = 10;
    c->PlayerEnterTargetPoint("MissionWaterPoint");
    EXPECT_FALSE(c->IsGamePaused);
    EXPECT_TRUE(c->uiRefillCargosPanel->activeSelf());
    EXPECT_TRUE(InGameMain::ShouldStopTraffic());
    StepSeconds(c->TotalRefillTime() + 1.0);
    EXPECT_EQ(GameNavigation::CurrentState(), GAME_STATE::INGAME);
    EXPECT_FALSE(InGameMain::ShouldStopTraffic());
    Click(GAME_EVENT::BTN_PAUSE);
    EXPECT_TRUE(c->IsGamePaused);
    EXPECT_TRUE(InGameMain::ShouldStopTraffic());
}

}  // namespace
