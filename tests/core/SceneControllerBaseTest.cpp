// The controllers' shared fields name classes of higher folders by name: a scene file still sets
// them to the right component and refuses an object that has none of that class.
#include "core/SceneControllerBase.h"
#include "data/GameData.h"
#include "services/AdsHandler.h"
#include "support/EngineFixture.h"

using SceneControllerFields = EngineFixture;

TEST_F(SceneControllerFields, ReferencesByClassNameResolveAndRefuseOtherObjects) {
    ASSERT_EQ(LoadScene(R"(<Scene name="C">
      <GameObject name="Ads"><AdsHandler/></GameObject>
      <GameObject name="Controller"><SceneControllerBase adsHandler="/Ads" curGameData="null"/></GameObject>
    </Scene>)"), "");
    auto* controller = GameObject::Find("Controller")->GetComponent<SceneControllerBase>();
    ASSERT_TRUE(controller);
    EXPECT_EQ(controller->adsHandler.Get(), GameObject::Find("Ads")->GetComponent<AdsHandler>());
    EXPECT_FALSE(controller->curGameData);

    std::string error = LoadScene(R"(<Scene name="D">
      <GameObject name="Ads"><AdsHandler/></GameObject>
      <GameObject name="Controller"><SceneControllerBase curGameData="/Ads"/></GameObject>
    </Scene>)");
    EXPECT_NE(error.find("curGameData"), std::string::npos) << error;
    EXPECT_NE(error.find("no such object or component"), std::string::npos) << error;
}
