// Trigger and collision callbacks: order, both sides, compound children, layers, and handlers
// that destroy what they touched.
#include "physics/PhysicsTestScene.h"
#include "platform/engine/Layers.h"
#include "platform/physics/Physics.h"
#include "support/EngineFixture.h"

namespace {
class ContactEventsTest : public EngineFixture {
protected:
    // Frames of 0.02 s: 50 of them make one simulated second.
    void Steps(int n) { Step(n, 0.02f); }

    // The body falls under gravity unless the test turns that off, and on level ground its centre
    // comes to rest at the radius.
    GameObject* Ball(const std::string& name, const glm::vec3& at, float radius = 0.5f) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        go->AddComponent<Rigidbody>();
        go->AddComponent<SphereCollider>()->SetRadius(radius);
        return go;
    }
    // Has no body of its own, so it stays a static trigger unless it is parented under one.
    GameObject* TriggerBox(const std::string& name, const glm::vec3& at, const glm::vec3& size) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        auto* box = go->AddComponent<BoxCollider>();
        box->SetSize(size);
        box->SetIsTrigger(true);
        return go;
    }
};

TEST_F(ContactEventsTest, TriggerReportsEnterStayExitToBothSides) {
    GameObject* zone = TriggerBox("Zone", glm::vec3(0, 0, 0), glm::vec3(2, 2, 2));
    auto* zoneProbe = zone->AddComponent<ContactProbe>();
    GameObject* ball = Ball("Ball", glm::vec3(0, 3, 0), 0.25f);
    ball->GetComponent<Rigidbody>()->SetUseGravity(false);
    ball->GetComponent<Rigidbody>()->SetVelocity(glm::vec3(0, -5, 0));
    auto* ballProbe = ball->AddComponent<ContactProbe>();
    // The ball moves 0.1 m a step and overlaps the zone while its centre is between y 1.25 and
    // -1.25. That is about 25 steps, so the bound of more than 5 stays leaves a wide margin.
    Steps(60);  // 6 m down: in through the top, out through the bottom

    EXPECT_EQ(zoneProbe->Count("TriggerEnter:Ball"), 1);
    EXPECT_EQ(zoneProbe->Count("TriggerExit:Ball"), 1);
    EXPECT_GT(zoneProbe->Count("TriggerStay:Ball"), 5);
    EXPECT_EQ(ballProbe->Count("TriggerEnter:Zone"), 1);
    EXPECT_EQ(ballProbe->Count("TriggerExit:Zone"), 1);
    EXPECT_EQ(zoneProbe->events.front(), "TriggerEnter:Ball");
    EXPECT_EQ(zoneProbe->events.back(), "TriggerExit:Ball");
    // The trigger never pushed the ball.
    EXPECT_FLOAT_EQ(ball->GetComponent<Rigidbody>()->velocity().y, -5.0f);
}

TEST_F(ContactEventsTest, CollisionCarriesTheOtherSideAndReachesTheBodyOfAChildCollider) {
    MakeGround(0.0f, 50.0f, "Road");
    auto* groundProbe = GameObject::Find("Ground")->AddComponent<ContactProbe>();
    GameObject* crate = GameObject::Create("Crate");
    crate->transform()->SetPosition(glm::vec3(0, 2, 0));
    crate->AddComponent<Rigidbody>()->SetMass(50.0f);
    auto* crateProbe = crate->AddComponent<ContactProbe>();
    // Hull has a collider but no body, so its box becomes part of the crate's body. Contacts must
    // then be reported both to Hull, which owns the collider, and to Crate, which owns the body.
    GameObject* hull = GameObject::Create("Hull", crate->transform());
    hull->AddComponent<BoxCollider>();
    auto* hullProbe = hull->AddComponent<ContactProbe>();
    Steps(100);

    EXPECT_EQ(crateProbe->Count("Enter:Ground"), 1);
    EXPECT_EQ(hullProbe->Count("Enter:Ground"), 1);
    EXPECT_GT(crateProbe->Count("Stay:Ground"), 10);
    // The other side sees the collider's object by name, Hull and not Crate; the body that comes
    // with the collision leads to the crate.
    EXPECT_EQ(groundProbe->Count("Enter:Hull"), 1);
    EXPECT_EQ(groundProbe->lastBody, crate->GetComponent<Rigidbody>());
    EXPECT_GT(crateProbe->lastContactCount, 0);
    EXPECT_GT(crateProbe->lastNormal.y, 0.99f);   // from the ground toward the crate
    EXPECT_LT(groundProbe->lastNormal.y, -0.99f);
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.05f);

    // At 8 m/s the crate rises about 0.75 m in the 0.1 s that follow, well clear of the ground, so
    // the contact has to end.
    crate->GetComponent<Rigidbody>()->SetVelocity(glm::vec3(0, 8, 0));
    Steps(5);
    EXPECT_EQ(crateProbe->Count("Exit:Ground"), 1);
    EXPECT_EQ(groundProbe->Count("Exit:Hull"), 1);
}

TEST_F(ContactEventsTest, DisablingAColliderEndsItsContactsAndDestroyingInAHandlerIsSafe) {
    GameObject* zone = TriggerBox("Zone", glm::vec3(0, 0, 0), glm::vec3(4, 4, 4));
    auto* zoneProbe = zone->AddComponent<ContactProbe>();
    GameObject* a = Ball("A", glm::vec3(0, 0, 0));
    a->GetComponent<Rigidbody>()->SetUseGravity(false);
    Steps(3);
    ASSERT_EQ(zoneProbe->Count("TriggerEnter:A"), 1);
    // Nothing moves here: the ball floats at the zone's centre, so the exit can come only from the
    // collider being switched off, and the second enter from its return.
    a->GetComponent<SphereCollider>()->SetEnabled(false);
    Steps(2);
    EXPECT_EQ(zoneProbe->Count("TriggerExit:A"), 1);
    a->GetComponent<SphereCollider>()->SetEnabled(true);
    Steps(2);
    EXPECT_EQ(zoneProbe->Count("TriggerEnter:A"), 2);

    // A handler that destroys the other object at once: the rest of the callbacks skip it.
    zoneProbe->destroyOtherOnEnter = true;
    // B starts inside the zone and enters on the first steps. A had entered before the flag was
    // set, so the handler destroys B and leaves A alone.
    GameObject* b = Ball("B", glm::vec3(1, 0, 0));
    b->GetComponent<Rigidbody>()->SetUseGravity(false);
    b->AddComponent<ContactProbe>();
    Steps(3);
    EXPECT_EQ(GameObject::Find("B"), nullptr);
    EXPECT_EQ(zoneProbe->Count("TriggerEnter:B"), 1);
    EXPECT_EQ(zoneProbe->Count("TriggerStay:B"), 0);
    EXPECT_EQ(zoneProbe->Count("TriggerExit:B"), 0);
}

TEST_F(ContactEventsTest, IgnoredLayersNeitherTouchNorReport) {
    const int road = Layers::NameToLayer("Road");
    const int debris = Layers::NameToLayer("Debris");
    Physics::IgnoreLayerCollision(road, debris);
    // Set as road and debris, asked as debris and road: the rule must not depend on the order of
    // the pair.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(debris, road));
    MakeGround(0.0f, 50.0f, "Road");
    auto* groundProbe = GameObject::Find("Ground")->AddComponent<ContactProbe>();
    GameObject* ball = Ball("Ball", glm::vec3(0, 1, 0));
    ball->SetLayer(debris);
    // One second of free fall is about 4.9 m, which takes the ball from 1 to nearly -4 when the
    // ground does not stop it.
    Steps(50);
    EXPECT_LT(ball->transform()->position().y, -2.0f);  // fell through
    EXPECT_TRUE(groundProbe->events.empty());

    // Collisions back on: a ball on the default layer lands.
    Physics::IgnoreLayerCollision(road, debris, false);
    GameObject* other = Ball("Other", glm::vec3(5, 1, 0));
    // The same layer as the ball that fell through, so the different outcome comes from the flag
    // alone. Standing at x = 5 keeps it away from that ball's path.
    other->SetLayer(debris);
    Steps(60);
    EXPECT_NEAR(other->transform()->position().y, 0.5f, 0.05f);
    EXPECT_EQ(groundProbe->Count("Enter:Other"), 1);
}

TEST_F(ContactEventsTest, SwitchingContactsOffAtRestLetsTheBodyDrop) {
    MakeGround(0.0f, 50.0f, "Road");
    auto* groundProbe = GameObject::Find("Ground")->AddComponent<ContactProbe>();
    GameObject* ball = Ball("Ball", glm::vec3(0, 0.6f, 0));
    Steps(50);
    ASSERT_NEAR(ball->transform()->position().y, 0.5f, 0.02f);
    ASSERT_EQ(groundProbe->Count("Enter:Ball"), 1);
    // The ball is at rest and nothing pushes it after this call, so the switch itself must set it
    // falling. In 0.6 s it drops about 1.8 m, from 0.5 to below -1.
    ball->GetComponent<Rigidbody>()->SetDetectCollisions(false);
    Steps(30);
    EXPECT_LT(ball->transform()->position().y, -1.0f);
    EXPECT_EQ(groundProbe->Count("Exit:Ball"), 1);
    // Nor do rays meet it (cast up at it from below).
    const glm::vec3 below = ball->transform()->position() - glm::vec3(0, 3, 0);
    // The underside of the ball is 2.5 m up the ray, within its 2.9 m, so a miss means that the
    // query ignores the ball.
    EXPECT_FALSE(Physics::Raycast(below, glm::vec3(0, 1, 0), 2.9f));
    ball->GetComponent<Rigidbody>()->SetDetectCollisions(true);
    // Starting 1 m lower puts the underside at 3.5 m of 3.9. No step runs after switching back on,
    // so the query must see the change at once.
    EXPECT_TRUE(Physics::Raycast(below - glm::vec3(0, 1, 0), glm::vec3(0, 1, 0), 3.9f));
}

TEST_F(ContactEventsTest, TriggerCarriedByABodyFollowsItAndMeetsStaticTriggers) {
    // A brush-like trigger on a child of a moving body against a static trigger.
    GameObject* cart = Ball("Cart", glm::vec3(-5, 0, 0));
    cart->GetComponent<Rigidbody>()->SetUseGravity(false);
    cart->GetComponent<Rigidbody>()->SetVelocity(glm::vec3(5, 0, 0));
    GameObject* brush = TriggerBox("Brush", glm::vec3(0, 0, 0), glm::vec3(1, 1, 1));
    // The trigger is built on its own and joins the cart's body afterwards, so its collider has to
    // move over to that body. Its place on the cart is given by the local position set next.
    brush->transform()->SetParent(cart->transform(), false);
    brush->transform()->SetLocalPosition(glm::vec3(0, 0, 2));
    GameObject* garbage = TriggerBox("Garbage", glm::vec3(0, 0, 2), glm::vec3(0.5f, 0.5f, 0.5f));
    auto* garbageProbe = garbage->AddComponent<ContactProbe>();
    auto* cartProbe = cart->AddComponent<ContactProbe>();
    // In 2 s the cart goes from x = -5 to 5. Brush and Garbage overlap while their centres are
    // within 0.5 + 0.25 = 0.75 m along x, about 15 steps, so the pair both begins and ends during
    // the run.
    Steps(100);
    // Both sides are triggers, and such a pair must be reported too.
    EXPECT_EQ(garbageProbe->Count("TriggerEnter:Brush"), 1);
    EXPECT_EQ(garbageProbe->Count("TriggerExit:Brush"), 1);
    EXPECT_EQ(cartProbe->Count("TriggerEnter:Garbage"), 1);  // the body's object hears its trigger
    EXPECT_EQ(garbageProbe->Count("TriggerEnter:Cart"), 0);  // the ball passes 2 m beside it
}
}  // namespace
