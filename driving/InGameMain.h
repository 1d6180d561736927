// The driving scene's controller: sets the drive up (sweeper, mission content, points, run state),
// burns fuel and water, raises the alerts, runs the refill windows, counts the cleaned garbage,
// accomplishes the mission and routes every in-game command, key and panel. One instance, on the
// object tagged "InGameMain" of the driving scene.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/GameEvent.h"
#include "core/GameState.h"
#include "core/SceneControllerBase.h"
#include "data/MissionItem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/TimeSpan.h"
#include "world/CleaningHost.h"

class AudioSource;
class BubbleWindowBehaviour;
class CarControll;
class GarbageBehaviour;
class GarbagePile;
class GameTimeBehaviour;
class InGameSweeper;
class RadarSystem;
class TweenColor;
class TweenScale;
class UILabelBehaviour;
class UISlider;
class UIToggle;
class UITweenController;

class InGameMain : public SceneControllerBase, public CleaningHost {
    COMPONENT_CLASS(InGameMain);

    // ---- Panels and controls (set per scene object) ----
    Ref<GameObject> uiIngameUIContainer;           // heads-up display, shown in INGAME
    Ref<GameObject> uiPauseContainer;              // PAUSE
    Ref<GameObject> uiOptionsPanelContainer;       // INGAME_OPTIONS
    Ref<GameObject> uiMissionComplettedContainer;  // INGAME_MISSION_ACCOMPLISH
    Ref<GameObject> uiMessagesContainer;           // the message window
    Ref<GameObject> uiRefillCargosPanel;           // INGAME_REFILL_CARGOS
    Ref<GameObject> uiRefillFuelContainer;         // INGAME_FUEL_REFILL
    Ref<GameObject> uiIngameTurnLeftControl;
    Ref<GameObject> uiIngameTurnRightControl;
    Ref<GameObject> uiCleaningTutorialPanel;
    Ref<GameObject> uiLoadingMissionContainer;
    std::vector<Ref<GameObject>> uiRefillButtons;            // fuel-refill window, key navigation
    std::vector<Ref<GameObject>> uiMissionAccompishButtons;  // accomplished panel, first preselected
    Ref<GameObject> playerCamera;                  // found by the "MainCamera" tag when unset
    Ref<UIToggle> SettingsHQToggle;
    Ref<UIToggle> SettingsTiltSteeringToggle;
    Ref<UISlider> SettingsSliderMusic;
    Ref<UISlider> SettingsSliderSoundFX;
    Ref<UISlider> SettingsSliderTiltSteering;
    Ref<GameObject> TiltSteeringContainer;
    std::vector<Ref<AudioSource>> IngameAudioSources;     // effect sounds: sound-effects volume
    std::vector<Ref<AudioSource>> AmbientBGAudioSources;  // ambience: music volume, paused with the game
    Ref<AudioSource> ButtonClickAudioSource;
    Ref<AudioSource> missionAcomplishSource;
    /// One sweeper object per catalogue entry, in catalogue order.
    std::vector<Ref<GameObject>> SweeperCarList;
    Ref<TweenScale> uiCleanButtonTweenScale;
    Ref<TweenColor> uiCleanButtonTweenColor;       // forwards: brush-on look
    Ref<GameObject> uiPlayerCoinsControl;
    Ref<GameObject> actualMissionStartPoint;
    Ref<GameObject> actualEmptyTrashPoint;
    Ref<GameObject> actualWaterRefillPoint;
    Ref<UISlider> SweeperFuelLevelSlider;
    Ref<UISlider> SweeperWaterLevelSlider;
    Ref<UISlider> SweeperCargoLevelSlider;
    Ref<GameObject> uiPlayerCoinsLabel;
    Ref<GameObject> uiMessagesLabel;
    Ref<GameObject> uiRadarHand;
    Ref<TweenScale> FuelEmptyTweenScale;
    Ref<TweenScale> WaterEmptyTweenScale;
    Ref<TweenScale> CargoFullTweenScale;
    bool IsGamePaused = false;         // the world is paused
    bool IsMessageGamePaused = false;  // a message window holds the game
    Ref<UISlider> RefillFuelLevelSlider;
    Ref<UISlider> RefillWaterLevelSlider;
    Ref<UISlider> RefillCargoLevelSlider;
    Ref<UILabelBehaviour> RefillUILabel;
    Ref<GameObject> RefillFuelYes;
    Ref<GameObject> RefillFuelNo;
    Ref<GameObject> RefillPlayerCoinsLabel;
    float FuelWeightLossDeltaTime = 1.0f;   // seconds between fuel ticks
    float WaterWeightLossDeltaTime = 0.5f;  // seconds between water ticks while the brush runs
    Ref<GameObject> uiAccomplishCoinRewardLabel;
    Ref<GameObject> FuelRefillProgressLabel;
    Ref<GameObject> FuelRefillPlayerCoinsLabel;  // optional
    Ref<GameObject> FuelRefillTankerLabel;
    Ref<GameObject> GameElapsedTimeLabel;        // carries the mission timer
    Ref<AudioSource> RefillWaterAudioSource;
    Ref<AudioSource> RefillFuelAudioSource;
    Ref<AudioSource> CleanCargoAudioSource;
    float mFuelRefillTime = 15.0f;               // seconds of a refill window and of the tanker wait
    Ref<GameObject> messageOkLeftButton;
    Ref<GameObject> messageOkRightButton;
    Ref<GameObject> emptyCargoVideoButton;
    // HUD and panel texts beyond the gauges (optional).
    Ref<GameObject> uiGarbageLeftLabel;          // mission garbage still lying; hidden in free play
    Ref<GameObject> uiAccomplishTimeLabel;       // this drive's time on the accomplished panel
    Ref<GameObject> uiAccomplishBestTimeLabel;   // the mission's best time
    Ref<GameObject> uiFuelRefillPriceLabel;      // price of the instant refill

    // Localised formats of the refill windows, read once at scene start.
    static inline std::string RefillTrashLocalisationText;
    static inline std::string RefillWaterLocalisationText;
    static inline std::string RefillFuelLocalisationText;
    static inline std::string RefillPercentageText;

    /// The controller of the current driving scene, or null.
    static InGameMain* Instance();
    /// Traffic holds still while the world is paused or any panel covers the drive.
    static bool ShouldStopTraffic();
    bool ShouldStopTrafficNow() const { return ShouldStopTraffic(); }

    // ---- Set-up ----
    void InitSelectedMission();
    /// Copies the run state into the catalogue and saves the profile.
    void SaveSweeperState();

    // ---- Consumption, alerts, gauges ----
    void SimulateFuelUsage();
    void SimulateWaterUsage();
    void CheckWaterIsEmpty();
    void CheckIsCargoFull();
    void SetAutoBrake(bool IsAutoBrake);
    void UpdateSweeperCapacitySliders();
    void UpdateRefillCargoSliders();
    bool IsFlasingMissionPointOnRadar() const { return _isFlasingMissionPointOnRadar; }
    void SetIsFlasingMissionPointOnRadar(bool value);
    bool IsFlashingRefillWaterPointOnRadar() const { return _isFlashingRefillWaterPointOnRadar; }
    void SetIsFlashingRefillWaterPointOnRadar(bool value);
    bool IsFlashingEmptyTrashPointOnRadar() const { return _isFlashingEmptyTrashPointOnRadar; }
    void SetIsFlashingEmptyTrashPointOnRadar(bool value);

    // ---- Cleaning and scoring ----
    void SetCleaningMode(bool isCleaning);
    void CheckMissionAccomplish();
    void GameOverRestartMission();
    void GameOverGoToGarage();
    void OnGarbageCollected() override;
    void FlashCleanButton() override;
    void DisplayAdvancedGarbageMessage() override;
    void GarbageCleared(GarbageBehaviour* garbage) override;
    void OnGarbagePileCleared(GarbagePile* pile) override;

    // ---- Commands, pause, options, messages ----
    void OnClick(GAME_EVENT curEvent);
    void HandleDeviceKeyEvents();
    void OnGamePause(bool isPause);
    void PauseAudioSources(bool isPause);
    void AttachOptionsEventListener();
    void DetachOptionsEventListener();
    void OnToggleHQChange();
    void OnToggleSteeringChange();
    void OnMusicVolumeChange();
    void OnSoundFxVolumeChange();
    void OnTiltSensitivityChange();
    void OnDragFinished();
    void SetSoundValues();
    void DisplayGameTutorialMessage();
    void DisplayFreeplayMessage();
    void DisplayStopCleaningMessage();
    void DisplayWaterTankEmptyMessage();
    void DisplayCargoFullMessage();
    void DisplayCleaningTutorialMessage();
    void EndTutorialDialog();
    void OnTutorialWindowCloseEffectFinished();
    void UpdateUILayouts() override;
    void UpdatePlayerCoinsLabels() override;
    void UpdateUIToLoading();

    // ---- Refill windows ----
    void DisplayFouelOutMessage();
    void PlayerEnterTargetPoint(const std::string& tagName);
    void PlayerEnterHomeTargetPoint();
    void PlayerEnterEmptyTrashPoint();
    void PlayerEnterRefillWaterPoint();
    void LateUpdateRefillProcess();
    void PrepareFuelRefillProgress();
    void StartCloseRefillWindow();
    void BaseRefillWindowClosed();
    void InitFuelRefillContainer();
    void UpdateFuelRefillContainer();
    void LateUpdateRefillFuelProcess();
    void StartFuelRefillClose();
    void FuelRefillWindowClosed();
    void EmptyCargoVideoReward();
    /// Seconds a refill window and the tanker wait last (base time times the remote percentage).
    float TotalRefillTime() const;

    // ---- Read-only views for the HUD, tests and automation ----
    GameObject* ActualSweeper() const { return ActualSweeper_.Get(); }
    CarControll* actualSweeperCarcontrol() const;
    const MissionItem& actualMission() const { return actualMission_; }
    const std::vector<Ref<GarbageBehaviour>>& MissionGarbageList() const { return MissionGarbageList_; }
    /// Mission garbage items not cleaned yet.
    int32_t RemainingGarbageCount() const;
    bool IsCleanButtonFlashing() const { return IsCleanButtonFlashing_; }
    bool IsContainerControlFlashing() const { return IsContainerControlFlashing_; }
    bool IsCargoEmptyProgress() const { return IsCargoEmptyProgress_; }
    bool IsWaterRefillProgress() const { return IsWaterRefillProgress_; }
    bool IsFuelRefillProgress() const { return IsFuelRefillProgress_; }
    bool IsTankerFuleRefill() const { return IsTankerFuleRefill_; }
    float cargoRefillPercentage() const { return cargoRefillPercentage_; }
    float fuelRefillPercentage() const { return fuelRefillPercentage_; }
    /// False when the set-up could not build the drive (missing content or points).
    bool IsSetUp() const { return setUp_; }

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    // Set-up helpers.
    bool LoadContent();
    void MatchPoints(const std::string& start, const std::string& water, const std::string& trash);
    void PlaceSweeper();
    void FailSetUp(const std::string& message);
    void LogStartEvent();
    void UpdateGarbageLeftLabel();
    void ShowAccomplishTimes(TimeSpan time);
    /// Opens the refill window of a target point; false when the navigation refuses it.
    bool OpenRefillWindow();

    // Frame-step helpers.
    void UpdateCleanButtonBlink();
    void UpdateContainerBlink();
    void UpdateRadarBlink();
    void StartIndicatorBlink(TweenScale* tween);

    // Commands.
    void CleanCommand();
    void LeaveMission(bool restart);
    void ShowTextMessage(const char* key, bool flashMission, bool showVideo);
    void HideRadarHandAndMissionPoint();
    void SetRadarEnabled(bool on);
    RadarSystem* Radar() const;
    GameTimeBehaviour* MissionTimer() const;
    void SelectWithKeys(const std::vector<Ref<GameObject>>& buttons, bool dimOthers);
    void ClickSelection();

    // Coins and run state.
    InGameSweeper* run() const;
    void AddCoins(int64_t amount);
    void SendCoins(GameObject* label) const;
    bool IsWaterTankEmpty() const;
    bool IsCargoFull() const;
    void ApplyRadarGuidance();
    void SetPointVisible(GameObject* point, bool visible);
    void TogglePointVisible(GameObject* point);
    static BubbleWindowBehaviour* FindWindow(GameObject* panel, bool searchParents);
    static bool IsShowing(const Ref<GameObject>& panel);
    static void Show(const Ref<GameObject>& panel, bool on);
    float SecondsSince(int64_t startTicks) const;

    Ref<GameObject> ActualSweeper_;
    Ref<CarControll> actualSweeperCarcontrol_;
    std::vector<Ref<GameObject>> MissionStartPoints;
    bool missionStartPointsBuilt_ = false;
    std::vector<Ref<GarbageBehaviour>> MissionGarbageList_;
    bool garbageListBuilt_ = false;
    MissionItem actualMission_;
    Ref<GameObject> MissionPointObject;
    Ref<GameObject> missionContent_;
    bool setUp_ = false;
    bool bIsSettingsChanged = false;
    bool IsCleanButtonFlashing_ = false;
    float CleanFlashElapsedTime = 0.0f;
    bool IsContainerControlFlashing_ = false;
    float ContainerControlFlashElapsedTime = 0.0f;
    bool garbageCollectEventSent = false;
    bool IsCargoEmptyProgress_ = false;
    bool IsWaterRefillProgress_ = false;
    bool IsFuelRefillProgress_ = false;
    bool IsTankerFuleRefill_ = false;
    float FuelWeightLossElapsedTime = 0.0f;
    float WaterWeightLossElapsedTime = 0.0f;
    float MissionPointFlashElapsedTime = 0.0f;
    float HomePointFlashElapsedTime = 0.0f;
    bool _isFlasingMissionPointOnRadar = false;
    bool _isFlashingRefillWaterPointOnRadar = false;
    bool _isFlashingEmptyTrashPointOnRadar = false;
    int64_t fuelRefillStartTime = kYear2000Ticks;
    int64_t cargoRefillStartTime = kYear2000Ticks;
    float fuelRefillPercentage_ = 0.0f;
    float cargoRefillPercentage_ = 0.0f;
    float cargoEmptied = 0.0f;
    bool IsRefillCargoPanelClosing = false;
    bool IsFuelRefillWindowCloseStarted = false;
    bool IsAdDisplayedInRefill = false;
    bool IsBaseCharbusDisplayed = false;

    // Subscriptions to the pop-up windows' close notifications (0 = none).
    Ref<BubbleWindowBehaviour> messageWindow_, tutorialWindow_, refillWindow_, fuelWindow_;
    int messageToken_ = 0, tutorialToken_ = 0, refillToken_ = 0, fuelToken_ = 0;
    Ref<UITweenController> leaveController_;
    int leaveToken_ = 0;
    bool leaveRestart_ = false;

    std::string garbageLeftText_;  // reused: counting an item allocates nothing

    // A garbage item reported twice in one frame counts once.
    std::vector<Ref<GarbageBehaviour>> clearedThisFrame_;
    int64_t clearedFrame_ = -1;

    // 1 January 2000, 00:00, in 100-ns ticks since 0001-01-01: the refill clocks before a first start.
    static constexpr int64_t kYear2000Ticks = 630822816000000000LL;
};
