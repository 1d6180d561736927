#include "driving/DrivingFixture.h"

#include <filesystem>
#include <fstream>

#include "frontend/GameNavigation.h"
#include "platform/engine/Resources.h"

const char* DrivingFixture::kMission1 = R"(<Prefab>
  <GameObject name="Mission_001">
    <GameObject name="MissionPoint" tag="MissionPoint"><Transform position="0 0 20"/></GameObject>
    <Instance prefab="Prefabs/Garbage/Garbage_Paper" name="G1" position="0 0 12"/>
    <Instance prefab="Prefabs/Garbage/Garbage_Bag" name="G2" position="0 0 20"/>
    <Instance prefab="Prefabs/Garbage/Garbage_Heap" name="G3" position="0 0 28"/>
    <Instance prefab="Prefabs/Garbage/Garbage_Paper" name="Hidden" position="5 0 12" active="false"/>
  </GameObject>
</Prefab>)";

const char* DrivingFixture::kFreeplay = R"(<Prefab>
  <GameObject name="Freeplay">
    <FreeplayManager startPointName="Start_Depot" emptyTrashPointName="Trash_Depot" refillWaterPointName="Water_Depot" startPiles="1"/>
    <GameObject name="PileA"><Transform position="0 0 15"/><GarbagePile/>
      <Instance prefab="Prefabs/Garbage/Garbage_Paper" name="A1" position="0 0 0"/>
      <Instance prefab="Prefabs/Garbage/Garbage_Paper" name="A2" position="1 0 0"/>
    </GameObject>
    <GameObject name="PileB"><Transform position="0 0 80"/><GarbagePile/>
      <Instance prefab="Prefabs/Garbage/Garbage_Paper" name="B1" position="0 0 0"/>
      <Instance prefab="Prefabs/Garbage/Garbage_Paper" name="B2" position="1 0 0"/>
    </GameObject>
  </GameObject>
</Prefab>)";

namespace {
// The test ground: a flat road and the four points the fixtures' drives use or must switch off.
const char* kGround = R"(
  <GameObject name="Ground" layer="Road"><Transform position="0 -0.5 0"/><BoxCollider size="400 1 400"/></GameObject>
  <GameObject name="Points">
    <GameObject name="Start_Depot" tag="MissionStartPoint"><Transform position="0 0 0"/></GameObject>
    <GameObject name="Water_Depot" tag="MissionStartPoint"><Transform position="40 0 0"/></GameObject>
    <GameObject name="Trash_Depot" tag="MissionStartPoint"><Transform position="-40 0 0"/></GameObject>
    <GameObject name="Start_Harbour" tag="MissionStartPoint"><Transform position="100 0 100"/></GameObject>
  </GameObject>
)";
}  // namespace

void DrivingFixture::SetUp() {
    EngineFixture::SetUp();
    GameModeState::Active = GameMode::Mission;
    GameNavigation::SetCurrentState(GAME_STATE::NONE);
    overlay_ = std::make_unique<GeneratedOverlay>(dataDir() + "/generated");
    WritePrefab("Prefabs/Missions/Mission_001", kMission1);
    WritePrefab("Prefabs/Missions/Freeplay", kFreeplay);
}

void DrivingFixture::TearDown() {
    EngineFixture::TearDown();
    overlay_.reset();
    GameModeState::Active = GameMode::Mission;
    GameNavigation::SetCurrentState(GAME_STATE::NONE);
}

void DrivingFixture::WritePrefab(const std::string& resourcePath, const std::string& xml) {
    overlay_->Write(resourcePath, xml);
}

void DrivingFixture::StartDrive(int mission, int slot) {
    std::string scene;
    std::ifstream in(std::string(VARDELLO_SOURCE_CONTENT) + "/scenes/Driving.xml");
    scene.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // The small ground stands in for the city.
    const std::string city = "<Instance prefab=\"Prefabs/City/City\"/>";
    const size_t at = scene.find(city);
    ASSERT_NE(at, std::string::npos);
    scene.replace(at, city.size(), kGround);

    // The profile as the menu leaves it: it survives into the driving scene.
    GameObject* dataObject = Make("GameData");
    dataObject->SetTag("GameData");
    GameData* gd = dataObject->AddComponent<GameData>();
    ASSERT_TRUE(gd->catalogueLoaded());
    gd->SelectedSweeperIndex = slot;
    gd->SelectedMissionIndex = mission == 0 ? GameData::freeplayMissionIndex : mission;
    gd->IsTutorialDisplayed = true;  // the first-start tutorial has its own test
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

InGameSweeper* DrivingFixture::run() const {
    GameData* gd = profile();
    return gd ? gd->curSweeperIngameData.get() : nullptr;
}

void DrivingFixture::Click(GAME_EVENT e) { controller()->OnClick(e); }
