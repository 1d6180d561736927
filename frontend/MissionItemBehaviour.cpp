/*
 * Fills the widgets of one list entry from a mission record and passes accepted taps to the menu
 * controller. The list creates the entry, points curMission at the record and then sends
 * "UpdateUILayout"; until that pointer is set, a refresh does nothing and a tap is ignored. The
 * record is read through the pointer, so later changes to it appear only after another refresh.
 */
#include "frontend/MissionItemBehaviour.h"

#include <string>

#include "core/Format.h"
#include "data/GameData.h"
#include "frontend/GameMain.h"
#include "platform/gui/Localization.h"
#include "platform/gui/UIButtonScale.h"

REGISTER_COMPONENT(MissionItemBehaviour);

namespace {
constexpr int kSweeperLevelIcons = 6;
}

void MissionItemBehaviour::Bind(ClassBinder<MissionItemBehaviour>& b) {
    b.Inherit<Component>();
    b.Field("uiMissionCompletted", &MissionItemBehaviour::uiMissionCompletted);
    b.Field("uiMissionBestCoins", &MissionItemBehaviour::uiMissionBestCoins);
    b.Field("uiInactiveSprite", &MissionItemBehaviour::uiInactiveSprite);
    b.Field("uiMissionNumber", &MissionItemBehaviour::uiMissionNumber);
    b.Field("uiMissionCoins", &MissionItemBehaviour::uiMissionCoins);
    b.Field("uiMissionIconList", &MissionItemBehaviour::uiMissionIconList);
    b.Field("uiMIssionSweeperIcons", &MissionItemBehaviour::uiMIssionSweeperIcons);
    b.Property("MissionIndex", &MissionItemBehaviour::MissionIndex);
    b.Property("isMouseInteractEnabled", &MissionItemBehaviour::isMouseInteractEnabled);
    b.Message("UpdateUILayout", &MissionItemBehaviour::UpdateUILayout);
    b.Message("OnClick", &MissionItemBehaviour::OnClick);
}

void MissionItemBehaviour::Awake() {
    FindReferences();
    UpdateUILayout();
}

// Also called before the first refresh: an entry created while its list is being shown gets the
// list's message before its own creation hook has run.
void MissionItemBehaviour::FindReferences() {
    // Looks up only what is still unset, so repeated calls cost little and a failed search is
    // tried again on the next call.
    if (!curGameData) {
        if (GameObject* go = GameObject::FindWithTag("GameData")) curGameData = go->GetComponent<GameData>();
    }
    if (!gMain) {
        if (GameObject* go = GameObject::FindWithTag("GameMain")) gMain = go->GetComponent<GameMain>();
    }
}

void MissionItemBehaviour::UpdateUILayout() {
    static const MessageId kSetText("SetText");
    static const MessageId kSetPriceValue("SetPriceValue");
    const MissionItem* m = curMission;
    if (!m) return;
    FindReferences();
    if (!curGameData) return;
    // Reached only with both a mission and the GameData object found; OnClick refuses taps until
    // then.
    isMissionActive = true;
    if (GameObject* go = uiInactiveSprite.Get()) go->SetActive(m->IsLocked);
    if (GameObject* go = uiMissionCompletted.Get()) go->SetActive(m->IsCompletted);
    if (GameObject* go = uiMissionNumber.Get()) go->SendMessage(kSetText, std::to_string(m->MissionIndex));
    if (GameObject* go = uiMissionCoins.Get()) go->SendMessage(kSetPriceValue, m->AccomplishCoin);
    // At most one icon stays enabled; a MissionIconNr outside the list hides them all.
    for (size_t i = 0; i < uiMissionIconList.size(); ++i)
        if (UISprite* icon = uiMissionIconList[i].Get()) icon->SetEnabled(static_cast<int32_t>(i) == m->MissionIconNr);
    // Levels count from 1 and icons from 0: level 3 enables icon 2, while level 0 or 7 enables
    // none.
    for (int k = 0; k < kSweeperLevelIcons && k < static_cast<int>(uiMIssionSweeperIcons.size()); ++k)
        if (UISprite* icon = uiMIssionSweeperIcons[k].Get()) icon->SetEnabled(m->MinSweeperLevel == k + 1);
    if (GameObject* best = uiMissionBestCoins.Get()) {
        if (m->IsCompletted) {
            const TimeSpan t = m->BestMissionTime;
            best->SetActive(true);
            // Integer division cuts milliseconds to hundredths without rounding: 456 becomes 45.
            best->SendMessage(kSetText, Format(Localization::Get("TIME_FORMAT_TEXT"), t.Minutes(), t.Seconds(),
                                               t.Milliseconds() / 10));
        } else {
            best->SetActive(false);
        }
    }
}

void MissionItemBehaviour::EnableMouseInteraction(bool isEnable) {
    isMouseInteractEnabled_ = isEnable;
    // The scale component is optional; OnClick tests the flag itself, so taps are refused without
    // it too.
    if (UIButtonScale* scale = gameObject()->GetComponent<UIButtonScale>()) scale->SetEnabled(isEnable);
}

void MissionItemBehaviour::OnClick() {
    FindReferences();
    GameMain* main = gMain.Get();
    // The lock is read from the record at tap time, not from the overlay, so a mission unlocked
    // since the last refresh can already be started.
    if (!isMouseInteractEnabled_ || !main || !isMissionActive || !curMission || curMission->IsLocked) return;
    main->OnMissionSelected(curMission->MissionIndex);
}
