/*
 * Prepares and starts a complete drive for the tests that derive from this fixture. Setting up
 * writes the small prefabs into an overlay, and starting a drive builds a profile object, sets the
 * global mode and navigation state, and then loads the scene, so a prefab or profile change must
 * be in place before the load. The accessors look the profile up by its tag at each call instead
 * of keeping a pointer.
 */
#include "driving/DrivingFixture.h"

#include <filesystem>
#include <fstream>

#include "frontend/GameNavigation.h"
#include "platform/engine/Resources.h"

// The only mission that SetUp writes: a test driving another number gets no fixture prefab unless
// it calls WritePrefab before StartDrive.
const char* DrivingFixture::kMission1 = R"(<Prefab>
  <GameObject name="Mission_001">
    <GameObject name="MissionPoint" tag="MissionPoint"><Transform position="0 0 -600"/></GameObject>
    <Instance prefab="Prefabs/Garbage/Garbage_Paper" name="G1" position="0 0 -600"/>
    <Instance prefab="Prefabs/Garbage/Garbage_Bag" name="G2" position="10 0 -600"/>
    <Instance prefab="Prefabs/Garbage/Garbage_Heap" name="G3" position="20 0 -600"/>
    <Instance prefab="Prefabs/Garbage/Garbage_Paper" name="Hidden" position="30 0 -600" active="false"/>
  </GameObject>
</Prefab>)";

const char* DrivingFixture::kFreeplay = R"(<Prefab>
  <GameObject name="Freeplay">
    <FreeplayManager startPointName="Start_Depot" emptyTrashPointName="Trash_Recycling" refillWaterPointName="Water_Depot" startPiles="1"/>
    <GameObject name="PileA"><Transform position="0 0 -600"/><GarbagePile/>
      <Instance prefab="Prefabs/Garbage/Garbage_Paper" name="A1" position="0 0 0"/>
      <Instance prefab="Prefabs/Garbage/Garbage_Paper" name="A2" position="1 0 0"/>
    </GameObject>
    <GameObject name="PileB"><Transform position="200 0 -600"/><GarbagePile/>
      <Instance prefab="Prefabs/Garbage/Garbage_Paper" name="B1" position="0 0 0"/>
      <Instance prefab="Prefabs/Garbage/Garbage_Paper" name="B2" position="1 0 0"/>
    </GameObject>
  </GameObject>
</Prefab>)";


void DrivingFixture::SetUp() {
    EngineFixture::SetUp();
    // Mode and navigation state are static and outlive a test, so both are reset here and again in
    // TearDown.
    GameModeState::Active = GameMode::Mission;
    GameNavigation::SetCurrentState(GAME_STATE::NONE);
    overlay_ = std::make_unique<GeneratedOverlay>(dataDir() + "/generated");
    WritePrefab("Prefabs/Missions/Mission_001", kMission1);
    WritePrefab("Prefabs/Missions/Freeplay", kFreeplay);
}

void DrivingFixture::TearDown() {
    EngineFixture::TearDown();
    // Released after the engine is down, so the overlay outlives the scene that used its prefabs.
    // A test may then call SetUp again for a second drive.
    overlay_.reset();
    GameModeState::Active = GameMode::Mission;
    GameNavigation::SetCurrentState(GAME_STATE::NONE);
}

void DrivingFixture::WritePrefab(const std::string& resourcePath, const std::string& xml) {
    overlay_->Write(resourcePath, xml);
}

// A failed ASSERT leaves only this function; the calling test carries on.
void DrivingFixture::StartDrive(int mission, int slot, const std::function<void(GameData&)>& editProfile) {
    std::string scene;
    std::ifstream in(std::string(VARDELLO_SOURCE_CONTENT) + "/scenes/Driving.xml");
    scene.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());

    // The profile as the menu leaves it: it survives into the driving scene.
    GameObject* dataObject = Make("GameData");
    dataObject->SetTag("GameData");
    GameData* gd = dataObject->AddComponent<GameData>();
    ASSERT_TRUE(gd->catalogueLoaded());
    gd->SelectedSweeperIndex = slot;
    gd->SelectedMissionIndex = mission == 0 ? GameData::freeplayMissionIndex : mission;
    gd->IsTutorialDisplayed = true;  // the first-start tutorial has its own test
    // Runs after the defaults, so it can override them, and before the load. The mode below still
    // follows `mission`: 0 gives Freeplay even if the edit changes SelectedMissionIndex.
    if (editProfile) editProfile(*gd);
    GameModeState::Active = mission == 0 ? GameMode::Freeplay : GameMode::Mission;
    GameNavigation::SetCurrentState(GAME_STATE::INGAME);
    const std::string error = LoadScene(scene, 1);
    ASSERT_EQ(error, "");
    Step(1);
}

GameData* DrivingFixture::profile() const {
    GameObject* go = GameObject::FindWithTag("GameData");
    return go ? go->GetComponent<GameData>() : nullptr;
}

// Borrowed from the profile, which keeps ownership; null without a profile.
InGameSweeper* DrivingFixture::run() const {
    GameData* gd = profile();
    return gd ? gd->curSweeperIngameData.get() : nullptr;
}

// Goes straight to the controller, so the button itself need not be visible.
void DrivingFixture::Click(GAME_EVENT e) { controller()->OnClick(e); }
