// The culling pass on the CPU: what a camera draws, the same whether scenery sits in the static
// grid or not; fog distance and shadow range; static scenery that moves or goes away after all.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/SceneCuller.h"
#include "platform/render/StaticScenery.h"
#include "support/EngineFixture.h"

namespace {

class Culling : public EngineFixture {
protected:
    // A field of boxes every 10 m over 400 x 400 m, under one root.
    GameObject* Field(bool isStatic) {
        GameObject* root = Make("Field");
        if (isStatic) root->AddComponent<StaticScenery>();
        for (int z = -20; z < 20; ++z) {
            for (int x = -20; x < 20; ++x) {
                GameObject* go = Make("Box", root);
                go->transform()->SetPosition({x * 10.0f, 1.0f, z * 10.0f});
                go->AddComponent<MeshRenderer>()->size = {2, 2, 2};
            }
        }
        return root;
    }
    CullView View(glm::vec3 eye, glm::vec3 forward, float fogEnd = 0.0f) {
        CullView v;
        glm::mat4 proj = glm::perspectiveLH_NO(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 1000.0f);
        v.viewProj = proj * glm::lookAtLH(eye, eye + forward, glm::vec3(0, 1, 0));
        v.eye = eye;
        v.forward = forward;
        v.maxDistance = fogEnd;
        return v;
    }
    // What was drawn, as sorted positions.
    std::vector<std::tuple<float, float, float>> Drawn(const SceneCuller& c) {
        std::vector<std::tuple<float, float, float>> out;
        for (const DrawItem& d : c.opaque) out.emplace_back(d.model[3].x, d.model[3].y, d.model[3].z);
        std::sort(out.begin(), out.end());
        return out;
    }
    void Collect(SceneCuller& c, const CullView& v) {
        std::vector<MeshRenderer*> dynamic;
        RenderRegistry::Renderers().Collect(dynamic);
        c.Collect(dynamic, &StaticScenery::Grid(), v);
    }
};

}  // namespace

TEST_F(Culling, StaticGridDrawsWhatTestingEveryRendererDrawsAndTestsFewer) {
    const CullView views[] = {
        View({0, 2, 0}, {0, 0, 1}),
        View({-150, 30, -150}, glm::normalize(glm::vec3(1, -0.4f, 1))),
        View({120, 2, 50}, {-1, 0, 0}, 120.0f),
        View({0, 200, 0}, {0, -1, 0.001f}),
    };
    SceneCuller flat, grid;
    std::vector<std::vector<std::tuple<float, float, float>>> expected;
    GameObject* field = Field(false);
    for (const CullView& v : views) {
        Collect(flat, v);
        expected.push_back(Drawn(flat));
        EXPECT_EQ(flat.renderersTested, 1600);
    }
    DestroyImmediate(field);
    Field(true);
    ASSERT_EQ(StaticScenery::Grid().size(), 1600u);
    for (size_t i = 0; i < std::size(views); ++i) {
        Collect(grid, views[i]);
        EXPECT_EQ(Drawn(grid), expected[i]) << "view " << i;
        EXPECT_FALSE(expected[i].empty()) << "view " << i;
        if (i == 0 || i == 2) {  // the views that see a part of the field
            EXPECT_LT(grid.renderersTested, 1600 / 2) << "view " << i;
        }
    }
}

TEST_F(Culling, FogEndAndShadowRangeLimitWhatIsTaken) {
    Field(true);
    SceneCuller c;
    CullView v = View({0, 2, -200}, {0, 0, 1}, 60.0f);
    v.shadows = true;
    v.shadowFocus = {0, 0, -180};
    v.shadowRange = 15.0f;
    Collect(c, v);
    ASSERT_FALSE(c.opaque.empty());
    for (const DrawItem& d : c.opaque) EXPECT_LT(glm::length(glm::vec3(d.model[3]) - v.eye), 60.0f + 2.0f);
    ASSERT_FALSE(c.casters.empty());
    for (const DrawItem& d : c.casters) EXPECT_LT(glm::length(glm::vec3(d.model[3]) - v.shadowFocus), 15.0f + 2.0f);
}

TEST_F(Culling, StaticSceneryThatMovesOrGoesAwayIsFollowed) {
    GameObject* root = Field(true);
    SceneCuller c;
    CullView v = View({0, 2, -230}, {0, 0, 1}, 100.0f);  // looking at the near edge of the field
    // A box far behind the camera is knocked into view: found by the sweep within a few frames.
    GameObject* pushed = root->transform()->GetChild(0)->gameObject();
    pushed->transform()->SetPosition({0, 1, -215});
    bool seen = false;
    for (int frame = 0; frame < 200 && !seen; ++frame) {
        Collect(c, v);
        for (const DrawItem& d : c.opaque) seen = seen || glm::length(glm::vec3(d.model[3]) - glm::vec3(0, 1, -215)) < 0.01f;
    }
    EXPECT_TRUE(seen);
    // Switched off and destroyed boxes in view are not drawn.
    size_t before = c.opaque.size();
    pushed->SetActive(false);
    Collect(c, v);
    EXPECT_EQ(c.opaque.size(), before - 1);
    DestroyImmediate(root->transform()->GetChild(1)->gameObject());
    Collect(c, v);
    EXPECT_LE(c.opaque.size(), before - 1);
    // Without the StaticScenery, the renderers are ordinary ones again.
    root->GetComponent<StaticScenery>()->SetEnabled(false);
    EXPECT_EQ(StaticScenery::Grid().size(), 0u);
    EXPECT_EQ(RenderRegistry::Renderers().size(), 1598u);
}
