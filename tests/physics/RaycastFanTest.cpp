// Ray fans give every ray exactly the first hit a single ray cast gives it, in a cluttered scene
// of static boxes (turned and not), spheres, capsules, moving bodies, triggers and layers.
#include <gtest/gtest.h>

#include <random>

#include "platform/engine/GameObject.h"
#include "platform/engine/Layers.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "support/EngineFixture.h"

namespace {

// Scatters 120 random objects and checks that one Physics::RaycastFan call agrees, ray by ray,
// with separate Physics::Raycast calls. The scene is built and stepped first; then 200 random
// origins each turn the same set of rays by a random yaw and cast it under two layer masks. The
// single ray is the reference for collider, distance, point, layer and body, and its hits are
// counted to check the fan's return value. One result vector serves all the fan calls, so an entry
// left by an earlier call must be overwritten even where the ray now misses.
class RaycastFanTest : public EngineFixture {};

TEST_F(RaycastFanTest, EveryRayGetsTheSameFirstHitAsASingleRay) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    const char* layers[] = {"Default", "WallLayer", "NPC-Cars", "PlayerCar"};
    for (int i = 0; i < 120; ++i) {
        GameObject* go = Make("Thing" + std::to_string(i));
        // Four layers run against five shape cases; 4 and 5 share no factor, so in 20 objects each
        // case meets each layer once.
        go->SetLayer(Layers::NameToLayer(layers[i % 4]));
        go->transform()->SetPosition(glm::vec3(u(rng) * 40.0f, 1.0f + u(rng), u(rng) * 40.0f));
        go->transform()->SetEulerAngles(glm::vec3(0.0f, u(rng) * 180.0f, i % 7 == 0 ? 20.0f : 0.0f));
        switch (i % 5) {
            case 0: case 1: go->AddComponent<BoxCollider>()->SetSize(glm::vec3(1.0f + 3 * std::abs(u(rng)), 2, 1.0f + 3 * std::abs(u(rng)))); break;
            case 2: go->AddComponent<SphereCollider>()->SetRadius(1.0f); break;
            case 3: go->AddComponent<CapsuleCollider>(); break;
            case 4: {  // a body of two boxes, or a trigger that rays pass through
                // Numbers ending in 4 become triggers and leave the switch here; those ending in 9
                // go on to the two-box body.
                if (i % 10 == 4) { auto* t = go->AddComponent<BoxCollider>(); t->SetSize(glm::vec3(3)); t->SetIsTrigger(true); break; }
                go->AddComponent<Rigidbody>()->SetUseGravity(false);
                go->AddComponent<BoxCollider>()->SetSize(glm::vec3(2, 1, 4));
                GameObject* cab = Make("Cab", go);
                cab->transform()->SetLocalPosition(glm::vec3(0, 1, 1));
                cab->AddComponent<BoxCollider>()->SetSize(glm::vec3(1.8f, 1, 1.5f));
                break;
            }
        }
    }
    Step(3, 0.02f);  // bodies settle into the broad phase

    std::vector<FanRay> rays;
    // 21 rays, two degrees apart; the one at 20 degrees is cut to 15 so that the fan mixes
    // lengths.
    for (int a = -20; a <= 20; a += 2) rays.push_back({glm::vec3(std::sin(glm::radians(float(a))), 0, std::cos(glm::radians(float(a)))), a < 20 ? 30.0f : 15.0f});
    rays.push_back({glm::vec3(0, -1, 0.2f), 5.0f});  // down into the floor of nothing
    rays.push_back({glm::vec3(0), 10.0f});           // no direction: no hit
    std::vector<RaycastHit> hits(rays.size());
    const uint32_t masks[] = {Physics::AllLayers, Layers::GetMask("NPC-Cars", "PlayerCar")};
    int total = 0;
    for (int o = 0; o < 200; ++o) {
        const glm::vec3 origin(u(rng) * 45.0f, 1.0f + 0.5f * u(rng), u(rng) * 45.0f);
        const float yaw = u(rng) * 180.0f;
        std::vector<FanRay> turned = rays;
        for (FanRay& r : turned) r.direction = glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)) * r.direction;
        for (uint32_t mask : masks) {
            const int n = Physics::RaycastFan(origin, turned, hits, mask);
            int expectHits = 0;
            for (size_t i = 0; i < turned.size(); ++i) {
                RaycastHit single;
                const bool hit = Physics::Raycast(origin, turned[i].direction, turned[i].maxDistance, single, mask);
                expectHits += hit;
                ASSERT_EQ(hits[i].collider, hit ? single.collider : nullptr) << "origin " << o << " ray " << i;
                if (!hit) continue;
                // Compared exactly, with no tolerance: the fan has to arrive at the same float
                // values as the single cast.
                EXPECT_EQ(hits[i].distance, single.distance);
                EXPECT_EQ(hits[i].point, single.point);
                EXPECT_EQ(hits[i].layer, single.layer);
                EXPECT_EQ(hits[i].rigidbody, single.rigidbody);
            }
            EXPECT_EQ(n, expectHits);
            total += n;
        }
    }
    // 200 origins, 2 masks and 23 rays make 9200 casts; without this floor, misses on both sides
    // would pass as agreement.
    EXPECT_GT(total, 1000) << "the scene is busy enough to prove something";
}

}  // namespace
