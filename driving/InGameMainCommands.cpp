// The in-game shell: command dispatch, keys, pause and resume, the options panel, the message
// windows and the refresh of every panel from the navigation state.
#include "driving/InGameMain.h"

#include "data/GameData.h"
#include "driving/GameTimeBehaviour.h"
#include "frontend/GameMain.h"
#include "frontend/GameNavigation.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/gui/Localization.h"
#include "platform/gui/UISlider.h"
#include "platform/gui/UISprite.h"
#include "platform/gui/UISystem.h"
#include "platform/gui/UIToggle.h"
#include "services/AdsHandler.h"
#include "ui/BubbleWindowBehaviour.h"
#include "ui/ButtonEventListener.h"
#include "ui/RadarSystem.h"
#include "vehicle/CarControll.h"
#include "world/GarbageBehaviour.h"

namespace {
const MessageId kOnPauseGame("OnPauseGame");
const MessageId kOnResumeGame("OnResumeGame");
// Carries the pause flag as its argument, so one message serves both directions, whereas pausing
// and resuming the car itself use two messages without an argument.
const MessageId kStopEngineSound("StopEngineSound");
const MessageId kSetText("SetText");
const MessageId kSetPriceValue("SetPriceValue");

// The developer page of the game's maker in the app store.
constexpr const char* kMoreGamesUrl = "https://play.google.com/store/apps/developer?id=Vardello+Games";
// Opacities for key navigation. Only the fuel-refill buttons are dimmed when they lose the
// selection; the accomplished panel passes dimOthers as false.
constexpr float kSelectedOpacity = 1.0f;
constexpr float kUnselectedOpacity = 0.7f;
constexpr int kHighQuality = 4;
constexpr int kLowQuality = 1;

/// The audio source a component's field of that name refers to, or null.
AudioSource* FieldAudioSource(Component* c, std::string_view field) {
    if (!c || !c->IsAlive()) return nullptr;
    const MemberInfo* m = c->GetClassInfo()->FindMember(field);
    // The address in the field table carries no type, so the declared type must be checked before
    // the cast below. A missing field, a plain value or a reference to another class gives null.
    // The class name must match exactly.
    if (!m || !m->address || m->type->kind != TypeKind::ComponentRef || !m->type->refTarget ||
        m->type->refTarget->name != AudioSource::ClassName())
        return nullptr;
    return static_cast<Ref<AudioSource>*>(m->address(c))->Get();
}

void SetOpacity(GameObject* button, float alpha) {
    if (!button) return;
    if (UIWidget* w = button->GetComponent<UIWidget>()) w->alpha = alpha;
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Commands

void InGameMain::OnClick(GAME_EVENT curEvent) {
    // While a message window holds the game, options, back, pause and resume are ignored here,
    // because each would change the state or resume the world under the open window. The OK
    // command is not held back, since it is what closes that window.
    const bool held = IsMessageGamePaused;
    GameData* gd = curGameData.Get();
    InGameSweeper* r = run();
    switch (curEvent) {
        case GAME_EVENT::BTN_OPTIONS:
            // A refused state change leaves everything as it was: the panels are refreshed and the
            // listeners attached only after the navigation has accepted the new state.
            if (!held && GameNavigation::SetGameState(GAME_STATE::INGAME_OPTIONS)) {
                UpdateUILayouts();
                AttachOptionsEventListener();
            }
            break;
        case GAME_EVENT::BTN_MOREGAMES: Application::OpenURL(kMoreGamesUrl); break;
        case GAME_EVENT::BTN_BACK:
            if (!held && GameNavigation::SetGameState(GameNavigation::LastState())) {
                UpdateUILayouts();
                // LastState is read again after the change, when it is expected to name the panel
                // just left. Going back from the options thus gives INGAME_OPTIONS here, and only
                // then are settings saved and listeners removed.
                if (GameNavigation::LastState() == GAME_STATE::INGAME_OPTIONS) {
                    if (bIsSettingsChanged && gd) gd->SaveGameData();
                    else SaveSweeperState();
                    bIsSettingsChanged = false;
                    DetachOptionsEventListener();
                }
            }
            break;
        case GAME_EVENT::BTN_PAUSE:
            // The navigation is asked first, so a refused change does not leave the world paused
            // without its panel. UpdateUILayouts comes last because it reads the new state.
            if (!held && GameNavigation::SetGameState(GAME_STATE::PAUSE)) {
                OnGamePause(true);
                UpdateUILayouts();
            }
            break;
        case GAME_EVENT::BTN_CLEAN: CleanCommand(); break;
        case GAME_EVENT::BTN_RESUME:
            if (!held && GameNavigation::SetGameState(GAME_STATE::INGAME)) {
                OnGamePause(false);
                UpdateUILayouts();
            }
            break;
        case GAME_EVENT::BTN_RESTRAT: LeaveMission(true); break;
        case GAME_EVENT::BTN_GARAGE: LeaveMission(false); break;
        case GAME_EVENT::BTN_INGAMEPOPUP_OK: EndTutorialDialog(); break;
        case GAME_EVENT::BTN_FUEL_REFILL_YES:
            // The price may use up the last coin: 50 coins against a price of 50 pass and leave 0.
            // With too few coins nothing happens and the window stays open. Coins and fuel both
            // change before SaveSweeperState, so one save holds the two together.
            if (gd && r && gd->PlayerCoins >= r->curSweeperData().FuelRefillPrice) {
                AddCoins(-static_cast<int64_t>(r->curSweeperData().FuelRefillPrice));
                r->RefillFuel();
                SaveSweeperState();
                UpdateRefillCargoSliders();
                StartCloseRefillWindow();
            }
            break;
        case GAME_EVENT::BTN_FUEL_REFILL_NO:
            StartCloseRefillWindow();
            // The panel is hidden below before its closing animation could end, which would leave
            // the window closing for good: finish the close now.
            if (IsRefillCargoPanelClosing) BaseRefillWindowClosed();
            // Control goes back to the drive whether or not the close was forced above. The state
            // must be INGAME before UpdateUILayouts runs, or the refill panel would be shown
            // again.
            SetAutoBrake(false);
            PauseAudioSources(false);
            GameNavigation::SetGameState(GAME_STATE::INGAME);
            UpdateUILayouts();
            break;
        case GAME_EVENT::BTN_INGAME_REFILL_FUEL: {
            const int32_t price = r ? r->curSweeperData().FuelRefillPrice : 0;
            Log::Debug("refill fuel");
            Log::Debug(std::string("tanker: ") + (IsTankerFuleRefill_ ? "True" : "False"));
            Log::Debug("coins: " + std::to_string(gd ? gd->PlayerCoins : 0));
            Log::Debug("price: " + std::to_string(price));
            // Once the tanker has been ordered, the instant refill is no longer sold. This test
            // also stops the purchase when there is no run, in which case the price of 0 was only
            // a value for the log.
            if (IsTankerFuleRefill_ || !gd || !r) break;
            if (gd->PlayerCoins >= price) {
                AddCoins(-static_cast<int64_t>(price));
                // This case takes the coins and starts the close; unlike BTN_FUEL_REFILL_YES it
                // does not call RefillFuel itself.
                StartFuelRefillClose();
            }
            break;
        }
        case GAME_EVENT::BTN_WAIT_FOR_TANKER:
            IsTankerFuleRefill_ = true;
            // The wait counts from this moment, so the start time and the percentage are reset
            // together. A percentage left from an earlier refill would otherwise show as progress
            // already made.
            fuelRefillStartTime = Time::NowTicks();
            fuelRefillPercentage_ = 0.0f;
            Show(FuelRefillTankerLabel, false);
            break;
        case GAME_EVENT::BTN_DEVCHEAT:
            if (!r || !gd) break;
            r->SweeperFuel = 0;
            // Far above FuelWeightLossDeltaTime, which is 1 second by default, so the next fuel
            // tick is already overdue and the empty tank need not wait for it.
            FuelWeightLossElapsedTime = 1000000.0f;
            r->SweeperCargoCapacity = gd->SelectedSweeperData().CargoCapacity;
            break;
        case GAME_EVENT::DEV_WATER_EMPTY:
            if (r) r->SweeperWater = 0;
            break;
        case GAME_EVENT::DEV_FUEL_EMPTY:
            if (r) r->SweeperFuel = 0;
            break;
        case GAME_EVENT::DEV_TRASH_FULL:
            if (!r || !gd) break;
            r->SweeperCargoCapacity = gd->SelectedSweeperData().SweeperCargoCapacity();
            CheckIsCargoFull();
            break;
        case GAME_EVENT::DEV_MISSION_FINISH:
            // The items are only marked as cleaned; the usual CheckMissionAccomplish then decides,
            // so this command goes through the same ending as a real drive.
            for (const Ref<GarbageBehaviour>& g : MissionGarbageList_)
                if (GarbageBehaviour* item = g.Get()) item->IsGarbageCleaned = true;
            CheckMissionAccomplish();
            break;
        case GAME_EVENT::BTN_EMPTYCARGOVIDEO:
            // Asked again although DisplayCargoFullMessage checked the same conditions before
            // showing the button: the ad may no longer be available by the time the player presses
            // it.
            if (AdsHandler* ads = adsHandler.Get(); ads && ads->AdsEnabled() && ads->CanShowRewardedAd()) {
                // The handlers of an earlier press are dropped first, because Add would otherwise
                // stack them and one ad could give the reward twice. Clear removes every
                // subscriber of these two events, not just this controller's.
                ads->OnRewardedEarnedAndClosed.Clear();
                ads->OnRewardEarnedEvent.Clear();
                // The driving scene can end before the ad reports back. The callback therefore
                // holds a Ref and does nothing when the controller is gone.
                Ref<InGameMain> self(this);
                ads->OnRewardedEarnedAndClosed.Add([self] {
                    if (InGameMain* c = self.Get()) c->EmptyCargoVideoReward();
                });
                ads->ShowRewarded();
            }
            break;
        default: break;
    }
}

// ---------------------------------------------------------------------------------------------
// Keys (the phone's back key arrives as Escape)

void InGameMain::HandleDeviceKeyEvents() {
    // The state is taken once, before any key acts. If Enter closes a message and the state
    // changes, the panel checks further down still use the old value, so the same key press does
    // not also click a button on the next panel.
    const GAME_STATE state = GameNavigation::CurrentState();
    const bool space = Input::GetKeyDown(KeyCode::Space);
    const bool enter = Input::GetKeyDown(KeyCode::Return);
    if (state == GAME_STATE::INGAME) {
        if (space) {
            // Returns at once, so a Space press that works the brush is not looked at again by the
            // checks below.
            OnClick(GAME_EVENT::BTN_CLEAN);
            return;
        }
        if (IsShowing(uiMessagesContainer) && enter) OnClick(GAME_EVENT::BTN_INGAMEPOPUP_OK);
        if (IsShowing(uiCleaningTutorialPanel) && enter) OnClick(GAME_EVENT::BTN_INGAMEPOPUP_OK);
    }
    if (Input::GetKeyDown(KeyCode::Escape)) {
        // The back key leaves the options the way their Back button does (saving what changed).
        const GAME_STATE now = GameNavigation::CurrentState();
        // Every state other than pause and options ends in BTN_PAUSE. That is harmless where
        // pausing makes no sense, as OnClick does nothing when a message holds the game or the
        // navigation refuses the change.
        OnClick(now == GAME_STATE::PAUSE            ? GAME_EVENT::BTN_RESUME
                : now == GAME_STATE::INGAME_OPTIONS ? GAME_EVENT::BTN_BACK
                                                    : GAME_EVENT::BTN_PAUSE);
        return;
    }
    // Up and Down are not told apart: SelectWithKeys has no direction and simply moves to another
    // button.
    const bool upDown = Input::GetKeyDown(KeyCode::Up) || Input::GetKeyDown(KeyCode::Down);
    if (state == GAME_STATE::INGAME_FUEL_REFILL && !uiRefillButtons.empty()) {
        if (upDown) SelectWithKeys(uiRefillButtons, true);
        if (space || enter) ClickSelection();
    }
    if (state == GAME_STATE::INGAME_MESSAGE_PANEL && (space || enter)) OnClick(GAME_EVENT::BTN_INGAMEPOPUP_OK);
    if (state == GAME_STATE::INGAME_MISSION_ACCOMPLISH && !uiMissionAccompishButtons.empty()) {
        if (upDown) SelectWithKeys(uiMissionAccompishButtons, false);
        if (space || enter) ClickSelection();
    }
}

void InGameMain::SelectWithKeys(const std::vector<Ref<GameObject>>& buttons, bool dimOthers) {
    UISystem& ui = UISystem::Get();
    // The old selection is remembered before the loop, which skips it and selects the others in
    // turn, so the last one wins. With buttons A and B and A selected, A is skipped and B ends up
    // selected; the next press returns to A. With nothing selected, B is chosen.
    GameObject* before = ui.selectedObject();
    for (const Ref<GameObject>& ref : buttons) {
        GameObject* b = ref.Get();
        if (!b || b == before) continue;
        ui.SetSelectedObject(b);
        SetOpacity(b, kSelectedOpacity);
    }
    // Dims the old button only when the selection has really moved. With a single button the loop
    // skips it, the selection stays, and it keeps its full opacity.
    if (dimOthers && before && ui.selectedObject() != before) SetOpacity(before, kUnselectedOpacity);
}

void InGameMain::ClickSelection() {
    GameObject* sel = UISystem::Get().selectedObject();
    // The UI system may still hold a selection from a panel that has since been hidden; a key must
    // not press a button the player cannot see.
    if (!sel || !sel->activeInHierarchy()) return;
    if (ButtonEventListener* l = sel->GetComponent<ButtonEventListener>()) l->OnClick();
}

// ---------------------------------------------------------------------------------------------
// Pause

void InGameMain::OnGamePause(bool isPause) {
    // Pauses the world only; the navigation state is the caller's business. Message windows use
    // this too, which is why they set IsMessageGamePaused as well.
    IsGamePaused = isPause;
    // The list holds one sweeper per catalogue entry, so the active check keeps the message from
    // the ones not in use.
    for (const Ref<GameObject>& ref : SweeperCarList)
        if (GameObject* car = ref.Get(); car && car->activeInHierarchy()) car->SendMessage(isPause ? kOnPauseGame : kOnResumeGame);
    if (GameTimeBehaviour* timer = MissionTimer()) timer->OnPause(isPause);
    PauseAudioSources(isPause);
}

void InGameMain::PauseAudioSources(bool isPause) {
    // Handles ambience and engine sound only; the effect sources in IngameAudioSources are not
    // touched. It is separate from OnGamePause because leaving the refill window must bring the
    // sound back without resuming the world.
    for (const Ref<AudioSource>& ref : AmbientBGAudioSources) {
        if (AudioSource* s = ref.Get()) {
            if (isPause) s->Pause();
            else s->Play();
        }
    }
    for (const Ref<GameObject>& ref : SweeperCarList)
        if (GameObject* car = ref.Get(); car && car->activeInHierarchy()) car->SendMessage(kStopEngineSound, isPause);
}

void InGameMain::OnApplicationPause(bool paused) {
    // Losing the focus (or the phone going to the background) mid-drive opens the pause panel.
    if (paused && setUp_ && GameNavigation::CurrentState() == GAME_STATE::INGAME) OnClick(GAME_EVENT::BTN_PAUSE);
}

// ---------------------------------------------------------------------------------------------
// Options panel

void InGameMain::AttachOptionsEventListener() {
    GameData* gd = curGameData.Get();
    if (!gd) return;
    Ref<InGameMain> self(this);
    // Registers a handler with this controller as its owner, which is what lets
    // DetachOptionsEventListener remove it later. The Ref makes a late notification harmless after
    // the controller is destroyed.
    auto bind = [&](auto& event, void (InGameMain::*handler)()) {
        event.Set([self, handler] {
            if (InGameMain* c = self.Get()) (c->*handler)();
        }, this);
    };
    if (UIToggle* t = SettingsHQToggle.Get()) {
        // On each control the stored value goes in before the handler is bound, so filling the
        // panel does not count as a change by the player and bIsSettingsChanged stays false.
        t->Set(gd->bUseHQTerrain, false);
        bind(t->onChange, &InGameMain::OnToggleHQChange);
    }
    if (UIToggle* t = SettingsTiltSteeringToggle.Get()) {
        t->Set(gd->bUseTiltSteering, false);
        bind(t->onChange, &InGameMain::OnToggleSteeringChange);
    }
    struct SliderRow {
        UISlider* slider;
        float value;
        void (InGameMain::*handler)();
    };
    const SliderRow rows[] = {
        {SettingsSliderMusic.Get(), gd->MusicValue, &InGameMain::OnMusicVolumeChange},
        {SettingsSliderSoundFX.Get(), gd->SoundFxValue, &InGameMain::OnSoundFxVolumeChange},
        {SettingsSliderTiltSteering.Get(), gd->TiltSensitivity, &InGameMain::OnTiltSensitivityChange},
    };
    for (const SliderRow& row : rows) {
        if (!row.slider) continue;
        row.slider->SetValueSilently(row.value);
        bind(row.slider->onChange, row.handler);
        // Add appends, so the subscription from an earlier opening is removed first; without this,
        // one drag could play the click several times.
        row.slider->onDragFinished.RemoveOwner(this);
        row.slider->onDragFinished.Add([self] {
            if (InGameMain* c = self.Get()) c->OnDragFinished();
        }, this);
    }
}

void InGameMain::DetachOptionsEventListener() {
    // Removes by owner, so subscriptions that others hold on the same controls stay in place.
    if (UIToggle* t = SettingsHQToggle.Get()) t->onChange.RemoveOwner(this);
    if (UIToggle* t = SettingsTiltSteeringToggle.Get()) t->onChange.RemoveOwner(this);
    for (UISlider* s : {SettingsSliderMusic.Get(), SettingsSliderSoundFX.Get(), SettingsSliderTiltSteering.Get()}) {
        if (!s) continue;
        s->onChange.RemoveOwner(this);
        s->onDragFinished.RemoveOwner(this);
    }
}

void InGameMain::OnToggleHQChange() {
    GameData* gd = curGameData.Get();
    UIToggle* t = SettingsHQToggle.Get();
    // A notification that brings the stored value again is ignored. Otherwise bIsSettingsChanged
    // would be set without a real change. The other option handlers begin with the same test.
    if (!gd || !t || t->value() == gd->bUseHQTerrain) return;
    gd->bUseHQTerrain = t->value();
    bIsSettingsChanged = true;
    // The quality changes at once, while the profile is written only when the player goes back
    // from the options.
    QualitySettings::SetQualityLevel(gd->bUseHQTerrain ? kHighQuality : kLowQuality);
}

void InGameMain::OnToggleSteeringChange() {
    GameData* gd = curGameData.Get();
    UIToggle* t = SettingsTiltSteeringToggle.Get();
    if (!gd || !t || t->value() == gd->bUseTiltSteering) return;
    gd->bUseTiltSteering = t->value();
    bIsSettingsChanged = true;
    // Shown or hidden right here because the state does not change on a toggle, so no
    // UpdateUILayouts call follows to do it.
    Show(TiltSteeringContainer, gd->bUseTiltSteering);
}

void InGameMain::OnMusicVolumeChange() {
    GameData* gd = curGameData.Get();
    UISlider* s = SettingsSliderMusic.Get();
    if (!gd || !s || s->value() == gd->MusicValue) return;
    gd->MusicValue = s->value();
    bIsSettingsChanged = true;
    SetSoundValues();
}

void InGameMain::OnSoundFxVolumeChange() {
    GameData* gd = curGameData.Get();
    UISlider* s = SettingsSliderSoundFX.Get();
    if (!gd || !s || s->value() == gd->SoundFxValue) return;
    gd->SoundFxValue = s->value();
    bIsSettingsChanged = true;
    SetSoundValues();
}

void InGameMain::OnTiltSensitivityChange() {
    GameData* gd = curGameData.Get();
    UISlider* s = SettingsSliderTiltSteering.Get();
    if (!gd || !s || s->value() == gd->TiltSensitivity) return;
    // Only stored: unlike the volume handlers there is nothing to push out from here.
    gd->TiltSensitivity = s->value();
    bIsSettingsChanged = true;
}

void InGameMain::OnDragFinished() {
    // Runs once when the slider is released, not on each value change, so dragging does not set
    // off a burst of clicks.
    if (AudioSource* s = ButtonClickAudioSource.Get()) s->Play();
}

void InGameMain::SetSoundValues() {
    GameData* gd = curGameData.Get();
    if (!gd) return;
    // The volumes are copied into each source, not linked to the profile, so this must run again
    // after MusicValue or SoundFxValue changes. Both values are pushed out every time, whichever
    // one moved.
    for (const Ref<AudioSource>& ref : IngameAudioSources)
        if (AudioSource* s = ref.Get()) s->volume = gd->SoundFxValue;
    UISystem::SetSoundVolume(gd->SoundFxValue);
    for (const Ref<AudioSource>& ref : AmbientBGAudioSources)
        if (AudioSource* s = ref.Get()) s->volume = gd->MusicValue;
    for (const Ref<GarbageBehaviour>& ref : MissionGarbageList_)
        if (GarbageBehaviour* g = ref.Get()) g->SetSoundVolume(gd->SoundFxValue);
    // Traffic cars sit above this folder: their hit sound is reached through the field table.
    for (GameObject* npc : GameObject::FindGameObjectsWithTag("NPCCars"))
        for (const auto& owned : npc->components())
            if (AudioSource* hit = FieldAudioSource(owned.get(), "hitSound")) hit->volume = gd->SoundFxValue;
    // Inactive sweepers are included here, unlike in OnGamePause, so a car that is switched on
    // later already has the right volume.
    for (const Ref<GameObject>& ref : SweeperCarList)
        if (GameObject* car = ref.Get())
            if (CarControll* cc = car->GetComponent<CarControll>())
                if (AudioSource* hit = cc->hitSound.Get()) hit->volume = gd->SoundFxValue;
}

// ---------------------------------------------------------------------------------------------
// Message windows

void InGameMain::ShowTextMessage(const char* key, bool flashMission, bool showVideo) {
    // Common body of the text messages. It pauses the world, marks it as held by a message and
    // fills the window, but leaves the navigation state alone. The hold lasts until
    // OnTutorialWindowCloseEffectFinished.
    OnGamePause(true);
    IsMessageGamePaused = true;
    Show(uiMessagesContainer, true);
    // False does not switch the flashing off, it only leaves it as it is. Callers that want it off
    // call HideRadarHandAndMissionPoint first. The timer is reset so that the blinking starts with
    // a full interval.
    if (flashMission) {
        SetIsFlasingMissionPointOnRadar(true);
        MissionPointFlashElapsedTime = 0.0f;
    }
    if (GameObject* label = uiMessagesLabel.Get()) label->SendMessage(kSetText, Localization::Get(key));
    // With a video on offer, its button appears beside the left OK button; without one, only the
    // right OK button is shown. The flag drives all three, so two OK buttons never appear
    // together.
    Show(emptyCargoVideoButton, showVideo);
    Show(messageOkLeftButton, showVideo);
    Show(messageOkRightButton, !showVideo);
    PauseAudioSources(true);
}

void InGameMain::HideRadarHandAndMissionPoint() {
    Show(uiRadarHand, false);
    _isFlasingMissionPointOnRadar = false;
    MissionPointFlashElapsedTime = 0.0f;
}

void InGameMain::DisplayGameTutorialMessage() {
    // Another message (the free-play introduction) is still being read: the tutorial waits.
    if (IsShowing(uiMessagesContainer)) {
        // Tries again each second until the other window is gone. The method is found by its name,
        // so the string must follow if the method is renamed.
        Invoke("DisplayGameTutorialMessage", 1.0f);
        return;
    }
    ShowTextMessage("LABEL_TUTORIAL_MESSAGE", true, false);
}

void InGameMain::DisplayFreeplayMessage() {
    HideRadarHandAndMissionPoint();
    ShowTextMessage("LABEL_FREEPLAY_MESSAGE", false, false);
}

void InGameMain::DisplayAdvancedGarbageMessage() {
    HideRadarHandAndMissionPoint();
    ShowTextMessage("LABEL_ADVGARBAGE_MESSAGE", false, false);
}

void InGameMain::DisplayStopCleaningMessage() {
    HideRadarHandAndMissionPoint();
    ShowTextMessage("LABEL_FREEPLAYSTOPCLEAN_MESSAGE", false, false);
}

void InGameMain::DisplayWaterTankEmptyMessage() {
    SetIsFlashingRefillWaterPointOnRadar(true);
    // The water point and the trash point share this one timer, so DisplayCargoFullMessage resets
    // it in the same way.
    HomePointFlashElapsedTime = 0.0f;
    ShowTextMessage("LABEL_WATERCONTAINER_ISEMPTY", false, false);
}

void InGameMain::DisplayCargoFullMessage() {
    SetIsFlashingEmptyTrashPointOnRadar(true);
    HomePointFlashElapsedTime = 0.0f;
    const AdsHandler* ads = adsHandler.Get();
    // Decided once and used for both text and buttons, so the message speaks of an ad only when
    // the video button is there. Without an ads handler the plain text is used.
    const bool video = ads && ads->AdsEnabled() && ads->CanShowRewardedAd();
    ShowTextMessage(video ? "LABEL_TRASHCONTAINER_ISFULL_AD" : "LABEL_TRASHCONTAINER_ISFULL", false, video);
}

void InGameMain::DisplayCleaningTutorialMessage() {
    // Does its own pausing because this tutorial has a panel of its own and does not go through
    // ShowTextMessage. EndTutorialDialog closes either kind.
    OnGamePause(true);
    IsMessageGamePaused = true;
    Show(uiCleaningTutorialPanel, true);
}

void InGameMain::EndTutorialDialog() {
    // Closing takes two steps: CloseWindow starts the effect, and the callback hides the panel and
    // resumes the game once the effect is over. A panel without a window behaviour has no effect
    // to wait for and is finished directly.
    Ref<InGameMain> self(this);
    auto closed = [self] {
        if (InGameMain* c = self.Get()) c->OnTutorialWindowCloseEffectFinished();
    };
    if (IsShowing(uiMessagesContainer)) {
        if (BubbleWindowBehaviour* w = FindWindow(uiMessagesContainer.Get(), false)) {
            // A token other than 0 means already subscribed. A second OK press during the closing
            // effect therefore adds no second callback.
            if (!messageToken_) {
                messageWindow_ = w;
                messageToken_ = w->OnCloseEffectFinished.Add(closed, this);
            }
            w->CloseWindow();
        } else {
            OnTutorialWindowCloseEffectFinished();
        }
    }
    // Checked after the first block on purpose: if the message had no window behaviour, the direct
    // finish above has already hidden this panel too, and nothing is left to close.
    if (IsShowing(uiCleaningTutorialPanel)) {
        // Here the window behaviour is also searched for on the parents of the panel, unlike for
        // the message window.
        if (BubbleWindowBehaviour* w = FindWindow(uiCleaningTutorialPanel.Get(), true)) {
            if (!tutorialToken_) {
                tutorialWindow_ = w;
                tutorialToken_ = w->OnCloseEffectFinished.Add(closed, this);
            }
            w->CloseWindow();
        } else {
            OnTutorialWindowCloseEffectFinished();
        }
    }
}

void InGameMain::OnTutorialWindowCloseEffectFinished() {
    GameData* gd = curGameData.Get();
    // Both windows end here, so each is tested by whether it is showing. Subscription and token
    // are released together; a token left standing would make EndTutorialDialog skip subscribing
    // next time, and the window would then close without resuming the game.
    if (IsShowing(uiMessagesContainer)) {
        if (BubbleWindowBehaviour* w = messageWindow_.Get(); w && messageToken_) w->OnCloseEffectFinished.Remove(messageToken_);
        messageToken_ = 0;
        Show(uiMessagesContainer, false);
        if (gd) gd->IsIngameMessageDisplayed = false;
    }
    if (IsShowing(uiCleaningTutorialPanel)) {
        if (BubbleWindowBehaviour* w = tutorialWindow_.Get(); w && tutorialToken_) w->OnCloseEffectFinished.Remove(tutorialToken_);
        tutorialToken_ = 0;
        Show(uiCleaningTutorialPanel, false);
    }
    // The world resumes and the hold is lifted before the panels are refreshed, so commands such
    // as pause work again as soon as the HUD is back.
    OnGamePause(false);
    IsMessageGamePaused = false;
    SaveSweeperState();
    ApplyRadarGuidance();
    // Back to the drive from the message panel only: a message shown over a running refill
    // window (the free-play hint when a pile is swept clean at a target point) leaves that
    // window to finish, and to let the sweeper go when it closes.
    if (GameNavigation::CurrentState() == GAME_STATE::INGAME_MESSAGE_PANEL) GameNavigation::SetGameState(GAME_STATE::INGAME);
    UpdateUILayouts();
}

// ---------------------------------------------------------------------------------------------
// Panels

void InGameMain::SetRadarEnabled(bool on) {
    // Passes on real changes only, since UpdateUILayouts asks for the same radar state on every
    // refresh.
    if (RadarSystem* radar = Radar(); radar && radar->enabled() != on) radar->SetEnabled(on);
}

void InGameMain::UpdateUILayouts() {
    // Every main panel follows from this one value, so the state must be set before the call.
    // Calling it again without a change is harmless to the panels. The message and cleaning
    // tutorial windows are not handled here; they open and close by their own methods.
    const GAME_STATE state = GameNavigation::CurrentState();
    Show(uiIngameUIContainer, state == GAME_STATE::INGAME);
    Show(uiPauseContainer, state == GAME_STATE::PAUSE);
    Show(uiOptionsPanelContainer, state == GAME_STATE::INGAME_OPTIONS);
    Show(uiMissionComplettedContainer, state == GAME_STATE::INGAME_MISSION_ACCOMPLISH);
    Show(uiRefillFuelContainer, state == GAME_STATE::INGAME_FUEL_REFILL);
    // The radar also stays on behind the message panel, though the HUD is hidden there, so a point
    // that a message sets flashing can still be seen.
    SetRadarEnabled(state == GAME_STATE::INGAME || state == GAME_STATE::INGAME_MESSAGE_PANEL);
    GameData* gd = curGameData.Get();
    const bool tilt = gd && gd->bUseTiltSteering;
    if (state == GAME_STATE::INGAME_OPTIONS) Show(TiltSteeringContainer, tilt);
    Show(uiRefillCargosPanel, state == GAME_STATE::INGAME_REFILL_CARGOS);
    UpdateSweeperCapacitySliders();
    UpdateRefillCargoSliders();
    UpdateFuelRefillContainer();
    if (state == GAME_STATE::INGAME) {
        for (const Ref<GameObject>* button : {&uiIngameTurnLeftControl, &uiIngameTurnRightControl}) {
            GameObject* b = button->Get();
            if (!b) continue;
            // Steering by tilt replaces the two turn buttons, so they are shown only when it is
            // off.
            Show(*button, !tilt);
            if (tilt)
                if (ButtonEventListener* l = b->GetComponent<ButtonEventListener>()) l->mMessageListenerObject = ActualSweeper_.Get();
        }
    }
    UpdatePlayerCoinsLabels();
    // Any refresh ends the loading display, so UpdateUIToLoading must come after the last
    // UpdateUILayouts call before a scene change.
    Show(uiLoadingMissionContainer, false);
}

void InGameMain::SendCoins(GameObject* label) const {
    const GameData* gd = curGameData.Get();
    // Labels may be unset; those are skipped, so callers need no check of their own.
    if (label && gd) label->SendMessage(kSetPriceValue, gd->PlayerCoins);
}

void InGameMain::UpdatePlayerCoinsLabels() {
    SendCoins(RefillPlayerCoinsLabel.Get());
    SendCoins(uiPlayerCoinsLabel.Get());
    SendCoins(uiPlayerCoinsControl.Get());
    SendCoins(FuelRefillPlayerCoinsLabel.Get());
}

void InGameMain::UpdateUIToLoading() {
    // Loading is not derived from the navigation state, so the six state panels are hidden by
    // hand. A new panel added to UpdateUILayouts needs a line here too, or it would stay visible
    // over the loading display.
    Show(uiIngameUIContainer, false);
    Show(uiPauseContainer, false);
    Show(uiOptionsPanelContainer, false);
    Show(uiMissionComplettedContainer, false);
    Show(uiRefillFuelContainer, false);
    Show(uiRefillCargosPanel, false);
    SetRadarEnabled(false);
    Show(uiLoadingMissionContainer, true);
}
