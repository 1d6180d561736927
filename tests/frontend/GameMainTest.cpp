// The menu controller on the real menu scene: the panels of each screen, the options kept in step
// with the profile and saved on the way out, the device back key, the rewarded coins and the
// start of a run.
#include <gtest/gtest.h>

#include "frontend/MenuSceneFixture.h"
#include "frontend/MissionListBehaviour.h"
#include "platform/engine/Application.h"
#include "core/Format.h"
#include "platform/gui/Localization.h"
#include "platform/gui/UISystem.h"
#include "services/Database.h"

namespace {

using E = GAME_EVENT;
using S = GAME_STATE;

// Opens the menu before each test, so that the clicks in a test start from the main menu.
class GameMainTest : public MenuSceneFixture {
protected:
    void SetUp() override {
        // The test framework calls only the most derived SetUp, so the base version must be called
        // here, and before OpenMenu relies on what it prepares.
        MenuSceneFixture::SetUp();
        OpenMenu();
    }
    // Finds a slider by the name of its row in the options window. The result is not checked, so a
    // renamed row shows up as a crash and not as a failed expectation.
    UISlider* Slider(const char* row) const {
        return GameObject::Find(std::string("UI Root/Options/Window/") + row + "/Slider")->GetComponent<UISlider>();
    }
};

// The rows form one continuous walk through the menu. Each click starts from the screen the row
// before left, so a row cannot be moved or removed alone.
TEST_F(GameMainTest, EachScreenShowsItsOwnPanels) {
    struct Case {
        E click;
        S state;
        const char* panel;
        bool garageBackground;
    };
    // The same back button leads to different places: from the upgrade and mission screens to the
    // garage, from the garage to the main menu.
    const Case cases[] = {
        {E::BTN_OPTIONS, S::OPTIONS, "UI Root/Options", false},
        {E::BTN_BACK, S::MAIN_MENU, "UI Root/MainMenu", false},
        {E::BTN_CREDITS, S::CREDITS, "UI Root/Credits", false},
        {E::BTN_BACK, S::MAIN_MENU, "UI Root/MainMenu", false},
        {E::BTN_PLAY, S::GARAGE, "UI Root/Garage", true},
        {E::BTN_UPGRADE_SWEEPER, S::UPGRADE, "UI Root/Upgrade", true},
        {E::BTN_BACK, S::GARAGE, "UI Root/Garage", true},
        {E::BTN_GO, S::MISSION, "UI Root/Missions", false},
        {E::BTN_BACK, S::GARAGE, "UI Root/Garage", true},
        {E::BTN_BACK, S::MAIN_MENU, "UI Root/MainMenu", false},
    };
    const char* panels[] = {"UI Root/MainMenu", "UI Root/Options", "UI Root/Credits", "UI Root/Garage",
                            "UI Root/Upgrade", "UI Root/Missions"};
    EXPECT_EQ(GameNavigation::CurrentState(), S::MAIN_MENU);
    for (const Case& c : cases) {
        // Adds the button's name to failure messages. With five back clicks in the table, the
        // preceding checks still help to tell which one it was.
        SCOPED_TRACE(DescribeEnum(c.click).NameOf(static_cast<int>(c.click)));
        Click(c.click);
        EXPECT_EQ(GameNavigation::CurrentState(), c.state);
        // Checks all six panels after each click, so a panel that was not closed fails the test
        // just as one that did not open.
        for (const char* p : panels) EXPECT_EQ(Active(p), std::string(p) == c.panel) << p;
        EXPECT_EQ(Active("UI Root/GarageBackground"), c.garageBackground);
        EXPECT_EQ(Active("UI Root/MainBackground"), !c.garageBackground);
    }
}

TEST_F(GameMainTest, OptionsFollowTheProfileAndAreSavedOnlyWhenChanged) {
    // The profile is changed before the screen opens, because opening is when the widgets take
    // over its values.
    data->MusicValue = 0.25f;
    data->bUseTiltSteering = false;
    Click(E::BTN_OPTIONS);
    EXPECT_FLOAT_EQ(Slider("Music")->value(), 0.25f);
    EXPECT_FALSE(Active("UI Root/Options/Window/TiltSensitivity"));

    // Leaving without a change writes nothing.
    std::string file = SaveFile();
    Click(E::BTN_BACK);
    EXPECT_EQ(SaveFile(), file);

    // Opening and leaving many times keeps one click sound per slider drag.
    for (int i = 0; i < 5; ++i) {
        Click(E::BTN_OPTIONS);
        Click(E::BTN_BACK);
    }
    Click(E::BTN_OPTIONS);
    // This is the seventh opening. Handlers added each time without being removed or recognised
    // would number seven by now, and one drag would play as many clicks.
    EXPECT_EQ(Slider("Music")->onDragFinished.size(), 1u);
    EXPECT_EQ(Slider("Effects")->onChange.size(), 1u);

    // Moving the slider acts at once, on the profile and on the sound system, well before anything
    // is saved.
    Slider("Effects")->SetValue(0.8f);
    EXPECT_FLOAT_EQ(data->SoundFxValue, 0.8f);
    EXPECT_FLOAT_EQ(UISystem::soundVolume(), 0.8f);
    GameObject::Find("UI Root/Options/Window/Tilt/Toggle")->GetComponent<UIToggle>()->Set(true);
    EXPECT_TRUE(data->bUseTiltSteering);
    // The profile has changed already; the sensitivity row is looked at after a frame has passed.
    Step(1);
    EXPECT_TRUE(Active("UI Root/Options/Window/TiltSensitivity"));
    GameObject::Find("UI Root/Options/Window/Quality/Toggle")->GetComponent<UIToggle>()->Set(false);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    EXPECT_TRUE(main->isSettingsChanged());

    // Taken again after the changes and before leaving, so that the difference below can only come
    // from the back button.
    file = SaveFile();
    Click(E::BTN_BACK);
    EXPECT_NE(SaveFile(), file);
    EXPECT_FALSE(main->isSettingsChanged());
    // Off the screen, the widgets no longer write into the profile.
    Slider("Effects")->SetValue(0.1f);
    EXPECT_FLOAT_EQ(data->SoundFxValue, 0.8f);
}

// Follows the device key through the screens. It leads back like the button but leaves the save
// file alone, and only on the main menu does it ask to quit.
TEST_F(GameMainTest, DeviceBackKeyStepsBackWithoutSavingAndQuitsFromTheMainMenu) {
    Click(E::BTN_OPTIONS);
    Slider("Music")->SetValue(0.9f);
    // Read after the slider has moved, so an unchanged file shows that neither the drag nor the
    // key saved anything.
    const std::string file = SaveFile();
    PressKey(KeyCode::Escape);
    EXPECT_EQ(GameNavigation::CurrentState(), S::MAIN_MENU);
    EXPECT_EQ(SaveFile(), file);  // the back key does not save the options...
    Engine::Get().NotifyApplicationQuit();
    EXPECT_NE(SaveFile(), file);  // ...quitting does

    for (E screen : {E::BTN_CREDITS, E::BTN_PLAY}) {
        Click(screen);
        PressKey(KeyCode::Escape);
        EXPECT_EQ(GameNavigation::CurrentState(), S::MAIN_MENU);
    }
    Click(E::BTN_PLAY);
    Click(E::BTN_GO);
    EXPECT_TRUE(Active("UI Root/Missions/Instruction"));
    PressKey(KeyCode::Escape);  // the instruction pop-up goes with its list
    EXPECT_EQ(GameNavigation::CurrentState(), S::GARAGE);
    EXPECT_FALSE(Active("UI Root/Missions/Instruction"));
    Click(E::BTN_UPGRADE_SWEEPER);
    PressKey(KeyCode::Escape);
    EXPECT_EQ(GameNavigation::CurrentState(), S::GARAGE);
    // From the garage the first press only reaches the main menu, with no quit requested yet; the
    // second press, made there, requests it.
    PressKey(KeyCode::Escape);
    EXPECT_FALSE(Application::quitRequested());
    PressKey(KeyCode::Escape);
    EXPECT_TRUE(Application::quitRequested());
}

TEST_F(GameMainTest, RewardPaysTheRemoteAmountAndSaves) {
    data->PlayerCoins = 100;
    const std::string file = SaveFile();
    main->OnRewardEarned(3.0);  // the amount the service reports is not what is paid
    // Reads the expected amount from the same setting the game uses, so a change of the configured
    // reward does not break the test.
    EXPECT_EQ(data->PlayerCoins, 100 + static_cast<int32_t>(Database::GetValue("rewarded_amount").AsLong()));
    EXPECT_NE(SaveFile(), file);
    // The label must show the new total through the localized currency format without another
    // click.
    EXPECT_EQ(Text("UI Root/Coins/Amount"), Format(Localization::Get("CURRENCY_FORMAT"), data->PlayerCoins));
}

// Starts a mission and then free play, checking for each the static game mode and the mission
// index stored in the profile.
TEST_F(GameMainTest, StartingARunSetsTheModeAndLoadsTheDrivingScene) {
    Click(E::BTN_PLAY);
    Click(E::BTN_GO);
    main->OnMissionSelected(3);
    EXPECT_EQ(GameMain::ActiveGameMode, GameMain::GameMode::Mission);
    EXPECT_EQ(data->SelectedMissionIndex, 3);
    EXPECT_EQ(GameNavigation::CurrentState(), S::INGAME);
    // The loading panel is checked before the step and the new scene index after it, so the panel
    // is up while the old scene is still there.
    EXPECT_TRUE(Active("UI Root/Loading"));
    Step(1);
    EXPECT_EQ(SceneManager::GetActiveSceneIndex(), 1);

    // Free play, from a fresh menu.
    GameNavigation::SetCurrentState(S::NONE);
    OpenMenu();
    Click(E::BTN_PLAY);
    Click(E::BTN_GO);
    main->OnFreePlaySelected();
    EXPECT_EQ(GameMain::ActiveGameMode, GameMain::GameMode::Freeplay);
    EXPECT_EQ(data->SelectedMissionIndex, GameData::freeplayMissionIndex);
    EXPECT_TRUE(Log::Captured().find("Free play selected!") != std::string::npos);
    // The mode is static too; this puts Mission back so that later tests do not inherit free play.
    GameMain::ActiveGameMode = GameMain::GameMode::Mission;
}

// With the two unlocks made first, the Return key must choose mission 3 without a click in the
// list, and start the run directly.
TEST_F(GameMainTest, ReturnOnTheMissionListStartsTheLastMissionTheSweeperMayPlay) {
    data->UnlockNextMission(1);
    data->UnlockNextMission(2);
    Click(E::BTN_PLAY);
    Click(E::BTN_GO);
    PressKey(KeyCode::Return);
    EXPECT_EQ(data->SelectedMissionIndex, 3);
    EXPECT_EQ(GameNavigation::CurrentState(), S::INGAME);
}

}  // namespace
