#include "frontend/MissionListBehaviour.h"

#include "data/GameData.h"
#include "frontend/MissionItemBehaviour.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/gui/UIButton.h"
#include "platform/gui/UICenterOnChild.h"
#include "platform/gui/UIGrid.h"
#include "platform/gui/UIKeyNavigation.h"

REGISTER_COMPONENT(MissionListBehaviour);

namespace {
// The two empty places after the last mission let it scroll to the centre.
constexpr int kFirstPlaceHolderNumber = 9999;
// Missions from this list position on may be the one the list opens on.
constexpr int kFirstRecentredPosition = 2;
}  // namespace

void MissionListBehaviour::Bind(ClassBinder<MissionListBehaviour>& b) {
    b.Inherit<Component>();
    b.Field("MissionItemGrid", &MissionListBehaviour::MissionItemGrid);
    b.Field("FreePlayItemPrefab", &MissionListBehaviour::FreePlayItemPrefab);
    b.Field("MissionItemPrefab", &MissionListBehaviour::MissionItemPrefab);
    b.Field("PlaceHolderPrefab", &MissionListBehaviour::PlaceHolderPrefab);
    b.Field("missionListScrollView", &MissionListBehaviour::missionListScrollView);
    b.Field("missionBackButton", &MissionListBehaviour::missionBackButton);
    b.Property("entryCount", &MissionListBehaviour::entryCount);
    b.Message("BuildMissionItemList", &MissionListBehaviour::BuildMissionItemList);
}

// The screen's objects are being shown while this runs and cannot take messages yet, so the
// entries are built in this frame's late step, before anything is drawn.
void MissionListBehaviour::OnEnable() { IsRebuildRequired = true; }

void MissionListBehaviour::Rebuild() {
    IsRebuildRequired = false;
    if (!curGameData) {
        if (GameObject* go = GameObject::FindWithTag("GameData")) curGameData = go->GetComponent<GameData>();
    }
    for (Ref<GameObject>& entry : missionItemList)
        if (GameObject* go = entry.Get()) DestroyImmediate(go);
    missionItemList.clear();
    BuildMissionItemList();
    if (!mouseInteraction_) EnableMouseInteraction(false);
}

GameObject* MissionListBehaviour::AddEntry(const std::string& prefab, const std::string& name) {
    GameObject* grid = MissionItemGrid.Get();
    const Prefab* p = Resources::LoadPrefab(prefab);
    if (!grid || !p) return nullptr;
    GameObject* entry = Instantiate(p, grid->transform());
    entry->SetName(name);
    missionItemList.emplace_back(entry);
    return entry;
}

void MissionListBehaviour::BuildMissionItemList() {
    static const MessageId kUpdateUILayout("UpdateUILayout");
    GameData* data = curGameData.Get();
    if (!data) return;
    AddEntry(FreePlayItemPrefab, "Freeplay_0");
    for (int i = 0; i < data->GameMissionData.MissionCount(); ++i) {
        MissionItem& mission = data->GameMissionData[i];
        GameObject* entry = AddEntry(MissionItemPrefab, mission.MissionObjName);
        if (!entry) break;
        if (MissionItemBehaviour* item = entry->GetComponent<MissionItemBehaviour>()) item->curMission = &mission;
        entry->SetActive(true);
        entry->SendMessage(kUpdateUILayout);
        if (i >= kFirstRecentredPosition && !mission.IsLocked) lastActiveMissionObject = entry;
    }
    AddEntry(PlaceHolderPrefab, "Mission_" + std::to_string(kFirstPlaceHolderNumber));
    AddEntry(PlaceHolderPrefab, "Mission_" + std::to_string(kFirstPlaceHolderNumber + 1));
    if (GameObject* grid = MissionItemGrid.Get()) {
        if (UIGrid* layout = grid->GetComponent<UIGrid>()) layout->Reposition();
    }
    IsRecenterRequired = true;
    // The keys start on the mission the list opens on (else the first mission).
    GameObject* first = lastActiveMissionObject.Get();
    if (!first && missionItemList.size() > 1) first = missionItemList[1].Get();
    if (UIKeyNavigation* nav = first ? first->GetComponent<UIKeyNavigation>() : nullptr) nav->startsSelected = true;
}

void MissionListBehaviour::LateUpdate() {
    // The scroll view centres its nearest entry when it first starts (at the start of the next
    // frame); the list's own centring comes after that.
    if (IsRebuildRequired) {
        Rebuild();
        return;
    }
    if (!IsRecenterRequired) return;
    IsRecenterRequired = false;
    GameObject* target = lastActiveMissionObject.Get();
    GameObject* grid = MissionItemGrid.Get();
    UICenterOnChild* centre = grid ? grid->GetComponent<UICenterOnChild>() : nullptr;
    if (target && centre) centre->CenterOn(target->transform());
}

void MissionListBehaviour::EnableMouseInteraction(bool isEnable) {
    mouseInteraction_ = isEnable;
    if (UIScrollView* view = missionListScrollView.Get()) view->SetEnabled(isEnable);
    for (const Ref<GameObject>& entry : missionItemList) {
        GameObject* go = entry.Get();
        if (MissionItemBehaviour* item = go ? go->GetComponent<MissionItemBehaviour>() : nullptr)
            item->EnableMouseInteraction(isEnable);
    }
    if (GameObject* back = missionBackButton.Get()) {
        if (UIButton* button = back->GetComponent<UIButton>()) button->SetIsEnabled(isEnable);
    }
}
