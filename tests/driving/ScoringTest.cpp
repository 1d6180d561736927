// Cleaned garbage into the hold and the coins, the first-clean event, the mission accomplished
// with its reward, best time and unlock, leaving the drive, and the mission timer's text.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "driving/DrivingFixture.h"
#include "driving/GameTimeBehaviour.h"
#include "frontend/GameNavigation.h"
#include "platform/engine/Engine.h"
#include "platform/gui/UILabel.h"
#include "platform/gui/UISystem.h"
#include "vehicle/CarControll.h"
#include "world/GarbageBehaviour.h"

namespace {

class ScoringTest : public DrivingFixture {
protected:
    /// What an item does when its fade-out ends.
    void Clean(int index) {
        GarbageBehaviour* g = controller()->MissionGarbageList()[index].Get();
        g->IsGarbageCleaned = true;
        controller()->GarbageCleared(g);
    }
};

TEST_F(ScoringTest, CleanedItemsFillTheHoldAndPayOnceAndCoinsNeverWrap) {
    StartDrive(1, 0);
    InGameMain* c = controller();
    profile()->PlayerCoins = 0;
    Clean(1);  // MEDIUM: 2 units, 10 coins
    // Reported twice in the same frame: counted once.
    c->GarbageCleared(c->MissionGarbageList()[1].Get());
    EXPECT_EQ(run()->SweeperCargoCapacity, 2);
    EXPECT_EQ(profile()->PlayerCoins, 10);
    EXPECT_EQ(c->RemainingGarbageCount(), 2);
    EXPECT_EQ(c->uiGarbageLeftLabel->GetComponent<UILabel>()->text, "Garbage left: 2");
    EXPECT_EQ(c->uiPlayerCoinsLabel->GetComponent<UILabel>()->text, "10");
    profile()->PlayerCoins = std::numeric_limits<int32_t>::max() - 5;
    Step(1);
    Clean(2);  // LARGE: 20 coins
    EXPECT_EQ(profile()->PlayerCoins, std::numeric_limits<int32_t>::max());
}

TEST_F(ScoringTest, FirstCleanEventOnlyForTheFirstFourMissions) {
    for (int mission : {4, 5}) {
        SCOPED_TRACE(mission);
        TearDown();
        SetUp();
        WritePrefab("Prefabs/Missions/Mission_00" + std::to_string(mission), std::string(kMission1));
        StartDrive(mission, 0, [](GameData& gd) { gd.GameMissionData[3].MinSweeperLevel = 0; });
        controller()->OnGarbageCollected();
        controller()->OnGarbageCollected();
        const std::string name = "mission_0" + std::to_string(mission) + "_clean";
        EXPECT_EQ(Logged(name), mission == 4);
        EXPECT_EQ(Logged("Unhandled game mode: Mission"), mission == 5);
    }
}

TEST_F(ScoringTest, LastItemAccomplishesTheMissionOnceTheHoldIsNoLongerFull) {
    StartDrive(1, 0);
    InGameMain* c = controller();
    profile()->PlayerCoins = 1000;
    Clean(0);
    Clean(1);
    // The last item fills the hold: the cargo-full message, no accomplishment yet.
    run()->SweeperCargoCapacity = run()->curSweeperData().SweeperCargoCapacity() - 4;
    Clean(2);
    Step(2);
    EXPECT_EQ(GameNavigation::CurrentState(), GAME_STATE::INGAME_MESSAGE_PANEL);
    Click(GAME_EVENT::BTN_INGAMEPOPUP_OK);
    Step(30);
    EXPECT_EQ(GameNavigation::CurrentState(), GAME_STATE::INGAME);  // still full: nothing yet
    // After the trash point's window the first frame in INGAME accomplishes it.
    c->PlayerEnterTargetPoint("MissionTrashPoint");
    StepSeconds(16.0);
    EXPECT_EQ(GameNavigation::CurrentState(), GAME_STATE::INGAME_MISSION_ACCOMPLISH);
    EXPECT_TRUE(c->uiMissionComplettedContainer->activeSelf());
    EXPECT_TRUE(c->IsGamePaused);
    const MissionItem m = profile()->GameMissionData[0];
    EXPECT_TRUE(m.IsCompletted);
    EXPECT_EQ(m.ComplettedMissionCount, 1);
    EXPECT_LT(m.BestMissionTime, TimeSpan::MaxValue());
    EXPECT_FALSE(profile()->GameMissionData[1].IsLocked);
    EXPECT_EQ(c->uiAccomplishCoinRewardLabel->GetComponent<UILabel>()->text, "200");
    // The reward on top of what the items and the emptying paid, saved with the profile.
    const int coins = profile()->PlayerCoins;
    EXPECT_GE(coins, 1000 + 5 + 10 + 20 + 200);
    // The save file holds them: reading it back restores the count.
    profile()->PlayerCoins = 0;
    profile()->GameMissionData[0].IsCompletted = false;
    profile()->LoadGameData();
    EXPECT_EQ(profile()->PlayerCoins, coins);
    EXPECT_TRUE(profile()->GameMissionData[0].IsCompletted);
    // Accomplished once: the panel's buttons wait for the player.
    EXPECT_EQ(UISystem::Get().selectedObject(), c->uiMissionAccompishButtons[0].Get());
}

TEST_F(ScoringTest, RestartIsRefusedWhileDrivingAndTakenFromThePausePanel) {
    StartDrive(1, 0);
    Click(GAME_EVENT::BTN_RESTRAT);
    Step(2);
    EXPECT_NE(controller(), nullptr);
    EXPECT_FALSE(controller()->uiLoadingMissionContainer->activeSelf());
    InGameMain* first = controller();
    Click(GAME_EVENT::BTN_PAUSE);
    Click(GAME_EVENT::BTN_RESTRAT);
    EXPECT_TRUE(first->uiLoadingMissionContainer->activeSelf());
    Step(2);
    ASSERT_NE(controller(), nullptr);
    EXPECT_NE(controller(), first);
    EXPECT_EQ(GameNavigation::CurrentState(), GAME_STATE::INGAME);
    EXPECT_EQ(controller()->RemainingGarbageCount(), 3);
    // The garage saves the run state and loads the menu scene.
    run()->SweeperFuel = 123;
    Click(GAME_EVENT::BTN_PAUSE);
    Click(GAME_EVENT::BTN_GARAGE);
    Step(2);
    EXPECT_EQ(GameNavigation::CurrentState(), GAME_STATE::GARAGE);
    EXPECT_EQ(Engine::Get().loadedSceneIndex(), 0);
    EXPECT_EQ(profile()->GameSweeperSettings[0].ActualFuelLevel, 123);
}

TEST_F(ScoringTest, TimerTextWrapsMinutesAndShowsDashesForNoTime) {
    struct Case {
        double ms;
        const char* text;
    };
    const Case cases[] = {
        {3725430.0, "2|5|43"},   // 1 h 2 min 5.43 s: the minutes wrap at 60
        {59999.0, "0|59|99"},
        {0.0, "0|0|0"},
        {-1.0, "--|--|--"},
        {std::nan(""), "--|--|--"},
    };
    for (const Case& k : cases) EXPECT_EQ(GameTimeBehaviour::GetTimeString("{0}|{1}|{2}", k.ms), k.text) << k.ms;
}

TEST_F(ScoringTest, TimerStandsStillWhilePausedAndStopsAtTheEnd) {
    StartDrive(1, 0);
    auto* timer = controller()->GameElapsedTimeLabel->GetComponent<GameTimeBehaviour>();
    StepSeconds(2.0);
    const double running = timer->elapsedMilliseconds();
    EXPECT_NEAR(running, 2000.0, 50.0);
    Click(GAME_EVENT::BTN_PAUSE);
    StepSeconds(3.0);
    EXPECT_DOUBLE_EQ(timer->elapsedMilliseconds(), running);
    Click(GAME_EVENT::BTN_RESUME);
    StepSeconds(1.0);
    EXPECT_NEAR(timer->elapsedMilliseconds(), running + 1000.0, 50.0);
    EXPECT_NE(controller()->GameElapsedTimeLabel->GetComponentInChildren<UILabel>()->text.find("Time elapsed"), std::string::npos);
}

}  // namespace
