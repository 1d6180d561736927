// Rigid bodies and colliders: scene files, falling and resting, kinematic freeze and resume,
// teleports, constraints, the centre of mass, and compounds of child colliders.
#include "physics/PhysicsTestScene.h"
#include "platform/engine/Layers.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "support/EngineFixture.h"

namespace {
// Runs the engine in fixed steps of 0.02 s, so 50 steps make one second and the expected speeds
// and distances can be computed by hand.
class RigidbodyTest : public EngineFixture {
protected:
    void Steps(int n) { Step(n, 0.02f); }
    // Reads a member by name through the class table: a property through its getter, a plain field
    // through its address and type. An unknown name fails the test and yields an empty text, so
    // the caller does not dereference null.
    std::string Text(Component* c, const char* member) {
        const MemberInfo* m = c->GetClassInfo()->FindMember(member);
        EXPECT_TRUE(m) << member;
        return m ? (m->IsProperty() ? m->getText(c) : m->type->toText(m->address(c))) : "";
    }
};

// Loads one scene with static ground and a car whose sensor and wheel sit on child objects, then
// checks the parsed values, the link from each collider to its body, and the world's counts after
// some steps.
TEST_F(RigidbodyTest, SceneFilesSetBodiesCollidersAndWheels) {
    ASSERT_EQ(LoadScene(R"(<Scene name="P">
      <GameObject name="Ground" layer="Road"><Transform position="0 -0.5 0"/><BoxCollider size="100 1 100"/></GameObject>
      <GameObject name="Sweeper_Mini" layer="PlayerCar">
        <Transform position="0 2 0"/>
        <Rigidbody mass="4200" angularDrag="0.2" centerOfMass="0 0.4 0.1" constraints="FreezeRotationX"/>
        <BoxCollider size="2 1.5 4" center="0 1 0"/>
        <GameObject name="Sensor"><SphereCollider radius="1.5" isTrigger="true"/></GameObject>
        <GameObject name="FL"><Transform position="-0.9 0.5 1.4"/>
          <WheelCollider radius="0.45" suspensionDistance="0.25" mass="40">
            <suspensionSpring spring="90000" damper="9000" targetPosition="0.4"/>
            <sidewaysFriction extremumValue="1.2" stiffness="0.9"/>
          </WheelCollider></GameObject>
      </GameObject>
    </Scene>)"), "");
    GameObject* car = GameObject::Find("Sweeper_Mini");
    auto* rb = car->GetComponent<Rigidbody>();
    ASSERT_TRUE(rb);
    EXPECT_FLOAT_EQ(rb->mass(), 4200.0f);
    EXPECT_FLOAT_EQ(rb->angularDrag(), 0.2f);
    EXPECT_EQ(rb->centerOfMass(), glm::vec3(0, 0.4f, 0.1f));
    EXPECT_EQ(rb->constraints(), RigidbodyConstraints::FreezeRotationX);
    auto* wheel = GameObject::Find("Sweeper_Mini/FL")->GetComponent<WheelCollider>();
    EXPECT_FLOAT_EQ(wheel->radius, 0.45f);
    EXPECT_FLOAT_EQ(wheel->suspensionSpring.spring, 90000.0f);
    EXPECT_FLOAT_EQ(wheel->suspensionSpring.targetPosition, 0.4f);
    EXPECT_FLOAT_EQ(wheel->sidewaysFriction.extremumValue, 1.2f);
    EXPECT_FLOAT_EQ(wheel->sidewaysFriction.asymptoteValue, 0.75f);  // untouched default
    auto* sensor = GameObject::Find("Sweeper_Mini/Sensor")->GetComponent<SphereCollider>();
    EXPECT_TRUE(sensor->isTrigger());
    // Colliders on child objects belong to the body on their ancestor, while the ground has no
    // body above it and reports null.
    EXPECT_EQ(sensor->attachedRigidbody(), rb);
    EXPECT_EQ(wheel->attachedRigidbody(), rb);
    EXPECT_EQ(GameObject::Find("Ground")->GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);

    // Half a second of falling drops the car about 1.3 m. The wheel's lowest reach starts at 2 +
    // 0.5 - 0.25 - 0.45 = 1.8 above the ground, so the car is still in the air: its speed is well
    // past -1 and the wheel has not begun to turn.
    Steps(25);
    // Bound properties read through the class table, as the automation runner reads them.
    const glm::vec3 v = rb->velocity();
    EXPECT_LT(v.y, -1.0f);
    EXPECT_EQ(Text(rb, "velocity"), rb->GetClassInfo()->FindMember("velocity")->type->toText(&v));
    EXPECT_EQ(Text(wheel, "rpm"), "0");
    const PhysicsStats stats = PhysicsWorld::Get().Stats();
    EXPECT_EQ(stats.bodies, 1);
    // Just the ground counts as static; the car's box is part of its body, and the sensor and the
    // wheel are counted separately.
    EXPECT_EQ(stats.staticColliders, 1);
    EXPECT_EQ(stats.triggers, 1);
    EXPECT_EQ(stats.wheels, 1);
}

TEST_F(RigidbodyTest, FallsLandsAndComesToRestOnTheGround) {
    MakeGround(0.0f, 1000.0f);
    GameObject* crate = GameObject::Create("Crate");
    crate->transform()->SetPosition(glm::vec3(3, 5, -2));
    auto* rb = crate->AddComponent<Rigidbody>();
    rb->SetMass(200.0f);
    crate->AddComponent<BoxCollider>()->SetSize(glm::vec3(1, 2, 1));
    // After 0.2 s the crate has fallen only about 0.2 m of the 4 m below it, so no contact
    // disturbs the speed.
    Steps(10);
    // Free fall: v = g t after 0.2 s.
    EXPECT_NEAR(rb->velocity().y, -9.81f * 0.2f, 0.01f);
    Steps(200);
    // The crate is 2 high, so at rest its centre is 1 above the ground; x must not have drifted.
    EXPECT_NEAR(crate->transform()->position().y, 1.0f, 0.03f);
    EXPECT_NEAR(crate->transform()->position().x, 3.0f, 1e-3f);
    EXPECT_LT(glm::length(rb->velocity()), 0.05f);
}

TEST_F(RigidbodyTest, SlidingCrateStopsByTheMeanFrictionOfBothSurfaces) {
    // 5 m/s at mean friction 0.5 slides v² / (2 µ g) = 2.55 m.
    struct Case { float ground, crate; } cases[] = {{0.5f, 0.5f}, {1.0f, 0.0f}};
    for (const Case& c : cases) {
        // Each case starts from a reset engine, so the previous ground and crate cannot take part.
        engine().Reset();
        MakeGround(0.0f, 100.0f)->GetComponent<BoxCollider>()->SetFriction(c.ground);
        GameObject* crate = GameObject::Create("Crate");
        crate->transform()->SetPosition(glm::vec3(0, 0.5f, 0));
        auto* rb = crate->AddComponent<Rigidbody>();
        rb->SetMass(100.0f);
        crate->AddComponent<BoxCollider>()->SetFriction(c.crate);
        // Lets the crate settle on the ground before the push, so that the slide begins in steady
        // contact.
        Steps(20);
        rb->SetVelocity(glm::vec3(0, 0, 5));
        // The stop takes 5 / (0.5 * 9.81), about 1.02 s, and 100 steps give 2 s.
        Steps(100);
        SCOPED_TRACE("ground " + std::to_string(c.ground) + " crate " + std::to_string(c.crate));
        EXPECT_LT(glm::length(rb->velocity()), 0.01f);
        EXPECT_NEAR(crate->transform()->position().z, 2.55f, 0.25f);
    }
}

TEST_F(RigidbodyTest, KinematicFreezesInPlaceAndResumesWithTheSavedMotion) {
    GameObject* puck = GameObject::Create("Puck");
    auto* rb = puck->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    puck->AddComponent<SphereCollider>();
    rb->SetVelocity(glm::vec3(2, 0, 0));
    rb->SetAngularVelocity(glm::vec3(0, 1, 0));
    Steps(10);
    // The motion has to be saved before the switch, since a kinematic body that is not being moved
    // reports zero velocity.
    const glm::vec3 savedV = rb->velocity(), savedW = rb->angularVelocity();
    const glm::vec3 at = puck->transform()->position();
    rb->SetIsKinematic(true);
    Steps(20);
    EXPECT_EQ(puck->transform()->position(), at);
    EXPECT_EQ(rb->velocity(), glm::vec3(0.0f));
    // The body must be dynamic again before the saved velocities are put back; the wake-up then
    // makes sure that it is simulated.
    rb->SetIsKinematic(false);
    rb->SetVelocity(savedV);
    rb->SetAngularVelocity(savedW);
    rb->WakeUp();
    Steps(10);
    // 10 steps at 2 m/s cover 0.4 m, counted from the frozen position, so no time spent frozen may
    // be caught up.
    EXPECT_NEAR(puck->transform()->position().x, at.x + 0.4f, 1e-4f);
    EXPECT_NEAR(rb->angularVelocity().y, 1.0f, 0.02f);
}

TEST_F(RigidbodyTest, KinematicBodyMovedByItsTransformPushesDynamicOnes) {
    GameObject* pusher = GameObject::Create("Pusher");
    auto* prb = pusher->AddComponent<Rigidbody>();
    prb->SetIsKinematic(true);
    pusher->AddComponent<BoxCollider>()->SetSize(glm::vec3(1, 1, 1));
    GameObject* ball = GameObject::Create("Ball");
    ball->transform()->SetPosition(glm::vec3(1.2f, 0, 0));
    ball->AddComponent<Rigidbody>()->SetUseGravity(false);
    ball->AddComponent<SphereCollider>()->SetRadius(0.5f);
    // The box's face starts at 0.5 and the ball's surface at 0.7, so they meet after about four
    // steps of 5 cm. The last position is 0.05 * 49 = 2.45, with the face at 2.95, so a ball that
    // was pushed and not passed through lies beyond 2.6.
    for (int i = 0; i < 50; ++i) {
        pusher->transform()->SetPosition(glm::vec3(0.05f * i, 0, 0));
        Steps(1);
    }
    EXPECT_GT(ball->transform()->position().x, 2.6f);
    // The velocity of a kinematic body is derived from its transform's movement: 0.05 m / 0.02 s =
    // 2.5 m/s.
    EXPECT_NEAR(prb->velocity().x, 2.5f, 0.01f);  // 5 cm a step
}

TEST_F(RigidbodyTest, TeleportConstraintsAndCentreOfMass) {
    GameObject* box = GameObject::Create("Box");
    auto* rb = box->AddComponent<Rigidbody>();
    // Gravity stays on, so the frozen Y axis has something to resist; X and Z remain free.
    rb->SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    box->AddComponent<BoxCollider>();
    GameObject* arm = GameObject::Create("Arm", box->transform());
    arm->transform()->SetLocalPosition(glm::vec3(2, 0, 0));
    arm->AddComponent<BoxCollider>();
    Steps(1);
    // Two equal unit boxes: the centre of mass halfway between them.
    EXPECT_NEAR(rb->centerOfMass().x, 1.0f, 1e-5f);
    EXPECT_NEAR(rb->worldCenterOfMass().x, 1.0f, 1e-5f);
    // The impulse would spin an unconstrained body, and the frozen rotation must swallow it whole.
    // VelocityChange ignores mass, so the second call adds exactly 1 m/s.
    rb->AddTorque(glm::vec3(0, 0, 50), ForceMode::Impulse);
    rb->AddForce(glm::vec3(1, 0, 0), ForceMode::VelocityChange);
    Steps(50);
    EXPECT_EQ(box->transform()->position().y, 0.0f);          // no fall
    EXPECT_EQ(rb->angularVelocity(), glm::vec3(0.0f));         // no spin
    EXPECT_NEAR(box->transform()->position().x, 1.0f, 1e-3f);  // 1 m/s for 1 s

    // An explicit centre replaces the one computed from the two boxes, so the world centre of mass
    // must now coincide with the object's position.
    rb->SetCenterOfMass(glm::vec3(0.0f));
    // Writing the transform of a dynamic body teleports it without touching its velocity: one step
    // later it has moved on by 1 m/s * 0.02 s, from -10 to -9.98.
    box->transform()->SetPosition(glm::vec3(-10, 0, 5));
    Steps(1);
    EXPECT_NEAR(box->transform()->position().x, -10.0f + 0.02f, 1e-4f);
    EXPECT_NEAR(box->transform()->position().z, 5.0f, 1e-5f);
    EXPECT_NEAR(rb->worldCenterOfMass().x, box->transform()->position().x, 1e-5f);
}

// Follows colliders as they change owner: from a body to static when the body is destroyed, back
// to a new body, and from free-standing scenery to part of a falling compound.
TEST_F(RigidbodyTest, RemovingTheBodyLeavesItsCollidersStaticAndAddingItBackMovesThem) {
    GameObject* rock = GameObject::Create("Rock");
    rock->transform()->SetPosition(glm::vec3(0, 5, 0));
    rock->AddComponent<SphereCollider>();
    auto* rb = rock->AddComponent<Rigidbody>();
    Steps(5);
    EXPECT_LT(rock->transform()->position().y, 5.0f);
    auto* sphere = rock->GetComponent<SphereCollider>();
    EXPECT_EQ(sphere->attachedRigidbody(), rb);
    // From here on rb must not be used; the later check fetches the new body from the object.
    DestroyImmediate(rb);
    const float y = rock->transform()->position().y;
    Steps(5);
    EXPECT_EQ(rock->transform()->position().y, y);
    EXPECT_EQ(sphere->attachedRigidbody(), nullptr);
    RaycastHit hit;
    // The ray shows that the collider stayed in the world as a static one and did not vanish with
    // its body.
    ASSERT_TRUE(Physics::Raycast(glm::vec3(0, 10, 0), glm::vec3(0, -1, 0), 20.0f, hit));
    EXPECT_EQ(hit.collider, sphere);
    EXPECT_EQ(hit.rigidbody, nullptr);
    rock->AddComponent<Rigidbody>();
    Steps(5);
    EXPECT_LT(rock->transform()->position().y, y);

    // Scenery put under a body moves with it from then on.
    GameObject* sign = GameObject::Create("Sign");
    sign->transform()->SetPosition(rock->transform()->position() + glm::vec3(0, 2, 0));
    auto* plate = sign->AddComponent<BoxCollider>();
    // The sign has no body yet, so it stands still while the rock below it keeps falling.
    Steps(2);
    EXPECT_EQ(plate->attachedRigidbody(), nullptr);
    // The sign keeps its world position when it changes parent. Its height is read afterwards, so
    // the drop measured below comes from the rock's motion and not from the move to a new parent.
    sign->transform()->SetParent(rock->transform(), true);
    const float signY = sign->transform()->position().y;
    Steps(10);
    EXPECT_EQ(plate->attachedRigidbody(), rock->GetComponent<Rigidbody>());
    EXPECT_LT(sign->transform()->position().y, signY - 0.1f);
}

// Gives the world three shapes it cannot simulate: a plane and a non-convex mesh on a moving body,
// and a static mesh with an index out of range. Each must leave a log message naming the object's
// path, and none may stop the step.
TEST_F(RigidbodyTest, BadShapesAreReportedAndSkipped) {
    GameObject* cart = GameObject::Create("Cart");
    // Without gravity the cart stays at the origin, so the same ray can be used before and after
    // the mesh is made convex.
    cart->AddComponent<Rigidbody>()->SetUseGravity(false);
    GameObject* floor = GameObject::Create("Floor", cart->transform());
    floor->AddComponent<PlaneCollider>();
    auto* mesh = cart->AddComponent<MeshCollider>();
    mesh->SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2});
    GameObject* sculpture = GameObject::Create("Sculpture");
    sculpture->AddComponent<MeshCollider>()->SetMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1, 5});
    Steps(1);
    const std::string& log = Log::Captured();
    EXPECT_NE(log.find("PlaneCollider on 'Cart/Floor' moves with a Rigidbody"), std::string::npos) << log;
    EXPECT_NE(log.find("MeshCollider on 'Cart' moves with a Rigidbody but is not convex"), std::string::npos) << log;
    EXPECT_NE(log.find("MeshCollider on 'Sculpture': triangle index 5 is outside the 2 vertices"), std::string::npos) << log;
    // The ray passes through (0.2, 0.2), inside the cart's triangle because 0.2 + 0.2 < 1, and
    // also through the plane, so a miss shows that neither shape was added.
    EXPECT_FALSE(Physics::Raycast(glm::vec3(0.2f, 1, 0.2f), glm::vec3(0, -1, 0), 5.0f));

    // Made convex, the cart's mesh collides.
    mesh->SetConvex(true);
    // The step lets the world take up the changed shape before the ray is repeated.
    Steps(1);
    EXPECT_TRUE(Physics::Raycast(glm::vec3(0.2f, 1, 0.2f), glm::vec3(0, -1, 0), 5.0f));
}
}  // namespace
