// The controller's frame step: fuel and water use, the cargo-full and water-empty alerts, the
// gauges, the blinking indicators and radar points, and the automatic brake.
#include "driving/InGameMain.h"

#include <algorithm>

#include "data/GameData.h"
#include "frontend/GameMain.h"
#include "frontend/GameNavigation.h"
#include "platform/engine/Time.h"
#include "platform/gui/TweenColor.h"
#include "platform/gui/TweenScale.h"
#include "platform/gui/UISlider.h"
#include "vehicle/CarControll.h"

namespace {
const MessageId kSetAutoBrake("SetAutoBrake");
const MessageId kUnsetAutoBrake("UnsetAutoBrake");
const MessageId kSetCleaningMode("SetCleaningMode");
// Both the clean button's flashing and the gauge indicators stop after this many seconds, each
// with its own elapsed-time field.
constexpr float kBlinkSeconds = 5.0f;       // clean button and gauge indicators
// A point changes between shown and hidden every half second, so a full blink takes about one
// second.
constexpr float kRadarBlinkSeconds = 0.5f;  // one half of a radar point's blink

void SetSlider(UISlider* slider, float value) {
    if (slider) slider->SetValueSilently(value);
}
}  // namespace

// Does nothing until setUp_ is set. The two blink timers run before the water and cargo checks, so
// a blink started by an alert in this frame begins counting in the next one. The game state is
// read afresh at each step: once a water alert has moved it away from INGAME, SimulateFuelUsage
// later in the same frame returns without counting.
void InGameMain::LateUpdate() {
    if (!setUp_) return;
    UpdateCleanButtonBlink();
    UpdateContainerBlink();
    SimulateWaterUsage();
    // Runs even when no water was used in this frame, so a tank that is already empty is noticed
    // without cleaning. The display flags keep it from repeating the alert.
    CheckWaterIsEmpty();
    if (GameNavigation::CurrentState() == GAME_STATE::INGAME_REFILL_CARGOS) LateUpdateRefillProcess();
    if (GameNavigation::CurrentState() == GAME_STATE::INGAME_FUEL_REFILL && IsTankerFuleRefill_)
        LateUpdateRefillFuelProcess();
    SimulateFuelUsage();
    UpdateRadarBlink();
    if (!IsGamePaused) {
        CheckMissionAccomplish();
        CheckIsCargoFull();
    }
    HandleDeviceKeyEvents();
}

void InGameMain::UpdateCleanButtonBlink() {
    if (!IsCleanButtonFlashing_) return;
    CleanFlashElapsedTime += Time::deltaTime();
    if (CleanFlashElapsedTime > kBlinkSeconds) {
        CleanFlashElapsedTime = 0.0f;
        IsCleanButtonFlashing_ = false;
        if (TweenScale* t = uiCleanButtonTweenScale.Get()) t->SetEnabled(false);
    }
}

void InGameMain::UpdateContainerBlink() {
    if (!IsContainerControlFlashing_) return;
    ContainerControlFlashElapsedTime += Time::deltaTime();
    if (ContainerControlFlashElapsedTime <= kBlinkSeconds) return;
    IsContainerControlFlashing_ = false;
    ContainerControlFlashElapsedTime = 0.0f;
    // The flag and the timer are shared and don't tell which indicator is playing, so all three
    // tweens are stopped. Each is also sampled at its start, otherwise an indicator could stay
    // frozen at a scale from the middle of its blink.
    for (TweenScale* t : {FuelEmptyTweenScale.Get(), WaterEmptyTweenScale.Get(), CargoFullTweenScale.Get()}) {
        if (!t) continue;
        t->SetEnabled(false);
        t->ResetToBeginning();
        t->Sample(0.0f, false);
    }
    for (UISlider* s : {SweeperWaterLevelSlider.Get(), SweeperCargoLevelSlider.Get()})
        if (s) s->transform()->SetLocalScale(glm::vec3(1.0f));
}

// A tween that is already playing is left alone and the timer isn't touched, so repeated calls
// can't prolong its blink. Starting a different tween does restart the shared five seconds, for
// whichever indicators are running.
void InGameMain::StartIndicatorBlink(TweenScale* tween) {
    if (!tween || tween->isPlaying()) return;
    IsContainerControlFlashing_ = true;
    ContainerControlFlashElapsedTime = 0.0f;
    tween->PlayForward();
}

void InGameMain::SimulateFuelUsage() {
    InGameSweeper* r = run();
    if (!r || IsGamePaused || GameNavigation::CurrentState() != GAME_STATE::INGAME) return;
    FuelWeightLossElapsedTime += Time::deltaTime();
    if (FuelWeightLossElapsedTime < FuelWeightLossDeltaTime) return;
    // The timer restarts from zero instead of keeping the excess, so a frame makes at most one
    // tick. With an interval of 1.0 and 1.02 seconds elapsed, the 0.02 is dropped.
    FuelWeightLossElapsedTime = 0.0f;
    const CarControll* cc = actualSweeperCarcontrol_.Get();
    // Consumption depends on whether the sweeper is cleaning. Without a car controller it counts
    // as not cleaning.
    r->SweeperFuel -= r->getFuelConsume(cc && cc->IsCleaning());
    if (r->SweeperFuel <= 0) {
        r->SweeperFuel = 0;
        GameData* gd = curGameData.Get();
        // If another message is up, the fuel window is only put off: the empty tank is tested
        // again at each later fuel tick, and the window opens once the flag is clear.
        if (gd && !gd->IsIngameMessageDisplayed) {
            gd->IsIngameMessageDisplayed = true;
            DisplayFouelOutMessage();
        }
    }
    UpdateSweeperCapacitySliders();
}

void InGameMain::SimulateWaterUsage() {
    InGameSweeper* r = run();
    const CarControll* cc = actualSweeperCarcontrol_.Get();
    if (!r || IsGamePaused || !ActualSweeper_ || GameNavigation::CurrentState() != GAME_STATE::INGAME) return;
    // Time counts only while cleaning, and a partly elapsed interval is kept until cleaning
    // resumes. A sweeper with a capacity below 1 uses no water.
    if (!cc || !cc->IsCleaning() || r->curSweeperData().SweeperWaterCapacity() < 1) return;
    WaterWeightLossElapsedTime += Time::deltaTime();
    // The water tick fires once the interval is passed, not when it is reached.
    if (WaterWeightLossElapsedTime <= WaterWeightLossDeltaTime) return;
    WaterWeightLossElapsedTime = 0.0f;
    r->SweeperWater -= r->WaterConsume();
    if (r->SweeperWater <= 0) r->SweeperWater = 0;
    // Checked at once so that the alert precedes the gauge update. The second check from
    // LateUpdate then stops at the flags set here.
    CheckWaterIsEmpty();
    UpdateSweeperCapacitySliders();
}

void InGameMain::CheckWaterIsEmpty() {
    GameData* gd = curGameData.Get();
    InGameSweeper* r = run();
    // IsIngameMessageDisplayed is shared with the fuel and cargo alerts and lets one message
    // through at a time. IsWaterEmptyDisplayed holds back this alert until BaseRefillWindowClosed
    // clears it.
    if (!gd || !r || gd->IsIngameMessageDisplayed || gd->IsWaterEmptyDisplayed) return;
    if (r->SweeperWater > 0 || r->curSweeperData().SweeperWaterCapacity() <= 0) return;
    // The refill window fills the tank from empty: that is no alarm.
    if (IsWaterRefillProgress_ && GameNavigation::CurrentState() == GAME_STATE::INGAME_REFILL_CARGOS) return;
    // Both flags go up before the calls below, so anything there that leads back to this check
    // returns at the guard.
    gd->IsIngameMessageDisplayed = true;
    gd->IsWaterEmptyDisplayed = true;
    SetCleaningMode(false);
    PauseAudioSources(true);
    GameNavigation::SetGameState(GAME_STATE::INGAME_MESSAGE_PANEL);
    UpdateUILayouts();
    r->SweeperWater = 0;
    if (CarControll* cc = actualSweeperCarcontrol_.Get()) {
        cc->SetIsCleaning(false);
        // The camera is sent the state read back from the controller, after cleaning was switched
        // off, so the two agree.
        if (GameObject* cam = playerCamera.Get()) cam->SendMessage(kSetCleaningMode, cc->IsCleaning());
    }
    DisplayWaterTankEmptyMessage();
    if (TweenColor* c = uiCleanButtonTweenColor.Get()) c->PlayReverse();
    if (TweenScale* t = WaterEmptyTweenScale.Get()) {
        t->PlayForward();
        IsContainerControlFlashing_ = true;
    }
    SetIsFlashingRefillWaterPointOnRadar(true);
}

void InGameMain::CheckIsCargoFull() {
    GameData* gd = curGameData.Get();
    InGameSweeper* r = run();
    // LateUpdate checks water first, so if both conditions arise in one frame the water alert
    // takes the message flag and this one waits until it is cleared.
    if (!gd || !r || !r->IsCargoFull() || gd->IsIngameMessageDisplayed || gd->IsCargoFullDisplayed) return;
    gd->IsIngameMessageDisplayed = true;
    gd->IsCargoFullDisplayed = true;
    if (CarControll* cc = actualSweeperCarcontrol_.Get()) {
        cc->SetIsCleaning(false);
        if (GameObject* cam = playerCamera.Get()) cam->SendMessage(kSetCleaningMode, cc->IsCleaning());
    }
    GameNavigation::SetGameState(GAME_STATE::INGAME_MESSAGE_PANEL);
    UpdateUILayouts();
    DisplayCargoFullMessage();
    if (TweenColor* c = uiCleanButtonTweenColor.Get()) c->PlayReverse();
    if (TweenScale* t = CargoFullTweenScale.Get()) {
        t->PlayForward();
        // The shared timer isn't restarted here. UpdateContainerBlink zeroes it at the end of each
        // blink, and a blink that is still running keeps its original end.
        IsContainerControlFlashing_ = true;
    }
    SetIsFlashingEmptyTrashPointOnRadar(true);
}

// Reaches just the cars active in the hierarchy at this moment. The refill windows call it with
// true on opening and with false once closed, so both calls are needed to get the sweeper moving
// again.
void InGameMain::SetAutoBrake(bool IsAutoBrake) {
    for (const Ref<GameObject>& ref : SweeperCarList)
        if (GameObject* car = ref.Get(); car && car->activeInHierarchy())
            car->SendMessage(IsAutoBrake ? kSetAutoBrake : kUnsetAutoBrake);
}

void InGameMain::UpdateSweeperCapacitySliders() {
    if (const InGameSweeper* r = run()) {
        SetSlider(SweeperFuelLevelSlider.Get(), r->ActualFuelLevel());
        if (UISlider* water = SweeperWaterLevelSlider.Get()) {
            // A sweeper with zero water capacity has its water gauge hidden and its level isn't
            // read. SetActive is called only when the visibility really changes.
            const bool hasTank = r->curSweeperData().SweeperWaterCapacity() != 0;
            if (water->gameObject()->activeSelf() != hasTank) water->gameObject()->SetActive(hasTank);
            if (hasTank) water->SetValueSilently(r->ActualWaterLevel());
        }
        SetSlider(SweeperCargoLevelSlider.Get(), r->ActualCargoLevel());
    }
    UpdatePlayerCoinsLabels();
}

void InGameMain::UpdateRefillCargoSliders() {
    if (const InGameSweeper* r = run()) {
        SetSlider(RefillFuelLevelSlider.Get(), r->ActualFuelLevel());
        SetSlider(RefillWaterLevelSlider.Get(), r->ActualWaterLevel());
        SetSlider(RefillCargoLevelSlider.Get(), r->ActualCargoLevel());
    }
    UpdatePlayerCoinsLabels();
}

// ---------------------------------------------------------------------------------------------
// Radar guidance: one point blinks, the other two stay visible.

void InGameMain::SetPointVisible(GameObject* point, bool visible) {
    if (point && point->activeSelf() != visible) point->SetActive(visible);
}

void InGameMain::TogglePointVisible(GameObject* point) {
    if (point) point->SetActive(!point->activeSelf());
}

// Switching one blink on clears the other two flags, so at most one point blinks after such a
// call. The other two points are then shown explicitly, because their blink may have stopped in
// its hidden half.
void InGameMain::SetIsFlasingMissionPointOnRadar(bool value) {
    _isFlasingMissionPointOnRadar = value;
    if (!value) return;
    _isFlashingRefillWaterPointOnRadar = _isFlashingEmptyTrashPointOnRadar = false;
    SetPointVisible(actualWaterRefillPoint.Get(), true);
    SetPointVisible(actualEmptyTrashPoint.Get(), true);
}

void InGameMain::SetIsFlashingRefillWaterPointOnRadar(bool value) {
    _isFlashingRefillWaterPointOnRadar = value;
    if (!value) return;
    _isFlasingMissionPointOnRadar = _isFlashingEmptyTrashPointOnRadar = false;
    SetPointVisible(MissionPointObject.Get(), true);
    SetPointVisible(actualEmptyTrashPoint.Get(), true);
}

void InGameMain::SetIsFlashingEmptyTrashPointOnRadar(bool value) {
    _isFlashingEmptyTrashPointOnRadar = value;
    if (!value) return;
    _isFlasingMissionPointOnRadar = _isFlashingRefillWaterPointOnRadar = false;
    SetPointVisible(MissionPointObject.Get(), true);
    SetPointVisible(actualWaterRefillPoint.Get(), true);
}

// The mission point blinks in Mission mode alone and has its own timer. The water and trash points
// can share one, since their setters exclude each other when switching on. Each toggle flips the
// point's own active state, so no separate blink phase is stored.
void InGameMain::UpdateRadarBlink() {
    const float dt = Time::deltaTime();
    if (GameMain::ActiveGameMode == GameMain::GameMode::Mission && _isFlasingMissionPointOnRadar) {
        MissionPointFlashElapsedTime += dt;
        if (MissionPointFlashElapsedTime >= kRadarBlinkSeconds) {
            MissionPointFlashElapsedTime = 0.0f;
            TogglePointVisible(MissionPointObject.Get());
        }
    }
    if (_isFlashingRefillWaterPointOnRadar || _isFlashingEmptyTrashPointOnRadar) {
        HomePointFlashElapsedTime += dt;
        if (HomePointFlashElapsedTime >= kRadarBlinkSeconds) {
            HomePointFlashElapsedTime = 0.0f;
            if (_isFlashingRefillWaterPointOnRadar) TogglePointVisible(actualWaterRefillPoint.Get());
            if (_isFlashingEmptyTrashPointOnRadar) TogglePointVisible(actualEmptyTrashPoint.Get());
        }
    }
}

void InGameMain::ApplyRadarGuidance() {
    // When both hold, the trash point wins.
    const bool waterEmpty = IsWaterTankEmpty();
    const bool cargoFull = IsCargoFull();
    if (waterEmpty || cargoFull) {
        // The order of these two calls decides the winner: with an empty tank and a full hold, the
        // first sets the water flag, then the second clears it, leaves the water point steadily
        // visible and makes the trash point blink.
        if (waterEmpty) SetIsFlashingRefillWaterPointOnRadar(true);
        if (cargoFull) SetIsFlashingEmptyTrashPointOnRadar(true);
    } else {
        SetIsFlasingMissionPointOnRadar(true);
    }
}
