// The fixture itself: an object built from text reaches its first frame.
#include "support/EngineFixture.h"

using EngineSmoke = EngineFixture;

TEST_F(EngineSmoke, SceneTextBuildsObjects) {
    GameObject* go = Build(R"(<Prefab><GameObject name="Root"><Transform position="1 2 3"/>
        <GameObject name="Child"/></GameObject></Prefab>)");
    ASSERT_NE(go, nullptr);
    Step(2);
    EXPECT_EQ(go->transform()->childCount(), 1);
    EXPECT_FLOAT_EQ(go->transform()->position().y, 2.0f);
    EXPECT_EQ(Time::frameCount(), 2);
}
