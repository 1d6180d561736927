// One mission entry of the mission list: number, reward, icon, required sweeper level, lock and
// completion marks and the best time; a tap on an unlocked entry starts the mission.
#pragma once

#include <vector>

#include "data/MissionItem.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/gui/UISprite.h"

class GameData;
class GameMain;

class MissionItemBehaviour : public Component {
    COMPONENT_CLASS(MissionItemBehaviour);

    /// The mission shown: the catalogue's own record (not a copy); null until the list sets it.
    MissionItem* curMission = nullptr;
    Ref<GameObject> uiMissionCompletted;
    Ref<GameObject> uiMissionBestCoins;   // best-time text, answers "SetText"
    Ref<GameObject> uiInactiveSprite;     // lock overlay
    Ref<GameObject> uiMissionNumber;      // answers "SetText"; optional
    Ref<GameObject> uiMissionCoins;       // answers "SetPriceValue"; optional
    std::vector<Ref<UISprite>> uiMissionIconList;     // index = MissionIconNr
    std::vector<Ref<UISprite>> uiMIssionSweeperIcons;  // icon k: minimum sweeper level k + 1

    /// Refreshes the entry from its mission (nothing before the mission is set).
    void UpdateUILayout();
    void EnableMouseInteraction(bool isEnable);
    /// A tap: starts the mission when it is unlocked and taps are accepted.
    void OnClick();

    int32_t MissionIndex() const { return curMission ? curMission->MissionIndex : 0; }
    bool isMouseInteractEnabled() const { return isMouseInteractEnabled_; }

    void Awake() override;

private:
    void FindReferences();

    Ref<GameData> curGameData;
    Ref<GameMain> gMain;
    bool isMissionActive = false;
    bool isMouseInteractEnabled_ = true;
};
