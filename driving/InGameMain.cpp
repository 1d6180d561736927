// The controller's creation and set-up, the traffic flag, the run-state save and shared helpers.
#include "driving/InGameMain.h"

#include <algorithm>
#include <limits>

#include "core/Format.h"

#include "data/GameData.h"
#include "driving/DriveLaunch.h"
#include "driving/GameTimeBehaviour.h"
#include "driving/SceneMission.h"
#include "frontend/GameMain.h"
#include "frontend/GameNavigation.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/StoredSettings.h"
#include "platform/engine/Time.h"
#include "platform/gui/Localization.h"
#include "platform/gui/TweenColor.h"
#include "platform/gui/TweenScale.h"
#include "platform/gui/UISlider.h"
#include "platform/gui/UIToggle.h"
#include "services/AdsHandler.h"
#include "services/Analytics.h"
#include "services/Database.h"
#include "ui/BubbleWindowBehaviour.h"
#include "ui/RadarSystem.h"
#include "ui/UILabelBehaviour.h"
#include "ui/UITweenController.h"
#include "vehicle/CarControll.h"
#include "vehicle/CarSmoothFollow.h"
#include "world/FreeplayManager.h"
#include "world/GarbageBehaviour.h"

REGISTER_COMPONENT(InGameMain);

namespace {
Ref<InGameMain> gInstance;
const MessageId kSetText("SetText");
}  // namespace

void InGameMain::Bind(ClassBinder<InGameMain>& b) {
    b.Inherit<SceneControllerBase>();
    b.Field("uiIngameUIContainer", &InGameMain::uiIngameUIContainer);
    b.Field("uiPauseContainer", &InGameMain::uiPauseContainer);
    b.Field("uiOptionsPanelContainer", &InGameMain::uiOptionsPanelContainer);
    b.Field("uiMissionComplettedContainer", &InGameMain::uiMissionComplettedContainer);
    b.Field("uiMessagesContainer", &InGameMain::uiMessagesContainer);
    b.Field("uiRefillCargosPanel", &InGameMain::uiRefillCargosPanel);
    b.Field("uiRefillFuelContainer", &InGameMain::uiRefillFuelContainer);
    b.Field("uiIngameTurnLeftControl", &InGameMain::uiIngameTurnLeftControl);
    b.Field("uiIngameTurnRightControl", &InGameMain::uiIngameTurnRightControl);
    b.Field("uiCleaningTutorialPanel", &InGameMain::uiCleaningTutorialPanel);
    b.Field("uiLoadingMissionContainer", &InGameMain::uiLoadingMissionContainer);
    b.Field("uiRefillButtons", &InGameMain::uiRefillButtons);
    b.Field("uiMissionAccompishButtons", &InGameMain::uiMissionAccompishButtons);
    b.Field("playerCamera", &InGameMain::playerCamera);
    b.Field("SettingsHQToggle", &InGameMain::SettingsHQToggle);
    b.Field("SettingsTiltSteeringToggle", &InGameMain::SettingsTiltSteeringToggle);
    b.Field("SettingsSliderMusic", &InGameMain::SettingsSliderMusic);
    b.Field("SettingsSliderSoundFX", &InGameMain::SettingsSliderSoundFX);
    b.Field("SettingsSliderTiltSteering", &InGameMain::SettingsSliderTiltSteering);
    b.Field("TiltSteeringContainer", &InGameMain::TiltSteeringContainer);
    b.Field("IngameAudioSources", &InGameMain::IngameAudioSources);
    b.Field("AmbientBGAudioSources", &InGameMain::AmbientBGAudioSources);
    b.Field("ButtonClickAudioSource", &InGameMain::ButtonClickAudioSource);
    b.Field("missionAcomplishSource", &InGameMain::missionAcomplishSource);
    b.Field("SweeperCarList", &InGameMain::SweeperCarList);
    b.Field("uiCleanButtonTweenScale", &InGameMain::uiCleanButtonTweenScale);
    b.Field("uiCleanButtonTweenColor", &InGameMain::uiCleanButtonTweenColor);
    b.Field("uiPlayerCoinsControl", &InGameMain::uiPlayerCoinsControl);
    b.Field("actualMissionStartPoint", &InGameMain::actualMissionStartPoint);
    b.Field("actualEmptyTrashPoint", &InGameMain::actualEmptyTrashPoint);
    b.Field("actualWaterRefillPoint", &InGameMain::actualWaterRefillPoint);
    b.Field("SweeperFuelLevelSlider", &InGameMain::SweeperFuelLevelSlider);
    b.Field("SweeperWaterLevelSlider", &InGameMain::SweeperWaterLevelSlider);
    b.Field("SweeperCargoLevelSlider", &InGameMain::SweeperCargoLevelSlider);
    b.Field("uiPlayerCoinsLabel", &InGameMain::uiPlayerCoinsLabel);
    b.Field("uiMessagesLabel", &InGameMain::uiMessagesLabel);
    b.Field("uiRadarHand", &InGameMain::uiRadarHand);
    b.Field("FuelEmptyTweenScale", &InGameMain::FuelEmptyTweenScale);
    b.Field("WaterEmptyTweenScale", &InGameMain::WaterEmptyTweenScale);
    b.Field("CargoFullTweenScale", &InGameMain::CargoFullTweenScale);
    b.Field("IsGamePaused", &InGameMain::IsGamePaused);
    b.Field("IsMessageGamePaused", &InGameMain::IsMessageGamePaused);
    b.Field("RefillFuelLevelSlider", &InGameMain::RefillFuelLevelSlider);
    b.Field("RefillWaterLevelSlider", &InGameMain::RefillWaterLevelSlider);
    b.Field("RefillCargoLevelSlider", &InGameMain::RefillCargoLevelSlider);
    b.Field("RefillUILabel", &InGameMain::RefillUILabel);
    b.Field("RefillFuelYes", &InGameMain::RefillFuelYes);
    b.Field("RefillFuelNo", &InGameMain::RefillFuelNo);
    b.Field("RefillPlayerCoinsLabel", &InGameMain::RefillPlayerCoinsLabel);
    b.Field("FuelWeightLossDeltaTime", &InGameMain::FuelWeightLossDeltaTime);
    b.Field("WaterWeightLossDeltaTime", &InGameMain::WaterWeightLossDeltaTime);
    b.Field("uiAccomplishCoinRewardLabel", &InGameMain::uiAccomplishCoinRewardLabel);
    b.Field("FuelRefillProgressLabel", &InGameMain::FuelRefillProgressLabel);
    b.Field("FuelRefillPlayerCoinsLabel", &InGameMain::FuelRefillPlayerCoinsLabel);
    b.Field("FuelRefillTankerLabel", &InGameMain::FuelRefillTankerLabel);
    b.Field("GameElapsedTimeLabel", &InGameMain::GameElapsedTimeLabel);
    b.Field("RefillWaterAudioSource", &InGameMain::RefillWaterAudioSource);
    b.Field("RefillFuelAudioSource", &InGameMain::RefillFuelAudioSource);
    b.Field("CleanCargoAudioSource", &InGameMain::CleanCargoAudioSource);
    b.Field("mFuelRefillTime", &InGameMain::mFuelRefillTime);
    b.Field("messageOkLeftButton", &InGameMain::messageOkLeftButton);
    b.Field("messageOkRightButton", &InGameMain::messageOkRightButton);
    b.Field("emptyCargoVideoButton", &InGameMain::emptyCargoVideoButton);
    b.Field("uiGarbageLeftLabel", &InGameMain::uiGarbageLeftLabel);
    b.Field("uiAccomplishTimeLabel", &InGameMain::uiAccomplishTimeLabel);
    b.Field("uiAccomplishBestTimeLabel", &InGameMain::uiAccomplishBestTimeLabel);
    b.Field("uiFuelRefillPriceLabel", &InGameMain::uiFuelRefillPriceLabel);
    b.Property("IsFlasingMissionPointOnRadar", &InGameMain::IsFlasingMissionPointOnRadar,
               &InGameMain::SetIsFlasingMissionPointOnRadar);
    b.Property("IsFlashingRefillWaterPointOnRadar", &InGameMain::IsFlashingRefillWaterPointOnRadar,
               &InGameMain::SetIsFlashingRefillWaterPointOnRadar);
    b.Property("IsFlashingEmptyTrashPointOnRadar", &InGameMain::IsFlashingEmptyTrashPointOnRadar,
               &InGameMain::SetIsFlashingEmptyTrashPointOnRadar);
    b.Property("ShouldStopTraffic", &InGameMain::ShouldStopTrafficNow);
    b.Property("RemainingGarbageCount", &InGameMain::RemainingGarbageCount);
    b.Property("IsCleanButtonFlashing", &InGameMain::IsCleanButtonFlashing);
    b.Property("IsContainerControlFlashing", &InGameMain::IsContainerControlFlashing);
    b.Property("IsCargoEmptyProgress", &InGameMain::IsCargoEmptyProgress);
    b.Property("IsWaterRefillProgress", &InGameMain::IsWaterRefillProgress);
    b.Property("IsFuelRefillProgress", &InGameMain::IsFuelRefillProgress);
    b.Property("IsTankerFuleRefill", &InGameMain::IsTankerFuleRefill);
    b.Property("cargoRefillPercentage", &InGameMain::cargoRefillPercentage);
    b.Property("fuelRefillPercentage", &InGameMain::fuelRefillPercentage);
    b.Property("TotalRefillTime", &InGameMain::TotalRefillTime);
    b.Property("IsSetUp", &InGameMain::IsSetUp);
    b.Message("OnClick", &InGameMain::OnClick);
    b.Message("PlayerEnterTargetPoint", &InGameMain::PlayerEnterTargetPoint);
    // Awake schedules this message by the same name through Invoke, so the two strings have to
    // change together.
    b.Message("DisplayGameTutorialMessage", &InGameMain::DisplayGameTutorialMessage);
    b.Message("DisplayFreeplayMessage", &InGameMain::DisplayFreeplayMessage);
    b.Message("DisplayAdvancedGarbageMessage", &InGameMain::DisplayAdvancedGarbageMessage);
    b.Message("SetCleaningMode", &InGameMain::SetCleaningMode);
    b.Message("CheckMissionAccomplish", &InGameMain::CheckMissionAccomplish);
    b.Message("SaveSweeperState", &InGameMain::SaveSweeperState);
    b.Message("EndTutorialDialog", &InGameMain::EndTutorialDialog);
    b.Message("FlashCleanButton", &InGameMain::FlashCleanButton);
}

InGameMain* InGameMain::Instance() { return gInstance.Get(); }

// Works without an instance pointer at the call: with no controller alive the traffic runs.
// Besides the two pause flags it looks at the panels themselves, so an open window stops the
// traffic even when neither flag is set. A new full-screen panel that should hold the traffic has
// to be added to this list.
bool InGameMain::ShouldStopTraffic() {
    const InGameMain* c = gInstance.Get();
    if (!c) return false;
    if (c->IsGamePaused || c->IsMessageGamePaused) return true;
    return IsShowing(c->uiPauseContainer) || IsShowing(c->uiOptionsPanelContainer) ||
           IsShowing(c->uiMissionComplettedContainer) || IsShowing(c->uiMessagesContainer) ||
           IsShowing(c->uiRefillCargosPanel) || IsShowing(c->uiRefillFuelContainer) ||
           IsShowing(c->uiCleaningTutorialPanel);
}

// ---------------------------------------------------------------------------------------------
// Creation

void InGameMain::Awake() {
    // Registered before anything else, so that code called during the set-up below can already
    // reach the controller through Instance and CleaningHost.
    gInstance = this;
    CleaningHost::SetInstance(this);
    clearedThisFrame_.reserve(8);

    // A drive started without the menu (a test or the command line) is in INGAME from the start.
    if (GameNavigation::CurrentState() == GAME_STATE::NONE) GameNavigation::SetCurrentState(GAME_STATE::INGAME);
    // A reference set in the scene wins; the search by tag is the fallback. The profile has to be
    // known before ApplyPending, which leaves the request waiting when it gets none.
    if (!curGameData) {
        if (GameObject* go = GameObject::FindWithTag("GameData")) curGameData = go->GetComponent<GameData>();
    }
    if (!adsHandler) adsHandler = AdsHandler::Instance();
    // Must come before InitSelectedMission, which reads the run mode, the selected sweeper and the
    // selected mission that a waiting request writes here.
    DriveLaunch::ApplyPending(curGameData.Get());

    // Only the points that are part of the scene before the content arrives are candidates.
    if (!missionStartPointsBuilt_) {
        // These are kept as references to the objects, so MatchPoints can retag or hide them later
        // without losing them from the list. The flag keeps a second pass from adding them twice.
        for (GameObject* p : GameObject::FindGameObjectsWithTag("MissionStartPoint")) MissionStartPoints.emplace_back(p);
        missionStartPointsBuilt_ = true;
    }
    // Needed before InitSelectedMission: PlaceSweeper attaches the camera to the car, and the
    // radar is found on the camera object.
    if (!playerCamera) playerCamera = GameObject::FindWithTag("MainCamera");

    InitSelectedMission();
    // After a failed set-up the return to the garage is already under way, so the timer, the
    // tutorial and the start event are all left out.
    if (!setUp_) return;
    UpdateUILayouts();

    GameData* gd = curGameData.Get();
    if (gd && !gd->IsTutorialDisplayed) {
        // The message comes one second later, but the flag is set at once, so another drive with
        // the same profile does not schedule it again.
        Invoke("DisplayGameTutorialMessage", 1.0f);
        gd->IsTutorialDisplayed = true;
    }
    SetIsFlasingMissionPointOnRadar(true);
    RefillTrashLocalisationText = Localization::Get("LABEL_EMPTY_TRASH");
    RefillWaterLocalisationText = Localization::Get("LABEL_REFILL_WATER");
    RefillFuelLocalisationText = Localization::Get("LABEL_REFILLFUEL_MESSAGE");
    RefillPercentageText = Localization::Get("PERCENTAGE_FORMAT");
    // Starts after the content has loaded, so loading time is not counted as mission time.
    if (GameTimeBehaviour* timer = MissionTimer()) timer->StartGameTime();
    SetSoundValues();
    if (gd) {
        // These two are reset for every drive that is set up, unlike the tutorial flag above,
        // which stays set.
        gd->IsCargoFullDisplayed = false;
        gd->IsWaterEmptyDisplayed = false;
    }
    // Has to follow InitSelectedMission, which fills the garbage list that the count is taken
    // from.
    UpdateGarbageLeftLabel();
    LogStartEvent();
}

// Shows the count of remaining items in a mission and hides the label in free play. The active
// state is touched only when it differs, so repeated calls do not switch the object needlessly.
void InGameMain::UpdateGarbageLeftLabel() {
    GameObject* label = uiGarbageLeftLabel.Get();
    if (!label) return;
    const bool mission = GameMain::ActiveGameMode == GameMain::GameMode::Mission;
    if (label->activeSelf() != mission) label->SetActive(mission);
    // Called directly: the HUD may be hidden behind a panel when an item is counted.
    if (mission)
        if (UILabelBehaviour* text = label->GetComponent<UILabelBehaviour>()) {
            // The text is built in a member string, which lets its storage be reused from one
            // count to the next.
            FormatTo(garbageLeftText_, Localization::Get("LABEL_INGAME_GARBAGE_LEFT"), RemainingGarbageCount());
            text->SetText(garbageLeftText_);
        }
}

// The stored key makes the free play introduction appear once across runs, not once per drive. The
// check of setUp_ keeps it from opening, and from being marked as shown, when the set-up has
// failed.
void InGameMain::Start() {
    if (!setUp_) return;
    if (GameMain::ActiveGameMode == GameMain::GameMode::Freeplay && !StoredSettings::HasKey("FreeplayTutorialShown")) {
        DisplayFreeplayMessage();
        StoredSettings::SetInt("FreeplayTutorialShown", 1);
    }
}

void InGameMain::OnDestroy() {
    // Both registrations are cleared only if they still point here. If another controller has
    // registered itself in the meantime, destroying this one must not take its place away.
    if (CleaningHost::Instance() == this) CleaningHost::SetInstance(nullptr);
    if (gInstance.Get() == this) gInstance.Reset();
}

void InGameMain::LogStartEvent() {
    // The sweeper can be missing when no object matches the selected slot; the event then carries
    // an empty name. Missions are told apart by their object name in front of "_start", while free
    // play uses one fixed event name.
    const std::string sweeper = ActualSweeper_ ? ActualSweeper_->name() : std::string();
    if (GameMain::ActiveGameMode == GameMain::GameMode::Freeplay) Analytics::Log("freeplay_start", "mission_start", sweeper);
    else Analytics::Log(actualMission_.MissionObjName + "_start", "mission_start", sweeper);
}

// ---------------------------------------------------------------------------------------------
// Mission set-up

void InGameMain::InitSelectedMission() {
    // The steps below depend on each other: the content decides the start point, the start point
    // places the sweeper, and the radar follows that sweeper. Each failure ends in FailSetUp and
    // an early return, so setUp_ stays false.
    GameData* gd = curGameData.Get();
    if (!gd) {
        FailSetUp("the driving scene has no profile (no object tagged \"GameData\")");
        return;
    }
    // 1. The sweeper: the selected one active, every other one off.
    ActualSweeper_.Reset();
    for (size_t i = 0; i < SweeperCarList.size(); ++i) {
        GameObject* car = SweeperCarList[i].Get();
        if (!car) continue;
        // The list position is the catalogue slot, so the order of SweeperCarList must match that
        // of the sweeper settings. An empty entry is skipped but still takes up its number.
        if (static_cast<int32_t>(i) == gd->SelectedSweeperIndex) {
            ActualSweeper_ = car;
            car->SetActive(true);
            if (CarControll* cc = car->GetComponent<CarControll>()) cc->InitializeControlButtons();
        } else {
            car->SetActive(false);
        }
    }
    // 2. The content and the points.
    if (!LoadContent()) return;
    // 3. The sweeper at the start point, the camera behind it, a fresh run state.
    PlaceSweeper();
    // 4. The radar centres on the sweeper.
    if (RadarSystem* radar = Radar()) radar->Player = ActualSweeper_.Get();
    // Set last because Awake and Start take it as the sign that content, points and run state have
    // been dealt with.
    setUp_ = true;
}

// Free play and missions take the same three steps: load the content, collect the garbage once,
// and match the three points by name. They differ in where the names come from, the
// FreeplayManager or the mission's catalogue entry. A false result means that FailSetUp has
// already run, so the caller just returns.
bool InGameMain::LoadContent() {
    GameData* gd = curGameData.Get();
    std::string error;
    if (GameMain::ActiveGameMode == GameMain::GameMode::Freeplay) {
        FreeplayManager* manager = SceneMission::LoadFreePlay(error);
        if (!manager) {
            FailSetUp(error);
            return false;
        }
        // Remembered right after loading, so that FailSetUp can destroy the content if a point
        // turns out to be missing further down.
        missionContent_ = manager->gameObject();
        // The list only grows, so without this guard a second pass would enter each item twice and
        // RemainingGarbageCount would come out too high.
        if (!garbageListBuilt_) {
            // Piles hide and show their items, so the inactive ones belong to the drive too.
            std::vector<GarbageBehaviour*> found;
            // The walk covers all the scene's roots, not just the loaded content, and includes
            // inactive children. The tag test afterwards keeps garbage that is not part of the
            // drive out of the list.
            for (GameObject* root : Engine::Get().roots())
                if (root->IsAlive()) root->GetComponentsInChildren<GarbageBehaviour>(found, true);
            for (GarbageBehaviour* g : found)
                if (g->gameObject()->CompareTag("Mission_Garbage")) MissionGarbageList_.emplace_back(g);
            garbageListBuilt_ = true;
        }
        MatchPoints(manager->StartPointName(), manager->RefillWaterPointName(), manager->EmptyTrashPointName());
    } else {
        // The scene started without the menu and without a mission: the first one.
        if (gd->SelectedMissionIndex == 0) gd->SelectedMissionIndex = 1;
        const int32_t index = gd->SelectedMissionIndex;
        // The index counts from 1 while the catalogue array counts from 0. With 20 missions, 1 to
        // 20 pass and are read from slots 0 to 19 below; 21 or a negative index stops here.
        if (index < 1 || index > gd->GameMissionData.MissionCount()) {
            FailSetUp("mission " + std::to_string(index) + " is not in the catalogue (1 to " +
                      std::to_string(gd->GameMissionData.MissionCount()) + ")");
            return false;
        }
        GameObject* content = SceneMission::LoadMission(index, error);
        if (!content) {
            FailSetUp(error);
            return false;
        }
        missionContent_ = content;
        actualMission_ = gd->GameMissionData[index - 1];
        // Looked up after the mission has loaded, so that a point arriving with the content can be
        // found as well.
        if (!MissionPointObject) MissionPointObject = GameObject::FindWithTag("MissionPoint");
        if (!garbageListBuilt_) {
            std::vector<GameObject*> found;
            GameObject::FindGameObjectsWithTag("Mission_Garbage", found);
            for (GameObject* go : found) {
                // Unlike free play, a mission leaves out items that are inactive at this moment,
                // so they do not count as remaining garbage.
                if (!go->activeInHierarchy()) continue;
                if (GarbageBehaviour* g = go->GetComponent<GarbageBehaviour>()) MissionGarbageList_.emplace_back(g);
            }
            garbageListBuilt_ = true;
        }
        MatchPoints(actualMission_.StartPosition, actualMission_.RefillWaterPoint, actualMission_.EmptyTrashPoint);
    }
    // A drive without its three points cannot be played: back to the garage.
    std::string missing;
    // All three points are tested before failing, so that one error names everything missing. With
    // only the start found, the message ends in "point(s) not in the scene: water trash".
    if (!actualMissionStartPoint) missing += " start";
    if (!actualWaterRefillPoint) missing += " water";
    if (!actualEmptyTrashPoint) missing += " trash";
    if (!missing.empty()) {
        const std::string what = GameMain::ActiveGameMode == GameMain::GameMode::Freeplay
                                     ? std::string(SceneMission::FreeplayPath)
                                     : SceneMission::MissionPath(gd->SelectedMissionIndex);
        FailSetUp(what + ": point(s) not in the scene:" + missing);
        return false;
    }
    return true;
}

// Gives the candidate points their roles by exact object name and switches off those that have
// none in this drive. An object takes one role at most, in the order start, water, trash: if the
// same name were given for start and water, the object would become the start and the water point
// would not be set here. An unknown name leaves its reference untouched, which LoadContent checks
// afterwards.
void InGameMain::MatchPoints(const std::string& start, const std::string& water, const std::string& trash) {
    for (const Ref<GameObject>& ref : MissionStartPoints) {
        GameObject* p = ref.Get();
        if (!p) continue;
        if (p->name() == start) {
            actualMissionStartPoint = p;
        } else if (p->name() == water) {
            // The new tag marks the point's role for lookups by tag. The loop walks stored
            // references, so changing a tag does not disturb it.
            p->SetTag("MissionWaterPoint");
            actualWaterRefillPoint = p;
        } else if (p->name() == trash) {
            p->SetTag("MissionTrashPoint");
            actualEmptyTrashPoint = p;
        } else {
            p->SetActive(false);
        }
    }
}

// Puts the sweeper at the start point, hands it to the camera and creates the run state. It relies
// on InitSelectedMission having chosen the car and on LoadContent having matched the start point.
void InGameMain::PlaceSweeper() {
    GameData* gd = curGameData.Get();
    GameObject* car = ActualSweeper_.Get();
    if (!car) {
        Log::Error("InGameMain: no sweeper object for catalogue slot " + std::to_string(gd->SelectedSweeperIndex));
        return;
    }
    // The car is moved before the camera is set up, because SnapToTarget has to work from the
    // car's final position and rotation, not from where it stood in the scene.
    if (GameObject* start = actualMissionStartPoint.Get())
        car->transform()->SetPositionAndRotation(start->transform()->position(), start->transform()->rotation());
    actualSweeperCarcontrol_ = car->GetComponent<CarControll>();
    CarControll* cc = actualSweeperCarcontrol_.Get();
    if (GameObject* cam = playerCamera.Get(); cam && cc) {
        if (CarSmoothFollow* follow = cam->GetComponent<CarSmoothFollow>()) {
            // The target and the car are handed over first, since the two calls that follow
            // position the camera from them. Snapping at the end avoids a visible glide across the
            // city at the start.
            follow->target = car->transform();
            follow->SetActualSweeperCar(cc);
            follow->UpdateCamPositionBasedOnSpeed();
            follow->SnapToTarget();
        }
    }
    // Each drive gets a new run state built from the selected sweeper's stored settings, replacing
    // that of the previous drive. The profile owns it; run() hands it out, and SaveSweeperState
    // writes it back.
    gd->curSweeperIngameData = std::make_shared<InGameSweeper>(gd->GameSweeperSettings[gd->SelectedSweeperIndex]);
}

// The single way out for each set-up error. It does not stop the caller, so callers have to return
// straight after it.
void InGameMain::FailSetUp(const std::string& message) {
    // One clear error; nothing half-built stays: the drive goes back to the garage.
    Log::Error("Driving scene: " + message + "; back to the garage");
    if (GameObject* content = missionContent_.Get()) Destroy(content);
    missionContent_.Reset();
    setUp_ = false;
    // The state is set before the scene load is requested, so the navigation already says garage
    // when scene 0 comes up.
    GameNavigation::SetCurrentState(GAME_STATE::GARAGE);
    Engine::Get().LoadScene(0);
}

// ---------------------------------------------------------------------------------------------
// Run state

InGameSweeper* InGameMain::run() const {
    // Null without a profile and before PlaceSweeper has created the run state, so callers have to
    // check. The pointer is borrowed from the profile's shared pointer and should not be kept
    // beyond the drive, because the next PlaceSweeper replaces the object.
    GameData* gd = curGameData.Get();
    return gd ? gd->curSweeperIngameData.get() : nullptr;
}

CarControll* InGameMain::actualSweeperCarcontrol() const { return actualSweeperCarcontrol_.Get(); }

// Copies the run state back into the profile's slot for the selected sweeper, then saves the whole
// profile. Without a profile or a run state it does nothing.
void InGameMain::SaveSweeperState() {
    GameData* gd = curGameData.Get();
    InGameSweeper* r = run();
    if (!gd || !r) return;
    // Comes before curSweeperData is read, so that the copy put into the profile carries the
    // current tank levels.
    r->UpdateActualTankLevels();
    gd->GameSweeperSettings.Set(gd->SelectedSweeperIndex, r->curSweeperData());
    gd->SaveGameData();
}

// A negative amount is a payment. Spending 80 with 50 in hand gives -30, which is stored as 0, so
// a caller that must refuse such a purchase has to compare the price first.
void InGameMain::AddCoins(int64_t amount) {
    GameData* gd = curGameData.Get();
    if (!gd) return;
    // Coins never go negative and never wrap.
    const int64_t sum = static_cast<int64_t>(gd->PlayerCoins) + amount;
    // The sum is taken in 64 bits and clamped before it is narrowed: 2147483000 + 1000 exceeds the
    // 32-bit maximum and is stored as 2147483647.
    gd->PlayerCoins = static_cast<int32_t>(std::clamp<int64_t>(sum, 0, std::numeric_limits<int32_t>::max()));
}

// With no run state the answer is false, so a drive that is not set up does not report an empty
// tank.
bool InGameMain::IsWaterTankEmpty() const {
    const InGameSweeper* r = run();
    return r && r->IsWaterTankEmpty();
}

// Follows the same rule as the water test: without a run state the cargo does not count as full.
bool InGameMain::IsCargoFull() const {
    const InGameSweeper* r = run();
    return r && r->IsCargoFull();
}

// Counted afresh from the list on each call, so there is no separate counter to keep in step with
// the items. References that no longer resolve to an item are passed over and count as done.
int32_t InGameMain::RemainingGarbageCount() const {
    int32_t n = 0;
    for (const Ref<GarbageBehaviour>& g : MissionGarbageList_)
        if (const GarbageBehaviour* item = g.Get(); item && !item->IsGarbageCleaned) ++n;
    return n;
}

GameTimeBehaviour* InGameMain::MissionTimer() const {
    // Reached directly, not by message: the timer sits on the HUD, which is hidden while paused.
    GameObject* go = GameElapsedTimeLabel.Get();
    // Null when no label is assigned or it carries no timer; Awake tests for this before starting
    // the count.
    return go ? go->GetComponent<GameTimeBehaviour>() : nullptr;
}

// Read from the database on each call, so the length follows the stored percentage and is not
// fixed at the start of the drive.
float InGameMain::TotalRefillTime() const { return mFuelRefillTime * Database::GetPercentage("refill_panel_length"); }

float InGameMain::SecondsSince(int64_t startTicks) const {
    const int64_t ms = (Time::NowTicks() - startTicks) / TimeSpan::TicksPerMillisecond;
    return static_cast<float>(ms) / 1000.0f;
}

// Looks at the panel's own active flag, so a panel switched on under a hidden parent still counts
// as showing. An unassigned panel counts as hidden.
bool InGameMain::IsShowing(const Ref<GameObject>& panel) {
    const GameObject* p = panel.Get();
    return p && p->activeSelf();
}

// Acts only on a change of state, so a panel that is already as wanted is not switched again. An
// unassigned panel is ignored.
void InGameMain::Show(const Ref<GameObject>& panel, bool on) {
    if (GameObject* p = panel.Get(); p && p->activeSelf() != on) p->SetActive(on);
}

// Searches downwards first, including inactive children, because a window is often looked up while
// it is still hidden. The parents are tried only on request, for a panel that lies inside its
// window.
BubbleWindowBehaviour* InGameMain::FindWindow(GameObject* panel, bool searchParents) {
    if (!panel) return nullptr;
    if (BubbleWindowBehaviour* w = panel->GetComponentInChildren<BubbleWindowBehaviour>(true)) return w;
    return searchParents ? panel->GetComponentInParent<BubbleWindowBehaviour>() : nullptr;
}

// Looked up on the camera at each call, so it follows playerCamera if that changes; null when
// there is no camera or it has no radar.
RadarSystem* InGameMain::Radar() const {
    GameObject* cam = playerCamera.Get();
    return cam ? cam->GetComponent<RadarSystem>() : nullptr;
}
