// The mission list on the real menu scene: its entries and their order, locks, completion and
// best times from the profile, the mission it opens on, and which taps start a run.
#include <gtest/gtest.h>

#include "frontend/MenuSceneFixture.h"
#include "frontend/MissionItemBehaviour.h"
#include "frontend/MissionListBehaviour.h"
#include "platform/gui/UICenterOnChild.h"
#include "platform/gui/UISystem.h"

namespace {

using E = GAME_EVENT;

class MissionListTest : public MenuSceneFixture {
protected:
    void SetUp() override {
        MenuSceneFixture::SetUp();
        OpenMenu();
        Click(E::BTN_PLAY);
    }
    void ShowList() {
        Click(E::BTN_GO);
        list = GameObject::Find("UI Root/Missions")->GetComponent<MissionListBehaviour>();
    }
    void LeaveList() { Click(E::BTN_BACK); }
    GameObject* Entry(const std::string& name) const { return GameObject::Find("UI Root/Missions/List/Grid/" + name); }
    MissionListBehaviour* list = nullptr;
};

TEST_F(MissionListTest, EntriesComeInPlayOrderWithTwoPlacesAtTheEnd) {
    ShowList();
    const auto& entries = list->entries();
    ASSERT_EQ(entries.size(), static_cast<size_t>(data->GameMissionData.MissionCount() + 3));
    EXPECT_EQ(entries.front()->name(), "Freeplay_0");
    for (int i = 0; i < data->GameMissionData.MissionCount(); ++i)
        EXPECT_EQ(entries[i + 1]->name(), data->GameMissionData[i].MissionObjName);
    EXPECT_EQ(entries[entries.size() - 2]->name(), "Mission_9999");
    EXPECT_EQ(entries.back()->name(), "Mission_10000");
    // Shown again: rebuilt, not added to.
    LeaveList();
    ShowList();
    EXPECT_EQ(list->entries().size(), entries.size());
    EXPECT_EQ(GameObject::Find("UI Root/Missions/List/Grid")->transform()->childCount(), static_cast<int>(entries.size()));
}

TEST_F(MissionListTest, EntriesShowLocksCompletionAndBestTime) {
    MissionItem& first = data->GameMissionData[0];
    first.IsCompletted = true;
    first.BestMissionTime = TimeSpan::FromSeconds(65.237);
    data->UnlockNextMission(1);
    ShowList();
    const std::string m1 = "UI Root/Missions/List/Grid/mission_01/";
    const std::string m2 = "UI Root/Missions/List/Grid/mission_02/";
    const std::string m3 = "UI Root/Missions/List/Grid/mission_03/";
    EXPECT_EQ(Text(m1 + "Number"), "1");
    EXPECT_EQ(Text(m1 + "Reward/Amount"), "200");
    EXPECT_TRUE(Active(m1 + "Done"));
    EXPECT_EQ(Text(m1 + "Best/Time"), "01:05.23");
    EXPECT_FALSE(Active(m1 + "Locked"));
    EXPECT_FALSE(Active(m2 + "Best"));  // not finished yet
    EXPECT_FALSE(Active(m2 + "Locked"));
    EXPECT_TRUE(Active(m3 + "Locked"));
    // Mission 1 has no dirt icon, mission 3 acid; the level icons stand for the level it needs.
    EXPECT_FALSE(GameObject::Find(m1 + "Icons/Acid")->GetComponent<UISprite>()->enabled());
    EXPECT_TRUE(GameObject::Find(m3 + "Icons/Acid")->GetComponent<UISprite>()->enabled());
    EXPECT_TRUE(GameObject::Find(m1 + "Level/L1")->GetComponent<UISprite>()->enabled());
    EXPECT_FALSE(GameObject::Find(m1 + "Level/L2")->GetComponent<UISprite>()->enabled());

    // A level outside 1..6 lights no level icon.
    auto* item = Entry("mission_01")->GetComponent<MissionItemBehaviour>();
    item->curMission->MinSweeperLevel = 7;
    item->UpdateUILayout();
    for (int k = 1; k <= 6; ++k)
        EXPECT_FALSE(GameObject::Find(m1 + "Level/L" + std::to_string(k))->GetComponent<UISprite>()->enabled());
}

TEST_F(MissionListTest, OpensOnTheLastUnlockedMissionFromTheThirdOn) {
    auto centred = [this] {
        return GameObject::Find("UI Root/Missions/List/Grid")->GetComponent<UICenterOnChild>()->centeredObject();
    };
    data->UnlockNextMission(1);  // missions 1 and 2 open: nothing to centre
    ShowList();
    EXPECT_EQ(list->centreTarget(), nullptr);
    LeaveList();
    for (int m = 2; m <= 4; ++m) data->UnlockNextMission(m);  // missions 1 to 5 open
    ShowList();
    Step(120);
    EXPECT_EQ(centred(), Entry("mission_05"));
    // The list has glided so that mission 5 stands in the middle of the view.
    glm::vec2 where;
    ASSERT_TRUE(UISystem::Get().Locate(Entry("mission_05"), where));
    EXPECT_NEAR(where.x, 640.0f, 2.0f);
}

TEST_F(MissionListTest, OnlyUnlockedMissionsStartAndNotWhileThePopUpIsOpen) {
    ShowList();
    // Mission 3 is locked, so the instruction pop-up is up and the missions do not take taps.
    EXPECT_TRUE(Active("UI Root/Missions/Instruction"));
    Entry("mission_01")->SendMessage(MessageId("OnClick"));
    EXPECT_EQ(GameNavigation::CurrentState(), GAME_STATE::MISSION);
    Click(E::BTN_MAJOR_INSTRUCTION_OK, 30);
    EXPECT_FALSE(Active("UI Root/Missions/Instruction"));
    Entry("mission_02")->SendMessage(MessageId("OnClick"));  // locked
    EXPECT_EQ(GameNavigation::CurrentState(), GAME_STATE::MISSION);
    EXPECT_TRUE(Tap(Entry("mission_01")));
    EXPECT_EQ(GameNavigation::CurrentState(), GAME_STATE::INGAME);
    EXPECT_EQ(data->SelectedMissionIndex, 1);
}

}  // namespace
