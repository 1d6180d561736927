// Ray casts and overlap queries: the closest solid hit, triggers and layers skipped, exact
// distances on long slabs, and the hit's collider, body and layer.
#include "physics/PhysicsTestScene.h"
#include "platform/engine/Layers.h"
#include "platform/physics/Physics.h"
#include "support/EngineFixture.h"

namespace {
// Supplies box colliders without a Rigidbody, so they stay where they are put and expected
// distances follow from centre and size.
class RaycastTest : public EngineFixture {
protected:
    // Size is the full extent, so a face lies half of it from the centre. The object is returned
    // so that a test can go on to change its collider, for example into a trigger.
    GameObject* Box(const std::string& name, const glm::vec3& at, const glm::vec3& size, const std::string& layer = "Default") {
        GameObject* go = GameObject::Create(name);
        go->SetLayer(Layers::NameToLayer(layer));
        go->transform()->SetPosition(at);
        go->AddComponent<BoxCollider>()->SetSize(size);
        return go;
    }
};

// Three boxes stand in line along +z: the trigger's near face is at 4, the car's at 10 - 2 = 8 and
// the wall's at 20 - 0.5 = 19.5. No step runs before the casts, so queries must already see
// colliders that were just added.
TEST_F(RaycastTest, FirstSolidHitSkippingTriggersAndMaskedLayers) {
    Box("Wall", glm::vec3(0, 0, 20), glm::vec3(10, 10, 1), "WallLayer");
    Box("Car", glm::vec3(0, 0, 10), glm::vec3(2, 2, 4), "NPC-Cars");
    Box("Garbage", glm::vec3(0, 0, 5), glm::vec3(2, 2, 2))->GetComponent<BoxCollider>()->SetIsTrigger(true);
    const glm::vec3 o(0, 0, 0), fwd(0, 0, 1);

    struct Case { uint32_t mask; float maxDistance; const char* expected; float distance; };
    const uint32_t all = Physics::AllLayers;
    // The masks pick out the wall behind the car, or a layer with nothing on it. A limit of 7.9
    // ends just short of the car's face at 8, and an infinite limit must still give a finite hit.
    const Case cases[] = {
        {all, 100.0f, "Car", 8.0f},
        {Layers::GetMask("WallLayer"), 100.0f, "Wall", 19.5f},
        {Layers::GetMask("PlayerCar"), 100.0f, nullptr, 0.0f},
        {all, 7.9f, nullptr, 0.0f},
        {all, Physics::Infinity, "Car", 8.0f},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        // The direction has length 3 on purpose: distances must come back in world units, 8 and
        // not 8 / 3, so the cast has to normalise it.
        const bool got = Physics::Raycast(o, fwd * 3.0f, c.maxDistance, hit, c.mask);
        SCOPED_TRACE(c.expected ? c.expected : "none");
        ASSERT_EQ(got, c.expected != nullptr);
        if (!got) continue;
        EXPECT_EQ(hit.gameObject()->name(), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        EXPECT_NEAR(hit.point.z, c.distance, 1e-4f);
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-5f);
        EXPECT_EQ(hit.layer, hit.gameObject()->layer());
    }
    // A zero direction cannot be normalised and must count as a miss.
    EXPECT_FALSE(Physics::Raycast(o, glm::vec3(0.0f), 100.0f));
    // A ray that starts inside a collider does not hit that collider.
    RaycastHit hit;
    // The origin is the centre of the car's box, so the next solid thing ahead is the wall.
    ASSERT_TRUE(Physics::Raycast(glm::vec3(0, 0, 10), fwd, 100.0f, hit));
    EXPECT_EQ(hit.gameObject()->name(), "Wall");
}

TEST_F(RaycastTest, DistancesOnAKilometreSlabAreExact) {
    // The slab's top face is at y = 0, so a ray cast straight down from height h must travel
    // exactly h, even far from the slab's centre.
    Box("Road", glm::vec3(0, -0.5f, 0), glm::vec3(1000, 1, 1000), "Road");
    for (float x : {0.0f, 1.3f, 250.0f, -480.0f}) {
        for (float h : {0.3f, 0.6f, 1.0f}) {
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast(glm::vec3(x, h, 7.0f), glm::vec3(0, -1, 0), 5.0f, hit));
            EXPECT_NEAR(hit.distance, h, 1e-5f) << "x " << x << " h " << h;
            EXPECT_NEAR(hit.normal.y, 1.0f, 1e-6f);
        }
    }
}

TEST_F(RaycastTest, HitsOnABodyReportItsChildColliderBodyAndLayer) {
    TestCar car = MakeTestCar();
    car.root->transform()->SetPosition(glm::vec3(0, 0, 30));
    GameObject* cabin = GameObject::Create("Cabin", car.root->transform());
    cabin->SetLayer(Layers::NameToLayer("Cabin"));
    cabin->transform()->SetLocalPosition(glm::vec3(0, 2.2f, 0));
    cabin->AddComponent<BoxCollider>();
    // Without gravity the car stays at y = 0 through the steps, which keeps the expected heights
    // below exact.
    car.body->SetUseGravity(false);
    Step(1, 0.02f);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(glm::vec3(0, 10, 30), glm::vec3(0, -1, 0), 20.0f, hit));
    EXPECT_EQ(hit.gameObject(), cabin);
    EXPECT_EQ(hit.rigidbody, car.body);
    EXPECT_EQ(hit.layer, Layers::FindLayer("Cabin"));
    // The cabin's top is its centre at 2.2 plus half of a unit box.
    EXPECT_NEAR(hit.point.y, 2.7f, 1e-4f);
    // The mask is tested against the layer of the child collider, not of the body: the cabin is
    // passed over and the ray goes on to the car's own box, whose top is 1.2 + 0.5 = 1.7.
    ASSERT_TRUE(Physics::Raycast(glm::vec3(0, 10, 30), glm::vec3(0, -1, 0), 20.0f, hit, Layers::GetMask("PlayerCar")));
    EXPECT_EQ(hit.gameObject(), car.root);
    EXPECT_NEAR(hit.point.y, 1.7f, 1e-4f);
    // A sphere child makes the compound mixed: Bullet's path, still the right child.
    GameObject* lamp = GameObject::Create("Lamp", car.root->transform());
    lamp->transform()->SetLocalPosition(glm::vec3(0, 1.2f, 3.0f));
    lamp->AddComponent<SphereCollider>()->SetRadius(0.3f);
    Step(1, 0.02f);
    ASSERT_TRUE(Physics::Raycast(glm::vec3(0, 10, 30), glm::vec3(0, -1, 0), 20.0f, hit));
    EXPECT_EQ(hit.gameObject(), cabin);
    // Coming from the front, the ray meets the lamp at z = 33.3 before the car's box, which ends
    // at 30 + 1.9 = 31.9.
    ASSERT_TRUE(Physics::Raycast(glm::vec3(0, 1.2f, 40), glm::vec3(0, 0, -1), 20.0f, hit));
    EXPECT_EQ(hit.gameObject(), lamp);
}

TEST_F(RaycastTest, OverlapSphereFindsNearbySolidColliders) {
    Box("Near", glm::vec3(3, 0, 0), glm::vec3(1, 1, 1), "NPC-Cars");
    Box("Far", glm::vec3(30, 0, 0), glm::vec3(1, 1, 1), "NPC-Cars");
    Box("Wall", glm::vec3(-3, 0, 0), glm::vec3(1, 1, 1), "WallLayer");
    Box("Zone", glm::vec3(0, 0, 3), glm::vec3(1, 1, 1))->GetComponent<BoxCollider>()->SetIsTrigger(true);
    std::vector<Collider*> found;
    EXPECT_EQ(Physics::OverlapSphere(glm::vec3(0), 5.0f, found), 2);
    // The vector still holds the two results of the first call; a size of 1 afterwards shows that
    // a query replaces the contents and does not append.
    EXPECT_EQ(Physics::OverlapSphere(glm::vec3(0), 5.0f, found, Layers::GetMask("NPC-Cars")), 1);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->gameObject()->name(), "Near");
    // The near boxes begin 3 - 0.5 = 2.5 from the centre, so a radius of 2.4 just misses them.
    EXPECT_EQ(Physics::OverlapSphere(glm::vec3(0), 2.4f, found), 0);
}
}  // namespace
