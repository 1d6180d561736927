// Keys and commands of a drive: pause and resume, messages that hold the game, the options panel
// and its save, the steering buttons under tilt steering, and the window losing the focus.
#include <gtest/gtest.h>

#include "driving/DrivingFixture.h"
#include "frontend/GameNavigation.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/gui/UISlider.h"
#include "platform/gui/UIToggle.h"
#include "vehicle/CarControll.h"

namespace {

class CommandsTest : public DrivingFixture {
protected:
};

TEST_F(CommandsTest, EscapePausesAndResumesButNotWhileAMessageHoldsTheGame) {
    StartDrive(1, 0);
    InGameMain* c = controller();
    PressKey(KeyCode::Escape);
    EXPECT_EQ(GameNavigation::CurrentState(), GAME_STATE::PAUSE);
    EXPECT_TRUE(c->uiPauseContainer->activeSelf());
    EXPECT_FALSE(c->uiIngameUIContainer->activeSelf());
    PressKey(KeyCode::Escape);
    EXPECT_EQ(GameNavigation::CurrentState(), GAME_STATE::INGAME);
    EXPECT_FALSE(c->IsGamePaused);
    c->DisplayGameTutorialMessage();
    PressKey(KeyCode::Escape);
    EXPECT_EQ(GameNavigation::CurrentState(), GAME_STATE::INGAME);
    EXPECT_TRUE(c->uiMessagesContainer->activeSelf());
    // Space closes the message and switches the brush.
    PressKey(KeyCode::Space);
    Step(30);
    EXPECT_FALSE(c->uiMessagesContainer->activeSelf());
    EXPECT_TRUE(c->actualSweeperCarcontrol()->IsCleaning());
    EXPECT_FALSE(c->IsGamePaused);
}

TEST_F(CommandsTest, LosingTheFocusMidDriveOpensThePausePanel) {
    StartDrive(1, 0);
    Engine::Get().NotifyApplicationPause(true);
    Engine::Get().NotifyApplicationPause(false);
    Step(1);
    EXPECT_EQ(GameNavigation::CurrentState(), GAME_STATE::PAUSE);
    EXPECT_TRUE(controller()->IsGamePaused);
}

TEST_F(CommandsTest, OptionsOpenFromPauseOnlyAndBackSavesWhatChanged) {
    StartDrive(1, 0);
    InGameMain* c = controller();
    Click(GAME_EVENT::BTN_OPTIONS);
    EXPECT_EQ(GameNavigation::CurrentState(), GAME_STATE::INGAME);
    Click(GAME_EVENT::BTN_PAUSE);
    profile()->MusicValue = 0.25f;
    Click(GAME_EVENT::BTN_OPTIONS);
    ASSERT_EQ(GameNavigation::CurrentState(), GAME_STATE::INGAME_OPTIONS);
    EXPECT_FLOAT_EQ(c->SettingsSliderMusic->value(), 0.25f);
    EXPECT_EQ(c->SettingsHQToggle->value(), profile()->bUseHQTerrain);
    // A new music volume reaches the ambient sounds at once; Back saves it with the profile.
    AudioSource* ambient = c->RefillWaterAudioSource.Get();
    c->AmbientBGAudioSources = {ambient};
    c->SettingsSliderMusic->SetValue(0.75f);
    EXPECT_FLOAT_EQ(profile()->MusicValue, 0.75f);
    EXPECT_FLOAT_EQ(ambient->volume, 0.75f);
    // The effects volume reaches the traffic's hit sounds too.
    c->SettingsSliderSoundFX->SetValue(0.3f);
    AudioSource* hit = nullptr;
    for (GameObject* car : GameObject::FindGameObjectsWithTag("NPCCars"))
        if (Transform* t = car->transform()->Find("Sounds/Hit")) hit = t->gameObject()->GetComponent<AudioSource>();
    ASSERT_NE(hit, nullptr);
    EXPECT_FLOAT_EQ(hit->volume, 0.3f);
    // Tilt steering shows its sensitivity row.
    c->SettingsTiltSteeringToggle->Set(true);
    EXPECT_TRUE(c->TiltSteeringContainer->activeSelf());
    PressKey(KeyCode::Escape);  // the back key leaves the options as their Back button does
    EXPECT_EQ(GameNavigation::CurrentState(), GAME_STATE::PAUSE);
    profile()->MusicValue = 0.0f;
    profile()->LoadGameData();
    EXPECT_FLOAT_EQ(profile()->MusicValue, 0.75f);
    // The handlers are gone: the slider no longer writes the profile.
    c->SettingsSliderMusic->SetValue(0.1f);
    EXPECT_FLOAT_EQ(profile()->MusicValue, 0.75f);
    // With tilt steering the on-screen steering buttons are hidden.
    Click(GAME_EVENT::BTN_RESUME);
    EXPECT_FALSE(c->uiIngameTurnLeftControl->activeSelf());
    EXPECT_FALSE(c->uiIngameTurnRightControl->activeSelf());
}

}  // namespace
