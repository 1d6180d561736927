// The mission screen's list: the free-play entry, one entry per mission of the catalogue and two
// empty places at the end, rebuilt from the profile each time the screen is shown and scrolled
// to the last unlocked mission.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/gui/UIScrollView.h"

class GameData;

class MissionListBehaviour : public Component {
    COMPONENT_CLASS(MissionListBehaviour);

    Ref<GameObject> MissionItemGrid;     // receives the entries; carries the grid and the centring
    std::string FreePlayItemPrefab;      // templates, as prefab paths ("Prefabs/Menu/MissionItem")
    std::string MissionItemPrefab;
    std::string PlaceHolderPrefab;
    Ref<UIScrollView> missionListScrollView;
    Ref<GameObject> missionBackButton;   // the screen's Back button; optional

    /// Creates the entries from the profile's missions.
    void BuildMissionItemList();
    /// Switches scrolling and the mission entries' taps on or off (the instruction pop-up).
    void EnableMouseInteraction(bool isEnable);

    /// Every entry of the last build, in creation order.
    const std::vector<Ref<GameObject>>& entries() const { return missionItemList; }
    int32_t entryCount() const { return static_cast<int32_t>(missionItemList.size()); }
    GameObject* centreTarget() const { return lastActiveMissionObject.Get(); }

    void OnEnable() override;
    void LateUpdate() override;

private:
    void Rebuild();
    GameObject* AddEntry(const std::string& prefab, const std::string& name);

    Ref<GameData> curGameData;
    std::vector<Ref<GameObject>> missionItemList;
    Ref<GameObject> lastActiveMissionObject;
    bool IsRecenterRequired = false;
    bool IsRebuildRequired = false;   // shown since the last build
    bool mouseInteraction_ = true;    // what the entries of the next build start with
};
