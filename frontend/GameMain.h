// The menu scene's controller: shows the panels of the current screen, answers the menu buttons
// (main menu, options, credits, garage, upgrades, mission list), keeps the options in step with
// the profile, handles the back key and the garage's arrow and Return keys, pays the coins of a
// rewarded video and starts a mission or free play by loading the driving scene.
#pragma once

#include <string>
#include <vector>

#include "core/GameEvent.h"
#include "core/GameModeState.h"
#include "core/GameState.h"
#include "core/SceneControllerBase.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/gui/UIButton.h"
#include "platform/gui/UISlider.h"
#include "platform/gui/UIToggle.h"

class SweeperSelectorBehaviour;
class UpgradeItem;
class SweeperData;

class GameMain : public SceneControllerBase {
    COMPONENT_CLASS(GameMain);

    using GameMode = ::GameMode;

    /// The kind of run the driving scene starts: written by the menu when a run starts. The
    /// value itself is kept in core/GameModeState.h so that lower folders can read it.
    static inline ::GameMode& ActiveGameMode = GameModeState::Active;

    /// Scene indices of the two scenes.
    static constexpr int kMenuSceneIndex = 0;
    static constexpr int kDrivingSceneIndex = 1;

    // Panels, set per scene object (required).
    Ref<GameObject> uiMenuBackGround;
    Ref<GameObject> uiMainMenuContainer;
    Ref<GameObject> uiCreditsContainer;
    Ref<GameObject> uiOptionsContainer;
    Ref<GameObject> uiGarageContainer;
    Ref<GameObject> uiMissionContainer;          // holds the MissionListBehaviour
    Ref<GameObject> uiLoadingMissionContainer;
    Ref<GameObject> uiMajorInstructionContainer; // pop-up over the mission list
    Ref<GameObject> uiUpgradeContainer;
    Ref<GameObject> uiMainBackGround;            // every screen but garage and upgrade
    Ref<GameObject> uiGarageBackground;          // garage and upgrade
    // Optional references.
    Ref<SweeperSelectorBehaviour> GarageSweeperContainer;
    Ref<UIToggle> SettingsHQToggle;
    Ref<UIToggle> SettingsTiltSteeringToggle;
    Ref<UISlider> SettingsSliderMusic;
    Ref<UISlider> SettingsSliderSoundFX;
    Ref<UISlider> SettingsSliderTiltSteering;
    Ref<GameObject> TiltSteeringSliderContainer; // shown only while tilt steering is on
    Ref<GameObject> uiSweeperLockSprite;
    Ref<AudioSource> MainMenuAudioSource;
    Ref<AudioSource> ButtonClickAudioSource;
    Ref<GameObject> uiSweeperPriceLabel;         // answers "SetPriceValue"
    std::vector<Ref<GameObject>> uiPlayerCoinsLabels;  // each answers "SetPriceValue"
    Ref<UIButton> uiGarageGOButton;
    Ref<GameObject> uiBuySweeperObject;
    std::vector<Ref<GameObject>> uiSweeperFuelLevelObject;  // each answers "SetText"
    Ref<GameObject> uiUpgradeSweeper;
    std::vector<Ref<UpgradeItem>> upgradeItemList;
    /// The selected sweeper's name ("SetText") and figures ("SetText"). Optional.
    Ref<GameObject> uiSweeperNameLabel;
    Ref<GameObject> uiSweeperStatsLabel;
    /// The price of a fuel refill ("SetPriceValue"). Optional.
    Ref<GameObject> uiFuelRefillPriceLabel;
    /// Price labels turn to the second colour while the player's coins do not reach the price.
    Color affordablePriceColor{1.0f, 0.88f, 0.35f, 1.0f};
    Color unaffordablePriceColor{1.0f, 0.38f, 0.32f, 1.0f};
    /// Says why a purchase was refused ("SetText"); shown for garageMessageSeconds. Optional.
    Ref<GameObject> uiGarageMessage;
    float garageMessageSeconds = 2.5f;
    /// The two web pages of the main menu.
    std::string moreGamesUrl = "https://vardello.example.org/games";
    std::string socialPageUrl = "https://vardello.example.org/community";

    void OnClick(GAME_EVENT curEvent);
    /// Starts mission number `MissionIndex` (1-based).
    void OnMissionSelected(int32_t MissionIndex);
    void OnFreePlaySelected();
    /// Refreshes the garage widgets from the selected sweeper (when a carousel turn ends).
    void GarageSwitchRotationFinished();
    void MajorInstructionCloseEffectFinished();
    void OnRewardEarned(double reward);

    void UpdateUILayouts() override;
    void UpdatePlayerCoinsLabels() override;
    void UpdateVolumeSettings();

    bool isSettingsChanged() const { return bIsSettingsChanged; }

    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    void AttachOptionsEventListener();
    void DetachOptionsEventListener();
    void OnToggleHQChange();
    void OnToggleSteeringChange();
    void OnMusicVolumeChange();
    void OnSoundFxVolumeChange();
    void OnTiltSensitivityChange();
    void OnDragFinished();
    void HandleDeviceEvent();

    void RequestInterstitial();
    void MoveTo(GAME_STATE state);
    void Back();
    void ApplyQualityLevel();
    void SubscribeCarousel();
    void UnsubscribeCarousel();
    void ShowRewarded();
    void SelectFirstUnlockedWhenUnplayable();
    // Garage purchases.
    void BuySweeper();
    void RefillFuel();
    void BuyUpgrade(GAME_EVENT which);
    void FinishPurchase(int32_t price, const SweeperData& record);
    void SayGarageMessage(const std::string& text);
    void StartRun();

    bool bIsSettingsChanged = false;
    int carouselToken_ = 0;       // rotation-finished subscription; 0: none
    int dragTokens_[3] = {0, 0, 0};
    bool optionsAttached_ = false;
    float garageMessageTimeLeft_ = 0.0f;
};
