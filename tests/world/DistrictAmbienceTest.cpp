// The city beds follow the district the listener drives through, and the driving theme plays at
// the player's music volume.
#include <gtest/gtest.h>

#include "data/GameData.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "support/EngineFixture.h"
#include "world/DistrictAmbience.h"
#include "world/RoadGraph.h"

using DistrictAmbienceTest = EngineFixture;

TEST_F(DistrictAmbienceTest, BedsCrossFadeByDistrictAndTheThemeFollowsTheMusicVolume) {
    EXPECT_EQ(DistrictAmbience::BedOf("Harbour"), 1);
    EXPECT_EQ(DistrictAmbience::BedOf("Park"), 2);
    EXPECT_EQ(DistrictAmbience::BedOf("OldTown"), 0);

    std::string error;
    ASSERT_TRUE(engine().LoadSceneFileNow(std::string(VARDELLO_SOURCE_CONTENT) + "/scenes/Driving.xml", error)) << error;
    GameObject* sound = GameObject::Find("DriveSound");
    ASSERT_TRUE(sound);
    auto* ambience = sound->GetComponent<DistrictAmbience>();
    ASSERT_TRUE(ambience);
    auto* profile = GameObject::FindWithTag("GameData")->GetComponent<GameData>();
    profile->MusicValue = 0.8f;
    // Hold the camera still wherever it is put (the chase camera would bring it back).
    GameObject* cam = GameObject::FindWithTag("MainCamera");
    cam->SetActive(false);
    GameObject* ears = Make("Ears");
    ears->AddComponent<Camera>();

    RoadGraph* graph = RoadGraph::Load("city/RoadGraph");
    ASSERT_TRUE(graph);
    int harbour = -1;
    for (int i = 0; i < graph->NodeCount() && harbour < 0; ++i)
        if (graph->DistrictOf(i) == "Harbour") harbour = i;
    ASSERT_GE(harbour, 0);
    ears->transform()->SetPosition(graph->GetNode(harbour).position + glm::vec3(0.0f, 4.0f, 0.0f));
    StepSeconds(3.0);
    EXPECT_EQ(ambience->CurrentBed(), 1);
    EXPECT_GT(ambience->harbourBed->volume, 0.1f);
    EXPECT_LT(ambience->streetsBed->volume, 0.01f);
    EXPECT_TRUE(ambience->music->isPlaying());
    EXPECT_NEAR(ambience->music->volume, ambience->musicVolume * 0.8f, 1e-5f);
}
