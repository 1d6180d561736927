// Fuel and water ticks, the alerts they raise, the gauges and the blink timers of the frame step.
#include <gtest/gtest.h>

#include "driving/DrivingFixture.h"
#include "frontend/GameNavigation.h"
#include "platform/gui/TweenScale.h"
#include "platform/gui/UISlider.h"
#include "vehicle/CarControll.h"

namespace {

using ConsumptionTest = DrivingFixture;

// The fuel tick fires when its interval is reached, the water tick only when it is passed.
TEST_F(ConsumptionTest, TicksFollowTheirIntervalsInFrameTime) {
    struct Case {
        const char* what;
        bool cleaning;
        int frames;       // of 0.25 s each
        int fuelTicks;
        int waterTicks;
    };
    const Case cases[] = {
        {"driving, 4 frames", false, 4, 1, 0},
        {"driving, 3 frames", false, 3, 0, 0},
        {"cleaning, 3 frames", true, 3, 0, 1},
        {"cleaning, 12 frames", true, 12, 3, 4},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        TearDown();
        SetUp();
        StartDrive(1, 0);
        InGameMain* c = controller();
        c->SetCleaningMode(k.cleaning);
        const SweeperData mini = run()->curSweeperData();
        const int fuel0 = run()->SweeperFuel, water0 = run()->SweeperWater;
        Step(k.frames, 0.25f);
        EXPECT_EQ(fuel0 - run()->SweeperFuel, k.fuelTicks * run()->getFuelConsume(k.cleaning));
        EXPECT_EQ(water0 - run()->SweeperWater, k.waterTicks * mini.waterConsume);
    }
}

TEST_F(ConsumptionTest, FuelOutWaitsForTheOpenMessageAndThenOpensTheFuelRefillWindow) {
    StartDrive(1, 0);
    InGameMain* c = controller();
    c->DisplayCargoFullMessage();  // a message of its own holds the game
    profile()->IsIngameMessageDisplayed = true;
    run()->SweeperFuel = 1;
    Step(80, 0.25f);
    EXPECT_EQ(GameNavigation::CurrentState(), GAME_STATE::INGAME);
    Click(GAME_EVENT::BTN_INGAMEPOPUP_OK);
    Step(30);  // the window's closing animation
    EXPECT_FALSE(c->IsMessageGamePaused);
    Step(8, 0.25f);
    EXPECT_EQ(run()->SweeperFuel, 0);
    EXPECT_EQ(GameNavigation::CurrentState(), GAME_STATE::INGAME_FUEL_REFILL);
    EXPECT_TRUE(c->uiRefillFuelContainer->activeSelf());
    EXPECT_TRUE(car()->mIsAutoBrake);
    // The developer shortcut leads there at the next frame step as well.
    TearDown();
    SetUp();
    StartDrive(1, 0);
    Click(GAME_EVENT::BTN_DEVCHEAT);
    Step(1);
    EXPECT_EQ(GameNavigation::CurrentState(), GAME_STATE::INGAME_FUEL_REFILL);
}

TEST_F(ConsumptionTest, EmptyWaterTankAlertsOnceStopsTheBrushAndPointsToTheWaterPoint) {
    StartDrive(1, 0);
    InGameMain* c = controller();
    c->SetCleaningMode(true);
    run()->SweeperWater = 1;
    Step(40, 0.05f);
    EXPECT_EQ(run()->SweeperWater, 0);
    EXPECT_EQ(GameNavigation::CurrentState(), GAME_STATE::INGAME_MESSAGE_PANEL);
    EXPECT_TRUE(c->uiMessagesContainer->activeSelf());
    EXPECT_FALSE(car()->IsCleaning());
    EXPECT_TRUE(c->IsFlashingRefillWaterPointOnRadar());
    EXPECT_TRUE(c->IsContainerControlFlashing());
    Click(GAME_EVENT::BTN_INGAMEPOPUP_OK);
    Step(60);
    EXPECT_EQ(GameNavigation::CurrentState(), GAME_STATE::INGAME);
    EXPECT_FALSE(c->uiMessagesContainer->activeSelf());
    // Still empty: the radar keeps pointing there, and no second alert comes.
    EXPECT_TRUE(c->IsFlashingRefillWaterPointOnRadar());
    Step(60);
    EXPECT_FALSE(c->uiMessagesContainer->activeSelf());
}

TEST_F(ConsumptionTest, SweeperWithoutWaterTankNeverUsesWaterAndHidesItsGauge) {
    StartDrive(1, 3);  // the Vacuum has no water tank
    InGameMain* c = controller();
    ASSERT_EQ(run()->curSweeperData().SweeperWaterCapacity(), 0);
    c->SetCleaningMode(true);
    Step(40, 0.25f);
    EXPECT_EQ(GameNavigation::CurrentState(), GAME_STATE::INGAME);
    EXPECT_FALSE(c->uiMessagesContainer->activeSelf());
    EXPECT_FALSE(c->SweeperWaterLevelSlider->gameObject()->activeSelf());
}

TEST_F(ConsumptionTest, BlinkTimersEndAfterFiveSeconds) {
    StartDrive(1, 0);
    InGameMain* c = controller();
    // The idle brush touching garbage invites to clean; the invitation ends 5 s after the last touch.
    profile()->IsCleanTutorialMessageDisplayed = true;
    c->FlashCleanButton();
    EXPECT_TRUE(c->IsCleanButtonFlashing());
    EXPECT_TRUE(c->uiCleanButtonTweenScale->isPlaying());
    Step(16, 0.25f);
    c->FlashCleanButton();  // still touching: the time starts again
    Step(16, 0.25f);
    EXPECT_TRUE(c->IsCleanButtonFlashing());
    Step(6, 0.25f);
    EXPECT_FALSE(c->IsCleanButtonFlashing());
    EXPECT_FALSE(c->uiCleanButtonTweenScale->isPlaying());
    // Pressing clean ends the invitation at the next frame, whatever the brush does.
    c->FlashCleanButton();
    Click(GAME_EVENT::BTN_CLEAN);
    Step(1);
    EXPECT_FALSE(c->IsCleanButtonFlashing());

    // A refused clean blinks the gauge that says why, for 5 s, then puts it back to its size.
    c->SetCleaningMode(false);
    run()->SweeperCargoCapacity = run()->curSweeperData().SweeperCargoCapacity();
    run()->SweeperWater = 0;
    profile()->IsCargoFullDisplayed = profile()->IsWaterEmptyDisplayed = profile()->IsIngameMessageDisplayed = true;
    Click(GAME_EVENT::BTN_CLEAN);
    EXPECT_FALSE(car()->IsCleaning());
    EXPECT_TRUE(c->WaterEmptyTweenScale->isPlaying());
    EXPECT_TRUE(c->CargoFullTweenScale->isPlaying());
    Step(21, 0.25f);
    EXPECT_FALSE(c->IsContainerControlFlashing());
    EXPECT_FALSE(c->CargoFullTweenScale->isPlaying());
    EXPECT_EQ(c->SweeperCargoLevelSlider->transform()->localScale(), glm::vec3(1.0f));
}

TEST_F(ConsumptionTest, ClosingWithAnEmptyTankAndAFullHoldPointsToTheTrashPoint) {
    StartDrive(1, 0);
    InGameMain* c = controller();
    run()->SweeperWater = 0;
    run()->SweeperCargoCapacity = run()->curSweeperData().SweeperCargoCapacity();
    c->DisplayGameTutorialMessage();
    Click(GAME_EVENT::BTN_INGAMEPOPUP_OK);
    Step(30);
    EXPECT_TRUE(c->IsFlashingEmptyTrashPointOnRadar());
    EXPECT_FALSE(c->IsFlashingRefillWaterPointOnRadar());
    EXPECT_TRUE(c->actualWaterRefillPoint->activeSelf());
}

}  // namespace
