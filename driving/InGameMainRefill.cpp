// The refill windows: emptying the hold and filling the water tank at the mission's points, the
// refuel offer, the fuel-refill window (paid refill or the free tanker) and the video emptying.
#include "driving/InGameMain.h"

#include <algorithm>
#include <cmath>

#include "core/Format.h"
#include "core/Rounding.h"
#include "data/GameData.h"
#include "frontend/GameNavigation.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Time.h"
#include "platform/gui/Localization.h"
#include "platform/gui/UISystem.h"
#include "services/AdsHandler.h"
#include "ui/BubbleWindowBehaviour.h"
#include "ui/UILabelBehaviour.h"

namespace {
const MessageId kSetText("SetText");
const MessageId kSetPriceValue("SetPriceValue");
constexpr float kInterstitialAt = 30.0f;  // percent of a window
// Used both for the gradual emptying and for the video reward: 200 units bring 2000 coins.
constexpr int32_t kCoinsPerCargoUnit = 10;
constexpr float kPaymentStepsPerHold = 50.0f;
constexpr float kSelectedOpacity = 1.0f;
constexpr float kUnselectedOpacity = 0.7f;

// The refill steps call this every frame, and the test keeps the clip from starting over each
// time.
void StartIfSilent(AudioSource* s) {
    if (s && !s->isPlaying()) s->Play();
}
void StopIfPlaying(AudioSource* s) {
    if (s && s->isPlaying()) s->Stop();
}
void SetOpacity(GameObject* button, float alpha) {
    if (!button) return;
    if (UIWidget* w = button->GetComponent<UIWidget>()) w->alpha = alpha;
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Fuel out

void InGameMain::DisplayFouelOutMessage() {
    SetCleaningMode(false);
    PauseAudioSources(true);
    // When the state change is refused, the window's fields and the brake stay untouched, though
    // cleaning and the drive's sounds have already been stopped.
    if (!GameNavigation::SetGameState(GAME_STATE::INGAME_FUEL_REFILL)) return;
    Show(FuelRefillTankerLabel, true);
    IsAdDisplayedInRefill = false;
    // LateUpdate advances this window only while the flag is set, so the window opens idle, with
    // its progress at zero.
    IsTankerFuleRefill_ = false;
    fuelRefillPercentage_ = 0.0f;
    SetAutoBrake(true);
    UpdateUILayouts();
    InitFuelRefillContainer();
}

void InGameMain::InitFuelRefillContainer() {
    const InGameSweeper* r = run();
    if (r)
        if (GameObject* price = uiFuelRefillPriceLabel.Get())
            price->SendMessage(kSetPriceValue, r->curSweeperData().FuelRefillPrice);
    GameObject* label = FuelRefillProgressLabel.Get();
    if (!r || !label) return;
    // The percentage is cut, not rounded, so a level of 0.999 shows 99 and 100 is kept for a full
    // tank.
    const int percent = TruncToInt(static_cast<double>(r->ActualFuelLevel()) * 100.0);
    label->SendMessage(kSetText, Format(RefillPercentageText, percent));
}

// ---------------------------------------------------------------------------------------------
// Target points

void InGameMain::PlayerEnterTargetPoint(const std::string& tagName) {
    if (tagName == "MissionStartPoint") PlayerEnterHomeTargetPoint();
    if (tagName == "MissionTrashPoint") PlayerEnterEmptyTrashPoint();
    if (tagName == "MissionWaterPoint") PlayerEnterRefillWaterPoint();
}

bool InGameMain::OpenRefillWindow() {
    // The refill window at a target point: the sweeper held, the drive's sounds paused, the
    // refuel offer hidden until the home point asks for it.
    IsBaseCharbusDisplayed = false;
    if (!GameNavigation::SetGameState(GAME_STATE::INGAME_REFILL_CARGOS)) return false;
    SetAutoBrake(true);
    PauseAudioSources(true);
    Show(RefillFuelYes, false);
    Show(RefillFuelNo, false);
    cargoRefillStartTime = Time::NowTicks();
    // Must be reset together with the start time: LateUpdateRefillProcess works from the
    // difference to the previous percentage, and a value left from an earlier window would make
    // the first difference negative.
    cargoRefillPercentage_ = 0.0f;
    UpdateUILayouts();
    return true;
}

void InGameMain::PlayerEnterHomeTargetPoint() {
    const InGameSweeper* r = run();
    IsFuelRefillProgress_ = r && r->IsRefillFuelAllowed();
    if (!IsFuelRefillProgress_ || !OpenRefillWindow()) return;
    // A window opened at the home point has only the offer to show.
    PrepareFuelRefillProgress();
}

void InGameMain::PlayerEnterEmptyTrashPoint() {
    const InGameSweeper* r = run();
    // The flag selects the branch that LateUpdateRefillProcess runs. Without a run it is false and
    // no window opens.
    IsCargoEmptyProgress_ = r && r->IsEmptyCargoAllowed();
    if (IsCargoEmptyProgress_) OpenRefillWindow();
}

void InGameMain::PlayerEnterRefillWaterPoint() {
    const InGameSweeper* r = run();
    IsWaterRefillProgress_ = r && r->IsRefillWaterAllowed();
    if (IsWaterRefillProgress_) OpenRefillWindow();
}

// ---------------------------------------------------------------------------------------------
// The refill window

void InGameMain::LateUpdateRefillProcess() {
    InGameSweeper* r = run();
    if (!r) return;
    const float total = TotalRefillTime();
    const float prev = cargoRefillPercentage_;
    const float t = SecondsSince(cargoRefillStartTime);
    // Progress comes from the elapsed time, not from summed frames: 2 seconds of 5 give 40
    // percent. A total of zero or less counts as finished at once.
    cargoRefillPercentage_ = (total > 0.0f ? std::clamp(t / total, 0.0f, 1.0f) : 1.0f) * 100.0f;
    const float progress = cargoRefillPercentage_;
    if (progress >= kInterstitialAt && !IsBaseCharbusDisplayed) {
        IsBaseCharbusDisplayed = true;
        if (AdsHandler* ads = adsHandler.Get(); ads && ads->AdsEnabled()) ads->ShowInterstitial();
    }
    UILabelBehaviour* label = RefillUILabel.Get();
    if (IsCargoEmptyProgress_) {
        const int32_t capacity = r->curSweeperData().SweeperCargoCapacity();
        // Coins are paid in about fifty portions per full hold instead of every frame. A capacity
        // of 200 gives portions of 4 units; a capacity of 20 gives 0.4, which rounds to 0 and is
        // raised to 1.
        const int32_t step = std::max(1, RoundToEven(capacity / static_cast<double>(kPaymentStepsPerHold)));
        StartIfSilent(CleanCargoAudioSource.Get());
        // The share is taken from the full capacity, not from what the hold contains. Going from
        // 40 to 42 percent with a capacity of 200 adds 4 units, and a half-full hold is empty at
        // about half the window's time.
        cargoEmptied += (progress - prev) / 100.0f * static_cast<float>(capacity);
        if (cargoEmptied >= static_cast<float>(step) || progress >= 100.0f) {
            // Coins are worked out from the unrounded amount while the hold loses whole units: 4.3
            // units pay 43 coins and remove 4.
            AddCoins(RoundToEven(static_cast<double>(cargoEmptied) * kCoinsPerCargoUnit));
            r->SweeperCargoCapacity -= RoundToEven(cargoEmptied);
            cargoEmptied = 0.0f;
        }
        // Clears what the rounding of the portions may have left, since a remainder would keep the
        // window from closing.
        if (progress >= 100.0f) r->SweeperCargoCapacity = 0;
        if (label) {
            // Shows how much of the hold is free, so a cargo level of 0.25 reads 75.
            const int emptied = 100 - TruncToInt(static_cast<double>(r->ActualCargoLevel()) * 100.0);
            label->SetText(Format(RefillTrashLocalisationText, emptied));
        }
        IsCargoEmptyProgress_ = r->SweeperCargoCapacity > 0;
        if (r->SweeperCargoCapacity <= 0) {
            StopIfPlaying(CleanCargoAudioSource.Get());
            StartCloseRefillWindow();
        }
    }
    if (IsWaterRefillProgress_) {
        const int32_t capacity = r->curSweeperData().SweeperWaterCapacity();
        StartIfSilent(RefillWaterAudioSource.Get());
        // The tank follows the window's progress from empty, whatever it held when the window opened.
        r->SweeperWater = std::min(capacity, RoundToEven(progress / 100.0 * capacity));
        if (label) {
            const int percent = capacity > 0 ? TruncToInt(static_cast<double>(r->ActualWaterLevel()) * 100.0) : 100;
            label->SetText(Format(RefillWaterLocalisationText, percent));
        }
        // Rounding can fill the tank slightly early: with a capacity of 100, 99.6 percent already
        // gives 100. A capacity of zero is complete on the first pass.
        IsWaterRefillProgress_ = r->SweeperWater < capacity;
        if (!IsWaterRefillProgress_) {
            StopIfPlaying(RefillWaterAudioSource.Get());
            StartCloseRefillWindow();
        }
        if (IsFuelRefillProgress_) PrepareFuelRefillProgress();
    }
    UpdateRefillCargoSliders();
}

// Asks again whether refuelling is allowed, as the answer may have changed since the window
// opened. If not, the window closes; otherwise both buttons appear and the label turns into the
// offer.
void InGameMain::PrepareFuelRefillProgress() {
    const InGameSweeper* r = run();
    IsFuelRefillProgress_ = r && r->IsRefillFuelAllowed();
    if (!IsFuelRefillProgress_) {
        StartCloseRefillWindow();
        return;
    }
    Show(RefillFuelYes, true);
    Show(RefillFuelNo, true);
    if (UILabelBehaviour* label = RefillUILabel.Get()) {
        // Formatted in two passes: the price goes into the localized currency pattern, and the
        // result into the offer's sentence.
        const std::string price = Format(Localization::Get("CURRENCY_FORMAT"), r->curSweeperData().FuelRefillPrice);
        label->SetText(Format(RefillFuelLocalisationText, price));
    }
}

void InGameMain::StartCloseRefillWindow() {
    // Emptying and filling can both end in a request to close. Further requests are ignored until
    // BaseRefillWindowClosed clears the flag.
    if (IsRefillCargoPanelClosing) return;
    IsRefillCargoPanelClosing = true;
    BubbleWindowBehaviour* w = FindWindow(uiRefillCargosPanel.Get(), false);
    // With no window to animate, the closing work runs directly, otherwise the game would stay in
    // the refill state with the brake on.
    if (!w) {
        BaseRefillWindowClosed();
        return;
    }
    Ref<InGameMain> self(this);
    refillWindow_ = w;
    // Subscribed before CloseWindow, so an effect that ends immediately is still caught. The
    // callback goes through the Ref and does nothing if that no longer yields the controller.
    refillToken_ = w->OnCloseEffectFinished.Add([self] {
        if (InGameMain* c = self.Get()) c->BaseRefillWindowClosed();
    }, this);
    w->CloseWindow();
}

void InGameMain::BaseRefillWindowClosed() {
    IsRefillCargoPanelClosing = false;
    // Unsubscribes so that a later close of the same window can't run this handler a second time.
    // A token of zero means there is no subscription, as when no window was found.
    if (BubbleWindowBehaviour* w = refillWindow_.Get(); w && refillToken_) w->OnCloseEffectFinished.Remove(refillToken_);
    refillToken_ = 0;
    StopIfPlaying(RefillFuelAudioSource.Get());
    IsTankerFuleRefill_ = false;
    SetAutoBrake(false);
    PauseAudioSources(false);
    GameNavigation::SetGameState(GAME_STATE::INGAME);
    UpdateUILayouts();
    if (GameData* gd = curGameData.Get()) {
        // Lets the cargo and water alerts appear again the next time their conditions hold.
        gd->IsCargoFullDisplayed = false;
        gd->IsWaterEmptyDisplayed = false;
    }
    ApplyRadarGuidance();
}

// ---------------------------------------------------------------------------------------------
// The fuel-refill window

void InGameMain::LateUpdateRefillFuelProcess() {
    StartIfSilent(RefillFuelAudioSource.Get());
    // This tests the percentage computed in the previous frame, so 100 reaches the label before
    // closing starts. While the window closes, this branch repeats each frame and
    // StartFuelRefillClose ignores the extra calls.
    if (fuelRefillPercentage_ >= 100.0f) {
        StartFuelRefillClose();
        return;
    }
    if (fuelRefillPercentage_ >= kInterstitialAt && !IsAdDisplayedInRefill) {
        IsAdDisplayedInRefill = true;
        if (AdsHandler* ads = adsHandler.Get(); ads && ads->AdsEnabled()) ads->ShowInterstitial();
    }
    UpdateFuelRefillContainer();
}

void InGameMain::UpdateFuelRefillContainer() {
    // Only the progress part depends on the state; the button highlighting below runs on any call.
    if (GameNavigation::CurrentState() == GAME_STATE::INGAME_FUEL_REFILL) {
        const float total = TotalRefillTime();
        const float t = SecondsSince(fuelRefillStartTime);
        fuelRefillPercentage_ = (total > 0.0f ? std::clamp(t / total, 0.0f, 1.0f) : 1.0f) * 100.0f;
        if (GameObject* label = FuelRefillProgressLabel.Get())
            label->SendMessage(kSetText, Format(RefillPercentageText, TruncToInt(fuelRefillPercentage_)));
    }
    if (uiRefillButtons.size() > 1) {
        UISystem& ui = UISystem::Get();
        // Something has to be selected for the highlight to show, so the first button is taken
        // when nothing is. The selected button is then drawn at full opacity and the others at
        // 0.7.
        if (!ui.selectedObject()) ui.SetSelectedObject(uiRefillButtons[0].Get());
        for (const Ref<GameObject>& b : uiRefillButtons)
            SetOpacity(b.Get(), b.Get() == ui.selectedObject() ? kSelectedOpacity : kUnselectedOpacity);
    }
}

void InGameMain::StartFuelRefillClose() {
    if (IsFuelRefillWindowCloseStarted) return;
    IsFuelRefillWindowCloseStarted = true;
    BubbleWindowBehaviour* w = FindWindow(uiRefillFuelContainer.Get(), false);
    if (!w) {
        FuelRefillWindowClosed();
        return;
    }
    Ref<InGameMain> self(this);
    fuelWindow_ = w;
    fuelToken_ = w->OnCloseEffectFinished.Add([self] {
        if (InGameMain* c = self.Get()) c->FuelRefillWindowClosed();
    }, this);
    w->CloseWindow();
}

void InGameMain::FuelRefillWindowClosed() {
    if (BubbleWindowBehaviour* w = fuelWindow_.Get(); w && fuelToken_) w->OnCloseEffectFinished.Remove(fuelToken_);
    fuelToken_ = 0;
    SetAutoBrake(false);
    // The tank is filled here in one go; the percentage in the window is just a timer. The state
    // is saved afterwards so that it includes the new fuel.
    if (InGameSweeper* r = run()) r->RefillFuel();
    SaveSweeperState();
    GameNavigation::SetGameState(GAME_STATE::INGAME);
    UpdateUILayouts();
    PauseAudioSources(false);
    StopIfPlaying(RefillFuelAudioSource.Get());
    IsTankerFuleRefill_ = false;
    IsFuelRefillWindowCloseStarted = false;
    // Cleared last, after the fuel and the game state are restored, because it allows the fuel,
    // water and cargo messages again.
    if (GameData* gd = curGameData.Get()) gd->IsIngameMessageDisplayed = false;
}

// ---------------------------------------------------------------------------------------------
// Emptying by video

void InGameMain::EmptyCargoVideoReward() {
    InGameSweeper* r = run();
    if (!r) return;
    // On the run this field is the current contents of the hold, while the method of the same name
    // on curSweeperData() gives its limit. Zeroing the contents therefore doesn't affect the
    // payment below, which is widened to 64 bits before multiplying.
    r->SweeperCargoCapacity = 0;
    // The whole hold is paid, whatever it held.
    AddCoins(static_cast<int64_t>(r->curSweeperData().SweeperCargoCapacity()) * kCoinsPerCargoUnit);
    UpdateSweeperCapacitySliders();
    UpdatePlayerCoinsLabels();
    CheckIsCargoFull();
    EndTutorialDialog();
}
