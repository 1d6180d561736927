// Cleaning and scoring: the brush switch, the blinking clean button, garbage counted into the hold
// and the coins, the mission accomplished, and leaving the drive (restart or garage).
#include "driving/InGameMain.h"

#include "data/GameData.h"
#include "driving/GameTimeBehaviour.h"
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
#include "platform/gui/UISprite.h"
#include "platform/gui/UISystem.h"
#include "services/AdsHandler.h"
#include "services/Analytics.h"
#include "ui/UITweenController.h"
#include "vehicle/CarControll.h"
#include "world/GarbageBehaviour.h"
#include "world/GarbagePile.h"

namespace {
const MessageId kSetCleaningMode("SetCleaningMode");
const MessageId kSetPriceValue("SetPriceValue");
const MessageId kSetText("SetText");
constexpr float kEndBlinkNow = 100.0f;  // past any blink time: the blink ends in the next frame step

// A missing button, or one without a UIWidget, is left alone, so callers can pass whatever their
// reference yields.
void SetOpacity(GameObject* button, float alpha) {
    if (!button) return;
    if (UIWidget* w = button->GetComponent<UIWidget>()) w->alpha = alpha;
}
}  // namespace

// With a full hold the call does nothing, whichever value is passed. Otherwise the request goes to
// the car controller, and the camera and the button tween then take the state read back from the
// controller rather than the argument, so they cannot show a mode the sweeper is not in.
void InGameMain::SetCleaningMode(bool isCleaning) {
    if (IsCargoFull()) return;
    CarControll* cc = actualSweeperCarcontrol_.Get();
    if (!cc) return;
    cc->SetIsCleaning(isCleaning);
    if (GameObject* cam = playerCamera.Get()) cam->SendMessage(kSetCleaningMode, cc->IsCleaning());
    if (TweenColor* c = uiCleanButtonTweenColor.Get()) {
        if (cc->IsCleaning()) c->PlayForward();
        else c->PlayReverse();
    }
}

// The button toggles the brush, so the new state is the opposite of what the car controller
// reports now. A press also ends the blink that FlashCleanButton started, whether or not the brush
// then switches.
void InGameMain::CleanCommand() {
    if (IsCleanButtonFlashing_) CleanFlashElapsedTime = kEndBlinkNow;
    CarControll* cc = actualSweeperCarcontrol_.Get();
    // While a message has the game paused, the press answers the message: it closes the tutorial
    // dialog and toggles the brush in one go. This branch returns even without a sweeper, so the
    // gauge checks below do not run for it.
    if (IsMessageGamePaused) {
        if (ActualSweeper_ && cc) {
            EndTutorialDialog();
            SetCleaningMode(!cc->IsCleaning());
        }
        return;
    }
    if (!ActualSweeper_ || !cc) return;
    const bool cargoFull = IsCargoFull();
    const bool waterEmpty = IsWaterTankEmpty();
    if (cargoFull || waterEmpty) {
        // Refused: the gauge that explains why blinks for a while.
        if (waterEmpty) StartIndicatorBlink(WaterEmptyTweenScale.Get());
        // Both conditions are tested separately, so an empty water tank and a full hold make both
        // gauges blink on the same press.
        if (cargoFull) StartIndicatorBlink(CargoFullTweenScale.Get());
        return;
    }
    SetCleaningMode(!cc->IsCleaning());
}

// Sets up the pulse only when none is running. A call during a blink just puts the elapsed time
// back to zero, which lengthens the blink without restarting the tween or making the button jump.
void InGameMain::FlashCleanButton() {
    if (!IsCleanButtonFlashing_) {
        if (TweenScale* t = uiCleanButtonTweenScale.Get()) {
            IsCleanButtonFlashing_ = true;
            t->from = glm::vec3(1.0f);
            t->to = glm::vec3(1.2f, 1.2f, 1.0f);
            t->style = UITweenStyle::PingPong;
            t->SetEnabled(true);
        }
    }
    CleanFlashElapsedTime = 0.0f;
    GameData* gd = curGameData.Get();
    // The explanation comes up on the first flash for a profile. The flag is saved at once, so
    // leaving the game straight afterwards does not bring the message back.
    if (gd && !gd->IsCleanTutorialMessageDisplayed) {
        DisplayCleaningTutorialMessage();
        gd->IsCleanTutorialMessageDisplayed = true;
        gd->SaveGameData();
    }
}

// Books one cleaned item: hold first, then coins, then the displays, and the full check last
// because it has to see the level that includes this item. Without the item, the game data or a
// current run, nothing is counted.
void InGameMain::GarbageCleared(GarbageBehaviour* garbage) {
    GameData* gd = curGameData.Get();
    InGameSweeper* r = run();
    if (!garbage || !gd || !r) return;
    // The same item reported twice in one frame counts once.
    if (clearedFrame_ != Time::frameCount()) {
        // The list of items seen belongs to a single frame; the first report in a new frame
        // empties it. It therefore stays short enough for the plain search below.
        clearedFrame_ = Time::frameCount();
        clearedThisFrame_.clear();
    }
    for (const Ref<GarbageBehaviour>& seen : clearedThisFrame_)
        if (seen.Get() == garbage) return;
    clearedThisFrame_.emplace_back(garbage);

    const GarbageItem item = gd->GameGarbageData[garbage->GarbageType];
    r->AddGarbageToCargo(item.CargoSpace);
    AddCoins(item.RewardCoin);
    UpdateGarbageLeftLabel();
    UpdateSweeperCapacitySliders();
    CheckIsCargoFull();
    // Piles matter in free play only. A mission is judged over its whole garbage list by
    // CheckMissionAccomplish.
    if (GameMain::ActiveGameMode == GameMain::GameMode::Freeplay) {
        if (GarbagePile* pile = garbage->Pile()) pile->OnGarbageCleaned(garbage);
    }
}

// The flag limits this to one analytics event however many items are collected while it stays set.
void InGameMain::OnGarbageCollected() {
    if (garbageCollectEventSent) return;
    if (GameMain::ActiveGameMode == GameMain::GameMode::Freeplay) Analytics::Log("freeplay_clean");
    else if (actualMission_.MissionIndex <= 4) Analytics::Log(actualMission_.MissionObjName + "_clean");
    else Log::Error("Unhandled game mode: " + DescribeEnum(GameMain::ActiveGameMode).NameOf(static_cast<int64_t>(GameMain::ActiveGameMode)));
    garbageCollectEventSent = true;
}

void InGameMain::OnGarbagePileCleared(GarbagePile* /*pile*/) {
    if (GameMain::ActiveGameMode != GameMain::GameMode::Freeplay) return;
    // The presence of the key is tested, not its value, so once it has been written the hint to
    // stop cleaning does not appear again.
    if (StoredSettings::HasKey("FreeplayStopCleanShown")) return;
    DisplayStopCleaningMessage();
    StoredSettings::SetInt("FreeplayStopCleanShown", 1);
}

// Safe to call repeatedly: it returns until all conditions hold, and moving to
// INGAME_MISSION_ACCOMPLISH makes the state check turn away later calls, so the reward is paid
// once per finish.
void InGameMain::CheckMissionAccomplish() {
    if (GameMain::ActiveGameMode == GameMain::GameMode::Freeplay) return;
    // An item whose object no longer exists counts as cleaned, and so does an empty list. A single
    // live item not yet cleaned is enough to hold the mission open.
    for (const Ref<GarbageBehaviour>& g : MissionGarbageList_)
        if (const GarbageBehaviour* item = g.Get(); item && !item->IsGarbageCleaned) return;
    const InGameSweeper* r = run();
    // Cleaning the last item is not enough while the hold is full: at a level of 1.0 the mission
    // stays open until the hold has been emptied below that.
    if (r && r->ActualCargoLevel() >= 1.0f) return;
    if (GameNavigation::CurrentState() != GAME_STATE::INGAME) return;

    SetCleaningMode(false);
    const int32_t reward = actualMission_.AccomplishCoin;
    GameTimeBehaviour* timer = MissionTimer();
    // The clock is stopped here, before its value is read further down, so the recorded time is
    // the time of the finish.
    if (timer) timer->EndGameTime();
    OnGamePause(true);
    GameNavigation::SetGameState(GAME_STATE::INGAME_MISSION_ACCOMPLISH);
    Analytics::Log(actualMission_.MissionObjName + "_finished", "mission_finished",
                   ActualSweeper_ ? ActualSweeper_->name() : std::string());
    UpdateUILayouts();
    if (GameObject* label = uiAccomplishCoinRewardLabel.Get()) label->SendMessage(kSetPriceValue, reward);
    // Without a timer the largest TimeSpan stands for "no time"; ShowAccomplishTimes recognises
    // it.
    TimeSpan time = TimeSpan::MaxValue();
    if (timer) time = timer->TimerValue();
    if (GameData* gd = curGameData.Get()) {
        // The result goes into the game data before ShowAccomplishTimes reads the best time back,
        // so a record set by this run is the one on the panel.
        gd->UpdateActualMissionData(time, true);
        gd->UnlockNextMission(gd->SelectedMissionIndex);
    }
    ShowAccomplishTimes(time);
    AddCoins(reward);
    SaveSweeperState();
    if (AudioSource* jingle = missionAcomplishSource.Get()) jingle->Play();
    if (uiMissionAccompishButtons.size() >= 2) {
        UISystem::Get().SetSelectedObject(uiMissionAccompishButtons[0].Get());
        SetOpacity(uiMissionAccompishButtons[0].Get(), 1.0f);
        SetOpacity(uiMissionAccompishButtons[1].Get(), 1.0f);
    }
}

void InGameMain::ShowAccomplishTimes(TimeSpan time) {
    const std::string& format = Localization::Get("TIME_FORMAT_TEXT");
    // The "no time" value is passed on as -1 milliseconds; formatted as it is, it would come out
    // as an enormous duration.
    auto text = [&](TimeSpan t) {
        return t == TimeSpan::MaxValue() ? GameTimeBehaviour::GetTimeString(format, -1.0)
                                         : GameTimeBehaviour::GetTimeString(format, t.TotalMilliseconds());
    };
    if (GameObject* label = uiAccomplishTimeLabel.Get()) label->SendMessage(kSetText, text(time));
    // The selected mission counts from 1 and the records from 0: mission 1 reads record 0. An
    // index outside 1 to MissionCount, such as one that names no mission, leaves the best-time
    // label unchanged.
    const GameData* gd = curGameData.Get();
    GameObject* best = uiAccomplishBestTimeLabel.Get();
    if (gd && best && gd->SelectedMissionIndex >= 1 && gd->SelectedMissionIndex <= gd->GameMissionData.MissionCount())
        best->SendMessage(kSetText, text(gd->GameMissionData[gd->SelectedMissionIndex - 1].BestMissionTime));
}

// ---------------------------------------------------------------------------------------------
// Leaving the drive

void InGameMain::LeaveMission(bool restart) {
    // Kept in a member and not captured, because the end reads it when it runs: if the player
    // picks the other button while the window is still closing, the later choice wins.
    leaveRestart_ = restart;
    auto end = [this] {
        if (leaveRestart_) GameOverRestartMission();
        else GameOverGoToGarage();
    };
    // Only the accomplished screen has a window to close first; from any other state the drive is
    // left at once.
    if (GameNavigation::CurrentState() != GAME_STATE::INGAME_MISSION_ACCOMPLISH) {
        end();
        return;
    }
    std::vector<UITweenController*> controllers;
    if (GameObject* panel = uiMissionComplettedContainer.Get()) panel->GetComponentsInChildren(controllers, true);
    if (controllers.empty()) {
        end();
        return;
    }
    // The end runs once the first window has closed.
    if (UITweenController* old = leaveController_.Get(); old && leaveToken_) old->OnCloseEffectFinished.Remove(leaveToken_);
    // Only the first controller carries the continuation, although all of them are closed, so the
    // end runs once and not once per window. The handler is added before the closing starts, so
    // even an immediate finish finds it.
    leaveController_ = controllers.front();
    leaveToken_ = controllers.front()->OnCloseEffectFinished.Add(end, this);
    for (UITweenController* c : controllers) c->CloseWindow();
}

// Restarts by loading the driving scene again. The close handler is taken off first, so it cannot
// fire a second time. An open message, or a state change that GameNavigation refuses, keeps the
// player where they are, though the ad has been requested by then.
void InGameMain::GameOverRestartMission() {
    if (AdsHandler* ads = adsHandler.Get()) ads->ShowInterstitial();
    if (GameNavigation::CurrentState() == GAME_STATE::INGAME_MISSION_ACCOMPLISH) {
        if (UITweenController* c = leaveController_.Get(); c && leaveToken_) c->OnCloseEffectFinished.Remove(leaveToken_);
        leaveToken_ = 0;
    }
    if (IsMessageGamePaused || !GameNavigation::SetGameState(GAME_STATE::INGAME)) return;
    UpdateUIToLoading();
    Engine::Get().LoadScene(1);
}

void InGameMain::GameOverGoToGarage() {
    if (AdsHandler* ads = adsHandler.Get()) ads->ShowInterstitial();
    if (GameNavigation::CurrentState() == GAME_STATE::INGAME_MISSION_ACCOMPLISH) {
        if (UITweenController* c = leaveController_.Get(); c && leaveToken_) c->OnCloseEffectFinished.Remove(leaveToken_);
        leaveToken_ = 0;
    }
    if (IsMessageGamePaused || !GameNavigation::SetGameState(GAME_STATE::GARAGE)) return;
    // Saved only once the move to the garage is accepted, and before the scene that holds the
    // sweeper is replaced.
    SaveSweeperState();
    Engine::Get().LoadScene(0);
}
