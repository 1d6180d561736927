/*
 * Runs the menu scene: its screens, the garage shop, the options and the start of a drive. Button
 * events arrive in OnClick, which asks GameNavigation for a new state; UpdateUILayouts then
 * derives the visible panels from that state. Purchases and settings change the shared GameData,
 * which is saved after each purchase and on leaving the options. Handlers on the carousel and the
 * option widgets are attached for as long as they are needed and taken off on the way out.
 * StartRun sets the in-game state before it loads the driving scene.
 */
#include "frontend/GameMain.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/Format.h"
#include "data/GameData.h"
#include "frontend/GameNavigation.h"
#include "frontend/MissionListBehaviour.h"
#include "frontend/SweeperSelectorBehaviour.h"
#include "frontend/UpgradeItem.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/gui/Localization.h"
#include "platform/gui/UILabel.h"
#include "platform/gui/UISystem.h"
#include "services/AdsHandler.h"
#include "services/Database.h"
#include "ui/UITweenController.h"

REGISTER_COMPONENT(GameMain);

namespace {
// Quality levels of the graphics option: high turns on shadows and multisampling.
constexpr int kHighQualityLevel = 4;
constexpr int kLowQualityLevel = 1;
// The instruction pop-up stays over the mission list while this mission position is locked.
constexpr int kInstructionMissionPosition = 2;

// The id is built on the first call and shared by all later ones.
const MessageId& SetTextId() {
    static const MessageId id("SetText");
    return id;
}
const MessageId& SetPriceValueId() {
    static const MessageId id("SetPriceValue");
    return id;
}

void Show(const Ref<GameObject>& panel, bool shown) {
    if (GameObject* go = panel.Get()) go->SetActive(shown);
}
// This reads the panel's own switch, not whether its parents are shown as well.
bool Shown(const Ref<GameObject>& panel) {
    GameObject* go = panel.Get();
    return go && go->activeSelf();
}
}  // namespace

// The strings are the registered names of fields and messages. Renaming a C++ member does not
// change them; changing a string also means changing whatever refers to that name.
void GameMain::Bind(ClassBinder<GameMain>& b) {
    b.Inherit<SceneControllerBase>();
    b.Field("uiMenuBackGround", &GameMain::uiMenuBackGround);
    b.Field("uiMainMenuContainer", &GameMain::uiMainMenuContainer);
    b.Field("uiCreditsContainer", &GameMain::uiCreditsContainer);
    b.Field("uiOptionsContainer", &GameMain::uiOptionsContainer);
    b.Field("uiGarageContainer", &GameMain::uiGarageContainer);
    b.Field("uiMissionContainer", &GameMain::uiMissionContainer);
    b.Field("uiLoadingMissionContainer", &GameMain::uiLoadingMissionContainer);
    b.Field("uiMajorInstructionContainer", &GameMain::uiMajorInstructionContainer);
    b.Field("uiUpgradeContainer", &GameMain::uiUpgradeContainer);
    b.Field("uiMainBackGround", &GameMain::uiMainBackGround);
    b.Field("uiGarageBackground", &GameMain::uiGarageBackground);
    b.Field("GarageSweeperContainer", &GameMain::GarageSweeperContainer);
    b.Field("SettingsHQToggle", &GameMain::SettingsHQToggle);
    b.Field("SettingsTiltSteeringToggle", &GameMain::SettingsTiltSteeringToggle);
    b.Field("SettingsSliderMusic", &GameMain::SettingsSliderMusic);
    b.Field("SettingsSliderSoundFX", &GameMain::SettingsSliderSoundFX);
    b.Field("SettingsSliderTiltSteering", &GameMain::SettingsSliderTiltSteering);
    b.Field("TiltSteeringSliderContainer", &GameMain::TiltSteeringSliderContainer);
    b.Field("uiSweeperLockSprite", &GameMain::uiSweeperLockSprite);
    b.Field("MainMenuAudioSource", &GameMain::MainMenuAudioSource);
    b.Field("ButtonClickAudioSource", &GameMain::ButtonClickAudioSource);
    b.Field("bIsSettingsChanged", &GameMain::bIsSettingsChanged);
    b.Field("uiSweeperPriceLabel", &GameMain::uiSweeperPriceLabel);
    b.Field("uiPlayerCoinsLabels", &GameMain::uiPlayerCoinsLabels);
    b.Field("uiGarageGOButton", &GameMain::uiGarageGOButton);
    b.Field("uiBuySweeperObject", &GameMain::uiBuySweeperObject);
    b.Field("uiSweeperFuelLevelObject", &GameMain::uiSweeperFuelLevelObject);
    b.Field("uiUpgradeSweeper", &GameMain::uiUpgradeSweeper);
    b.Field("upgradeItemList", &GameMain::upgradeItemList);
    b.Field("uiSweeperNameLabel", &GameMain::uiSweeperNameLabel);
    b.Field("uiSweeperStatsLabel", &GameMain::uiSweeperStatsLabel);
    b.Field("uiFuelRefillPriceLabel", &GameMain::uiFuelRefillPriceLabel);
    b.Field("affordablePriceColor", &GameMain::affordablePriceColor);
    b.Field("unaffordablePriceColor", &GameMain::unaffordablePriceColor);
    b.Field("uiGarageMessage", &GameMain::uiGarageMessage);
    b.Field("garageMessageSeconds", &GameMain::garageMessageSeconds);
    b.Field("moreGamesUrl", &GameMain::moreGamesUrl);
    b.Field("socialPageUrl", &GameMain::socialPageUrl);
    b.Message("OnClick", &GameMain::OnClick);
    b.Message("OnMissionSelected", &GameMain::OnMissionSelected);
    b.Message("OnFreePlaySelected", &GameMain::OnFreePlaySelected);
    b.Message("GarageSwitchRotationFinished", &GameMain::GarageSwitchRotationFinished);
    b.Message("MajorInstructionCloseEffectFinished", &GameMain::MajorInstructionCloseEffectFinished);
    b.Message("OnRewardEarned", &GameMain::OnRewardEarned);
    b.Message("UpdateUILayouts", &GameMain::UpdateUILayouts);
    b.Message("UpdatePlayerCoinsLabels", &GameMain::UpdatePlayerCoinsLabels);
    b.Message("UpdateVolumeSettings", &GameMain::UpdateVolumeSettings);
}

// ---- Start-up and the frame ----

void GameMain::Start() {
    // The game data has to be found first: the quality level, the sweeper selection, the volumes
    // and the layouts below all read it.
    if (GameObject* go = GameObject::FindWithTag("GameData")) curGameData = go->GetComponent<GameData>();
    if (GameObject* go = GameObject::FindWithTag("AdsHandler")) adsHandler = go->GetComponent<AdsHandler>();
    if (AdsHandler* ads = adsHandler.Get()) ads->SetAdsEnabled(true);
    ApplyQualityLevel();
    SelectFirstUnlockedWhenUnplayable();
    // Only a fresh start has no state yet. A drive that ends in the garage sets GARAGE before it
    // loads the scene, and that state must survive so the player arrives there and not in the main
    // menu.
    if (GameNavigation::CurrentState() == GAME_STATE::NONE) GameNavigation::SetGameState(GAME_STATE::MAIN_MENU);
    UpdateVolumeSettings();
    if (AudioSource* music = MainMenuAudioSource.Get(); music && !music->isPlaying()) music->Play();
    UpdateUILayouts();
}

// A profile whose selection is out of the catalogue or a sweeper not bought yet opens the garage
// on the first sweeper the player owns, so GO is never locked on arrival.
void GameMain::SelectFirstUnlockedWhenUnplayable() {
    GameData* data = curGameData.Get();
    if (!data) return;
    const int32_t selected = data->SelectedSweeperIndex;
    // The range is tested before the slot is read, since a stored index may lie outside the
    // catalogue.
    if (selected >= 0 && selected < SweeperSettings::kSlotCount && !data->GameSweeperSettings[selected].IsLocked) return;
    for (int32_t i = 0; i < SweeperSettings::kSlotCount; ++i) {
        if (!data->GameSweeperSettings[i].IsLocked) {
            data->SelectedSweeperIndex = i;
            return;
        }
    }
    // Reached when every slot is locked. The first sweeper is then selected although it is locked,
    // so that the index is at least valid.
    data->SelectedSweeperIndex = 0;
}

void GameMain::Update() {
    // Counts down only while a message is up, and hides it in the frame in which the time runs
    // out.
    if (garageMessageTimeLeft_ > 0.0f) {
        garageMessageTimeLeft_ -= Time::deltaTime();
        if (garageMessageTimeLeft_ <= 0.0f) Show(uiGarageMessage, false);
    }
    // The device back key (Escape, and the pad's B and Back).
    if (Input::GetKeyUp(KeyCode::Escape)) {
        if (GameNavigation::CurrentState() == GAME_STATE::MAIN_MENU) {
            Application::Quit();
        } else {
            GameNavigation::SetGameState(GameNavigation::PervState());
            UpdateUILayouts();
        }
    }
    HandleDeviceEvent();
}

// Keys are turned into the same events as the buttons, so they pass the same checks. The state is
// read here afresh and so includes a change made by the back key in this frame.
void GameMain::HandleDeviceEvent() {
    const GAME_STATE state = GameNavigation::CurrentState();
    // Return belongs to the button the keyboard has selected, when there is one on screen.
    const bool returnFree = !UISystem::Get().HasKeyboardSelection();
    if (state == GAME_STATE::GARAGE) {
        if (Input::GetKeyDown(KeyCode::Left)) { OnClick(GAME_EVENT::BTN_PERVSWEEPER); return; }
        if (Input::GetKeyDown(KeyCode::Right)) { OnClick(GAME_EVENT::BTN_NEXTSWEEPER); return; }
        if (returnFree && Input::GetKeyDown(KeyCode::Return)) { OnClick(GAME_EVENT::BTN_GO); return; }
        return;
    }
    if (state == GAME_STATE::MISSION && returnFree && Input::GetKeyDown(KeyCode::Return)) {
        GameData* data = curGameData.Get();
        if (!data) return;
        const SweeperData sweeper = data->SelectedSweeperData();
        if (sweeper.IsLocked) return;
        // Return starts the mission the data names for this sweeper's level. A result of zero or
        // less means there is none to start, and the key does nothing.
        const int32_t mission = data->GameMissionData.ActualUnlockedMissionIndex(sweeper.SweeperLevel);
        if (mission > 0) OnMissionSelected(mission);
    }
}

void GameMain::OnApplicationPause(bool paused) {
    // Runs on the way back into the game, not on the way out.
    if (!paused) RequestInterstitial();
}

void GameMain::OnApplicationQuit() {
    if (GameData* data = curGameData.Get()) data->SaveGameData();
    if (AdsHandler* ads = adsHandler.Get()) ads->Unbind();
}

// The widgets and the carousel hold handlers that lead back to this object, so both sets are
// removed before it goes.
void GameMain::OnDestroy() {
    DetachOptionsEventListener();
    UnsubscribeCarousel();
}

// ---- Buttons ----

void GameMain::RequestInterstitial() {
    if (AdsHandler* ads = adsHandler.Get()) ads->ShowInterstitial();
}

// A refused state change leaves the screen as it is.
void GameMain::MoveTo(GAME_STATE state) {
    if (GameNavigation::SetGameState(state)) UpdateUILayouts();
}

void GameMain::OnClick(GAME_EVENT curEvent) {
    using E = GAME_EVENT;
    switch (curEvent) {
    case E::BTN_PLAY:
        RequestInterstitial();
        if (GameNavigation::SetGameState(GAME_STATE::GARAGE)) {
            UpdateUILayouts();
            // UpdateUILayouts skips the subscription when the garage is entered from the main
            // menu, so this path has to make it itself.
            SubscribeCarousel();
        }
        break;
    case E::BTN_CREDITS:
        RequestInterstitial();
        MoveTo(GAME_STATE::CREDITS);
        break;
    case E::BTN_OPTIONS:
        RequestInterstitial();
        if (GameNavigation::SetGameState(GAME_STATE::OPTIONS)) {
            UpdateUILayouts();
            // The widgets are hooked up only once the options screen has been accepted as the new
            // state; Back undoes it.
            AttachOptionsEventListener();
        }
        break;
    case E::BTN_FREECOINS: ShowRewarded(); break;
    case E::BTN_MOREGAMES: Application::OpenURL(moreGamesUrl); break;
    case E::BTN_FACEBOOK: Application::OpenURL(socialPageUrl); break;
    case E::BTN_BACK: Back(); break;
    case E::BTN_NEXTSWEEPER:
    case E::BTN_PERVSWEEPER:
        // The lock belongs to the sweeper turning away. GarageSwitchRotationFinished shows it
        // again if the new one is locked. The selection itself changes at once, before the turn
        // has ended.
        Show(uiSweeperLockSprite, false);
        if (SweeperSelectorBehaviour* carousel = GarageSweeperContainer.Get()) {
            if (GameData* data = curGameData.Get())
                data->SelectedSweeperIndex = carousel->SwitchSweeper(curEvent == E::BTN_NEXTSWEEPER);
        }
        break;
    case E::BTN_GO:
        RequestInterstitial();
        // The garage is left only with a sweeper the player owns, even if the event did not come
        // from the button.
        if (GameData* data = curGameData.Get(); data && !data->SelectedSweeperData().IsLocked) MoveTo(GAME_STATE::MISSION);
        break;
    case E::BTN_BUY_SWEEPER: BuySweeper(); break;
    case E::BTN_FUEL_FULLREFILL: RefillFuel(); break;
    case E::BTN_ACHIEVEMENTS: MoveTo(GAME_STATE::ACHIEVEMENTS); break;
    case E::BTN_MAJOR_INSTRUCTION_OK: {
        GameObject* popup = uiMajorInstructionContainer.Get();
        std::vector<UITweenController*> controllers;
        if (popup) popup->GetComponentsInChildren<UITweenController>(controllers);
        // Without a closing effect there is nothing to wait for, so the pop-up is finished off
        // directly. Otherwise the first controller's event does it, while all the windows close
        // together.
        if (controllers.empty()) {
            MajorInstructionCloseEffectFinished();
        } else {
            // The handler holds a Ref and not the bare pointer, so an effect that ends after the
            // menu is gone does nothing.
            Ref<GameMain> self(this);
            controllers.front()->OnCloseEffectFinished.Add(
                [self] { if (GameMain* g = self.Get()) g->MajorInstructionCloseEffectFinished(); }, this);
            for (UITweenController* c : controllers) c->CloseWindow();
        }
        // The list accepts taps again right away, without waiting for the pop-up to finish
        // closing.
        GameObject* missions = uiMissionContainer.Get();
        if (MissionListBehaviour* list = missions ? missions->GetComponent<MissionListBehaviour>() : nullptr)
            list->EnableMouseInteraction(true);
        break;
    }
    case E::BTN_UPGRADE_FUEL:
    case E::BTN_UPGRADE_TRASH:
    case E::BTN_UPGRADE_WATER: BuyUpgrade(curEvent); break;
    case E::BTN_UPGRADE_SWEEPER: MoveTo(GAME_STATE::UPGRADE); break;
    default: break;
    }
}

void GameMain::Back() {
    RequestInterstitial();
    GameNavigation::SetGameState(GameNavigation::PervState());
    UpdateUILayouts();
    // After the change, LastState is the screen just left: going back from the options gives
    // OPTIONS here. The cleanup depends on this and therefore has to follow SetGameState.
    const GAME_STATE left = GameNavigation::LastState();
    if (left == GAME_STATE::OPTIONS) {
        DetachOptionsEventListener();
        // The option handlers only mark the settings as changed; the profile is written once here,
        // not at each step of a slider.
        if (bIsSettingsChanged) {
            bIsSettingsChanged = false;
            if (GameData* data = curGameData.Get()) data->SaveGameData();
            UpdateVolumeSettings();
        }
    }
    if (left == GAME_STATE::GARAGE) UnsubscribeCarousel();
}

void GameMain::ShowRewarded() {
    AdsHandler* ads = AdsHandler::Instance();
    if (!ads || !ads->CanShowRewardedAd()) return;
    // Handlers from an earlier request are dropped before the new one is added, so pressing the
    // button several times cannot pay a single reward more than once. Clear removes everybody's
    // handlers, not just those of this menu.
    ads->OnRewardedEarnedAndClosed.Clear();
    ads->OnRewardEarnedEvent.Clear();
    Ref<GameMain> self(this);
    ads->OnRewardEarnedEvent.Add(this, [self](double reward) { if (GameMain* g = self.Get()) g->OnRewardEarned(reward); });
    ads->ShowRewarded();
}

void GameMain::OnRewardEarned(double reward) {
    (void)reward;  // the amount paid is the remote "rewarded_amount"
    GameData* data = curGameData.Get();
    if (!data) return;
    // The low 32 bits of the remote amount, as the coin count is stored. A remote value is outside
    // input: whatever it says, the coins stay between 0 and the largest count the profile holds.
    const auto amount = static_cast<int32_t>(static_cast<uint32_t>(Database::GetValue("rewarded_amount").AsLong()));
    // The sum is made in 64 bits so that it cannot wrap before it is limited. With 50 coins, an
    // amount of -80 gives 0; with 2147483600 coins, an amount of 100 gives 2147483647.
    const int64_t coins = static_cast<int64_t>(data->PlayerCoins) + amount;
    data->PlayerCoins = static_cast<int32_t>(std::clamp<int64_t>(coins, 0, std::numeric_limits<int32_t>::max()));
    UpdatePlayerCoinsLabels();
    data->SaveGameData();
}

void GameMain::MajorInstructionCloseEffectFinished() {
    GameObject* popup = uiMajorInstructionContainer.Get();
    if (!popup) return;
    std::vector<UITweenController*> controllers;
    popup->GetComponentsInChildren<UITweenController>(controllers);
    // OK adds a handler each time it is pressed; removing it here keeps handlers from piling up
    // when the pop-up is shown again.
    if (!controllers.empty()) controllers.front()->OnCloseEffectFinished.RemoveOwner(this);
    popup->SetActive(false);
}

// ---- Screens ----

void GameMain::UpdateUILayouts() {
    using S = GAME_STATE;
    // Everything below follows from the current state and the game data, so the method can be
    // called again at any time, for instance after a purchase, to bring the screen up to date.
    const S state = GameNavigation::CurrentState();
    GameData* data = curGameData.Get();
    Show(uiMainMenuContainer, state == S::MAIN_MENU);
    Show(uiCreditsContainer, state == S::CREDITS);
    Show(uiOptionsContainer, state == S::OPTIONS);
    Show(uiGarageContainer, state == S::GARAGE);
    Show(uiMissionContainer, state == S::MISSION);
    Show(uiUpgradeContainer, state == S::UPGRADE);
    if (state == S::MISSION && data)
        Show(uiMajorInstructionContainer, data->GameMissionData[kInstructionMissionPosition].IsLocked);
    GameObject* missions = uiMissionContainer.Get();
    if (MissionListBehaviour* list = missions ? missions->GetComponent<MissionListBehaviour>() : nullptr) {
        // The pop-up holds the list still; a list shown without it (the pop-up left with the back
        // key, and the third mission opened since) takes taps and scrolls again.
        if (Shown(uiMajorInstructionContainer)) list->EnableMouseInteraction(false);
        else if (state == S::MISSION) list->EnableMouseInteraction(true);
    }
    // The upgrade screen counts as part of the garage: it shares the background and the sweeper
    // readings.
    const bool garage = state == S::GARAGE || state == S::UPGRADE;
    Show(uiMainBackGround, !garage);
    Show(uiGarageBackground, garage);
    const int loaded = SceneManager::GetActiveSceneIndex();
    // In game while the menu scene is still loaded means the driving scene is on its way, so the
    // loading panel is shown. Once another scene is active, the loading panel and the menu
    // background both go.
    if (state == S::INGAME) {
        if (loaded == kMenuSceneIndex) {
            Show(uiLoadingMissionContainer, true);
        } else {
            Show(uiLoadingMissionContainer, false);
            Show(uiMenuBackGround, false);
        }
    } else if (!Shown(uiMenuBackGround)) {
        Show(uiMenuBackGround, true);
    }
    if (state == S::OPTIONS && data) Show(TiltSteeringSliderContainer, data->bUseTiltSteering);
    if (garage) {
        // Coming back from another screen, such as the mission list, renews the subscription.
        // Repeated calls do no harm because SubscribeCarousel keeps a single one.
        if (GameNavigation::LastState() != S::MAIN_MENU) SubscribeCarousel();
        // Called directly because no turn of the carousel is coming: the readings must match the
        // selected sweeper as soon as the garage appears.
        GarageSwitchRotationFinished();
        Show(uiMainBackGround, false);
        Show(uiGarageBackground, true);
    } else {
        Show(uiMainBackGround, true);
        Show(uiGarageBackground, false);
    }
    if (state == S::UPGRADE) {
        for (const Ref<UpgradeItem>& row : upgradeItemList)
            if (UpgradeItem* item = row.Get()) item->UpdateUI();
    }
    UpdatePlayerCoinsLabels();
}

void GameMain::UpdatePlayerCoinsLabels() {
    GameData* data = curGameData.Get();
    if (!data) return;
    for (const Ref<GameObject>& label : uiPlayerCoinsLabels) {
        GameObject* go = label.Get();
        // A label that is switched off is skipped and keeps its old number until a refresh finds
        // it on.
        if (go && go->activeSelf()) go->SendMessage(SetPriceValueId(), data->PlayerCoins);
    }
}

// Music has its own source; the effects value goes both to this menu's click source and to the
// sounds of the UI system.
void GameMain::UpdateVolumeSettings() {
    GameData* data = curGameData.Get();
    if (!data) return;
    if (AudioSource* music = MainMenuAudioSource.Get()) music->volume = data->MusicValue;
    if (AudioSource* click = ButtonClickAudioSource.Get()) click->volume = data->SoundFxValue;
    UISystem::SetSoundVolume(data->SoundFxValue);
}

void GameMain::ApplyQualityLevel() {
    GameData* data = curGameData.Get();
    // Without game data the low level is used.
    QualitySettings::SetQualityLevel(data && data->bUseHQTerrain ? kHighQualityLevel : kLowQualityLevel);
}

// The carousel has one subscriber, however often the garage is refreshed.
void GameMain::SubscribeCarousel() {
    SweeperSelectorBehaviour* carousel = GarageSweeperContainer.Get();
    // A token of zero means not subscribed, which is why unsubscribing has to reset it.
    if (!carousel || carouselToken_ != 0) return;
    Ref<GameMain> self(this);
    carouselToken_ = carousel->OnSwitchRotationFinished.Add(
        [self] { if (GameMain* g = self.Get()) g->GarageSwitchRotationFinished(); }, this);
}

void GameMain::UnsubscribeCarousel() {
    if (carouselToken_ == 0) return;
    if (SweeperSelectorBehaviour* carousel = GarageSweeperContainer.Get()) carousel->OnSwitchRotationFinished.Remove(carouselToken_);
    // Reset even when the carousel no longer exists; a stale token would block the next
    // subscription.
    carouselToken_ = 0;
}

// ---- Options ----

void GameMain::AttachOptionsEventListener() {
    GameData* data = curGameData.Get();
    if (!data) return;
    // Attaching twice without this would overwrite the drag tokens, and the earlier drag handlers
    // could no longer be removed.
    DetachOptionsEventListener();
    Ref<GameMain> self(this);
    // Makes a callback from a member function. It looks the menu up through the Ref on each call
    // and does nothing once the menu is gone.
    auto call = [self](void (GameMain::*handler)()) {
        return [self, handler] { if (GameMain* g = self.Get()) (g->*handler)(); };
    };
    if (UIToggle* t = SettingsHQToggle.Get()) {
        // The stored value is put in before the handler is set, so filling the screen does not
        // count as a change by the player. The sliders below follow the same order.
        t->Set(data->bUseHQTerrain, false);
        t->onChange.Set(call(&GameMain::OnToggleHQChange), this);
    }
    if (UIToggle* t = SettingsTiltSteeringToggle.Get()) {
        t->Set(data->bUseTiltSteering, false);
        t->onChange.Set(call(&GameMain::OnToggleSteeringChange), this);
    }
    // The three arrays and dragTokens_ run in parallel: index 0 is music, 1 the effects, 2 the
    // tilt sensitivity. A new slider has to be added to each of them, here and in
    // DetachOptionsEventListener.
    UISlider* sliders[3] = {SettingsSliderMusic.Get(), SettingsSliderSoundFX.Get(), SettingsSliderTiltSteering.Get()};
    const float values[3] = {data->MusicValue, data->SoundFxValue, data->TiltSensitivity};
    void (GameMain::*changes[3])() = {&GameMain::OnMusicVolumeChange, &GameMain::OnSoundFxVolumeChange,
                                      &GameMain::OnTiltSensitivityChange};
    for (int i = 0; i < 3; ++i) {
        UISlider* s = sliders[i];
        if (!s) continue;
        s->SetValueSilently(values[i]);
        s->onChange.Set(call(changes[i]), this);
        dragTokens_[i] = s->onDragFinished.Add(call(&GameMain::OnDragFinished), this);
    }
    optionsAttached_ = true;
}

void GameMain::DetachOptionsEventListener() {
    // Returns early when nothing is attached, which lets Back, OnDestroy and a fresh attach all
    // call it freely.
    if (!optionsAttached_) return;
    optionsAttached_ = false;
    if (UIToggle* t = SettingsHQToggle.Get()) t->onChange.RemoveOwner(this);
    if (UIToggle* t = SettingsTiltSteeringToggle.Get()) t->onChange.RemoveOwner(this);
    UISlider* sliders[3] = {SettingsSliderMusic.Get(), SettingsSliderSoundFX.Get(), SettingsSliderTiltSteering.Get()};
    for (int i = 0; i < 3; ++i) {
        if (UISlider* s = sliders[i]) {
            s->onChange.RemoveOwner(this);
            s->onDragFinished.Remove(dragTokens_[i]);
        }
        // The token is cleared even if the slider has gone, so it is not used again later.
        dragTokens_[i] = 0;
    }
}

void GameMain::OnToggleHQChange() {
    UIToggle* t = SettingsHQToggle.Get();
    GameData* data = curGameData.Get();
    // A notification that brings the stored value again is ignored, so it does not mark the
    // settings as changed and cause a needless save. The other option handlers make the same test.
    if (!t || !data || t->value() == data->bUseHQTerrain) return;
    data->bUseHQTerrain = t->value();
    bIsSettingsChanged = true;
    // The new quality is visible at once, although the profile is saved only when the options are
    // left.
    ApplyQualityLevel();
}

void GameMain::OnToggleSteeringChange() {
    UIToggle* t = SettingsTiltSteeringToggle.Get();
    GameData* data = curGameData.Get();
    if (!t || !data || t->value() == data->bUseTiltSteering) return;
    data->bUseTiltSteering = t->value();
    bIsSettingsChanged = true;
    // The sensitivity slider is of use only while tilt steering is on, so it follows the toggle
    // immediately.
    Show(TiltSteeringSliderContainer, data->bUseTiltSteering);
}

void GameMain::OnMusicVolumeChange() {
    UISlider* s = SettingsSliderMusic.Get();
    GameData* data = curGameData.Get();
    if (!s || !data || s->value() == data->MusicValue) return;
    data->MusicValue = s->value();
    bIsSettingsChanged = true;
    // Applied at every step, so the player hears the level while dragging.
    UpdateVolumeSettings();
}

void GameMain::OnSoundFxVolumeChange() {
    UISlider* s = SettingsSliderSoundFX.Get();
    GameData* data = curGameData.Get();
    if (!s || !data || s->value() == data->SoundFxValue) return;
    data->SoundFxValue = s->value();
    bIsSettingsChanged = true;
    UpdateVolumeSettings();
}

void GameMain::OnTiltSensitivityChange() {
    UISlider* s = SettingsSliderTiltSteering.Get();
    GameData* data = curGameData.Get();
    if (!s || !data || s->value() == data->TiltSensitivity) return;
    data->TiltSensitivity = s->value();
    // Nothing in the menu uses this value, so storing it is enough.
    bIsSettingsChanged = true;
}

void GameMain::OnDragFinished() {
    // One click per finished drag. For the effects slider it is a sample of the new level, which
    // OnSoundFxVolumeChange has already given to this source.
    if (AudioSource* click = ButtonClickAudioSource.Get()) click->Play();
}

// ---- Garage ----

void GameMain::GarageSwitchRotationFinished() {
    GameData* data = curGameData.Get();
    if (!data) return;
    const SweeperData record = data->SelectedSweeperData();
    Show(uiSweeperLockSprite, record.IsLocked);
    if (GameObject* price = uiSweeperPriceLabel.Get()) {
        // Price and Buy belong to a locked sweeper, the upgrade entry to an owned one, so Buy and
        // the upgrade entry are not offered together.
        price->SetActive(record.IsLocked);
        if (record.IsLocked) price->SendMessage(SetPriceValueId(), record.Price);
        Show(uiBuySweeperObject, record.IsLocked);
        Show(uiUpgradeSweeper, !record.IsLocked);
    }
    if (UIButton* go = uiGarageGOButton.Get()) go->SetIsEnabled(!record.IsLocked);
    // A catalogue record without a fuel tank shows an empty gauge rather than a division by zero.
    const int32_t capacity = record.SweeperFuelCapacity();
    // The conversion cuts off the fraction: 2 units in a tank of 3 show as 66. A gauge of 100
    // therefore means a tank that is really full.
    const int32_t percent = capacity > 0 ? static_cast<int32_t>(static_cast<float>(record.ActualFuelLevel) /
                                                                static_cast<float>(capacity) * 100.0f)
                                         : 0;
    const std::string text = Format(Localization::Get("PERCENTAGE_FORMAT"), percent);
    for (const Ref<GameObject>& label : uiSweeperFuelLevelObject)
        if (GameObject* go = label.Get()) go->SendMessage(SetTextId(), text);
    // What the player is looking at: its name, its figures and what a refill costs.
    if (GameObject* go = uiSweeperNameLabel.Get())
        go->SendMessage(SetTextId(), Localization::Get("LABEL_SWEEPER_" + std::to_string(record.ID)));
    if (GameObject* go = uiSweeperStatsLabel.Get()) {
        // A sweeper without a water tank gets a text of its own; the water figure is still passed
        // as the last argument in both cases.
        const int32_t water = record.SweeperWaterCapacity();
        const std::string& format = Localization::Get(water > 0 ? "LABEL_SWEEPER_STATS" : "LABEL_SWEEPER_STATS_NO_WATER");
        go->SendMessage(SetTextId(), Format(format, record.SweeperLevel, capacity, record.SweeperCargoCapacity(), water));
    }
    if (GameObject* go = uiFuelRefillPriceLabel.Get()) go->SendMessage(SetPriceValueId(), record.FuelRefillPrice);
    // What the player cannot pay for yet shows in the warning colour.
    auto tint = [this, data](const Ref<GameObject>& label, int32_t price) {
        GameObject* go = label.Get();
        if (UILabel* text = go ? go->GetComponent<UILabel>() : nullptr)
            text->color = data->PlayerCoins >= price ? affordablePriceColor : unaffordablePriceColor;
    };
    // Exactly enough coins counts as affordable, matching the tests in BuySweeper and RefillFuel.
    tint(uiSweeperPriceLabel, record.Price);
    tint(uiFuelRefillPriceLabel, record.FuelRefillPrice);
}

// A new message replaces the one on screen and starts the full display time again, which Update
// then counts down.
void GameMain::SayGarageMessage(const std::string& text) {
    GameObject* message = uiGarageMessage.Get();
    if (!message) return;
    message->SetActive(true);
    message->SendMessage(SetTextId(), text);
    garageMessageTimeLeft_ = garageMessageSeconds;
}

// Makes no checks of its own: callers must have tested the game data, the price and the coins.
// They pass a changed copy of the record, and nothing in the profile changes until it is written
// back here. Record and coins are both updated before the save, so the stored profile cannot hold
// one without the other.
void GameMain::FinishPurchase(int32_t price, const SweeperData& record) {
    GameData* data = curGameData.Get();
    data->GameSweeperSettings.Set(data->SelectedSweeperIndex, record);
    data->PlayerCoins -= price;
    data->SaveGameData();
    // A refusal still on screen no longer holds.
    Show(uiGarageMessage, false);
    garageMessageTimeLeft_ = 0.0f;
    // Brings the coin labels, the garage readings and, on the upgrade screen, the rows into line
    // with the purchase.
    UpdateUILayouts();
}

void GameMain::BuySweeper() {
    GameData* data = curGameData.Get();
    if (!data) return;
    SweeperData record = data->SelectedSweeperData();
    // A second tap on Buy (or a scripted one) must not charge for a sweeper already owned.
    if (!record.IsLocked) return;
    if (data->PlayerCoins < record.Price) {
        // The message names the shortfall: a price of 500 with 320 coins gives 180.
        SayGarageMessage(Format(Localization::Get("LABEL_NOT_ENOUGH_COINS"), record.Price - data->PlayerCoins));
        return;
    }
    record.IsLocked = false;
    FinishPurchase(record.Price, record);
}

void GameMain::RefillFuel() {
    GameData* data = curGameData.Get();
    if (!data) return;
    SweeperData record = data->SelectedSweeperData();
    const int32_t capacity = record.SweeperFuelCapacity();
    // Tested before the coins, so a full tank is never charged for. A sweeper with no tank
    // capacity counts as full too.
    if (record.ActualFuelLevel >= capacity) {
        SayGarageMessage(Localization::Get("LABEL_TANK_ALREADY_FULL"));
        return;
    }
    if (data->PlayerCoins < record.FuelRefillPrice) {
        SayGarageMessage(Format(Localization::Get("LABEL_NOT_ENOUGH_COINS"), record.FuelRefillPrice - data->PlayerCoins));
        return;
    }
    // A refill goes to the brim for one fixed price, however much was left in the tank.
    record.ActualFuelLevel = capacity;
    FinishPurchase(record.FuelRefillPrice, record);
}

void GameMain::BuyUpgrade(GAME_EVENT which) {
    GameData* data = curGameData.Get();
    if (!data) return;
    SweeperData record = data->SelectedSweeperData();
    // Points into the local copy, so raising the level below does not touch the profile until
    // FinishPurchase stores the record.
    int32_t* level = nullptr;
    int32_t price = 0;
    switch (which) {
    case GAME_EVENT::BTN_UPGRADE_FUEL: level = &record.FuelUpgradeLevel; price = record.FuelUpgradePrice; break;
    case GAME_EVENT::BTN_UPGRADE_TRASH: level = &record.CargoUpgradeLevel; price = record.CargoUpgradePrice; break;
    case GAME_EVENT::BTN_UPGRADE_WATER: level = &record.WaterUpgradeLevel; price = record.WaterUpgradePrice; break;
    default: return;
    }
    // Only the steps the upgrade screen offers can be bought: none for a sweeper without that
    // upgrade (level 0), none past the last step.
    if (*level < 1 || *level > UpgradeItem::kLastBuyableLevel) return;
    // An upgrade step needs more coins than its price: the player never spends the last coin on it.
    if (data->PlayerCoins <= price) {
        // The extra 1 comes from that rule: with a price of 300 and 300 coins the player is told
        // that 1 more is needed.
        SayGarageMessage(Format(Localization::Get("LABEL_NOT_ENOUGH_COINS"), price - data->PlayerCoins + 1));
        return;
    }
    *level += 1;
    // The added capacity comes already filled: with a unit of 20, a fuel level of 40 becomes 60.
    // Water works the same way, while a larger hold gets nothing put into it.
    if (which == GAME_EVENT::BTN_UPGRADE_FUEL) record.ActualFuelLevel += record.FuelUpgradeUnit;
    if (which == GAME_EVENT::BTN_UPGRADE_WATER) record.ActualWaterLevel += record.WaterUpgradeUnit;
    FinishPurchase(price, record);
}

// ---- Starting a run ----

void GameMain::StartRun() {
    // The state changes first and the layouts follow while the menu scene is still active; that
    // combination is what shows the loading panel before the scene is replaced.
    GameNavigation::SetGameState(GAME_STATE::INGAME);
    UpdateUILayouts();
    SceneManager::LoadScene(kDrivingSceneIndex);
}

void GameMain::OnMissionSelected(int32_t MissionIndex) {
    ActiveGameMode = GameMode::Mission;
    // Missions count from 1 here; the driving scene subtracts 1 to find the record. Mode and index
    // are set before StartRun because the drive reads them.
    if (GameData* data = curGameData.Get()) data->SelectedMissionIndex = MissionIndex;
    StartRun();
}

void GameMain::OnFreePlaySelected() {
    Log::Debug("Free play selected!");
    ActiveGameMode = GameMode::Freeplay;
    // Free play has an index of its own in the same field, so a mission chosen earlier does not
    // stay selected during the drive.
    if (GameData* data = curGameData.Get()) data->SelectedMissionIndex = GameData::freeplayMissionIndex;
    StartRun();
}
