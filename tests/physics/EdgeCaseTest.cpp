// Edge cases of bodies and wheels: a car parked on a slope, a car left standing, a kerb, changes
// made between steps, colliders moved under a body, and a scene change while things touch.
#include <cmath>

#include "physics/PhysicsTestScene.h"
#include "platform/engine/Layers.h"
#include "platform/physics/Physics.h"
#include "support/EngineFixture.h"

namespace {
class EdgeCaseTest : public EngineFixture {
protected:
    void Steps(int n) { Step(n, 0.02f); }
    glm::vec3 Pos(const TestCar& car) { return car.root->transform()->position(); }
};

TEST_F(EdgeCaseTest, ParkedCarNeitherCreepsOnTheFlatNorSlidesDownASlopeOnItsBrakes) {
    // Slopes about x (down toward -z) and about z (down sideways), braked; and flat, free.
    struct Case { glm::vec3 tilt; bool braked; } cases[] = {
        {{8, 0, 0}, true}, {{-12, 0, 0}, true}, {{0, 0, 10}, true}, {{0, 0, 0}, false}};
    for (const Case& c : cases) {
        // Each case builds its own ground and car on a reset engine, so nothing of the case before
        // it can hold or push the car.
        engine().Reset();
        GameObject* ground = MakeGround();
        ground->transform()->SetRotation(glm::quat(glm::radians(c.tilt)));
        TestCarDesc d;
        d.height = 0.5f;
        TestCar car = MakeTestCar(d);
        if (c.braked) for (WheelCollider* w : car.wheels) w->brakeTorque = 1e6f;
        // The first 2 s let the suspension settle, so that sinking onto the springs is not counted
        // as creep.
        Steps(100);
        const glm::vec3 settled = Pos(car);
        Steps(500);
        SCOPED_TRACE("tilt " + std::to_string(c.tilt.x) + "/" + std::to_string(c.tilt.z));
        // 5 mm in 10 s is an average of 0.5 mm/s. This is stricter than the speed bound below,
        // which alone would let 2 cm of steady creep pass.
        EXPECT_LT(glm::length(Pos(car) - settled), 0.005f);  // 10 s parked
        EXPECT_LT(glm::length(car.body->velocity()), 0.002f);
        for (WheelCollider* w : car.wheels) EXPECT_TRUE(w->isGrounded());
    }
}

TEST_F(EdgeCaseTest, FreeCarStillRollsDownASlope) {
    GameObject* ground = MakeGround();
    ground->transform()->SetRotation(glm::quat(glm::radians(glm::vec3(8, 0, 0))));
    TestCarDesc d;
    d.height = 0.5f;
    TestCar car = MakeTestCar(d);
    Steps(200);
    // +8 degrees about x lowers the +z side: the car rolls forward, wheels turning forward.
    EXPECT_GT(car.body->velocity().z, 2.0f);
    for (WheelCollider* w : car.wheels) EXPECT_GT(w->rpm(), 0.0f);
}

TEST_F(EdgeCaseTest, DrivesUpAKerbAndStaysUpright) {
    MakeGround();
    GameObject* kerb = GameObject::Create("Kerb");
    // Half the height of 0.15 puts the bottom of the kerb on the ground; its top runs from z = 6
    // to 10.
    kerb->transform()->SetPosition(glm::vec3(0, 0.075f, 8));
    kerb->AddComponent<BoxCollider>()->SetSize(glm::vec3(20, 0.15f, 4));
    TestCar car = MakeTestCar();
    Steps(50);
    car.wheels[2]->motorTorque = 800.0f;
    car.wheels[3]->motorTorque = 800.0f;
    Steps(200);
    // Past 9 the car's origin is well beyond the kerb's front edge at 6, so it climbed instead of
    // stopping against it.
    EXPECT_GT(Pos(car).z, 9.0f);
    // An up.y of 0.9 allows a tilt of about 26 degrees.
    EXPECT_GT(car.root->transform()->up().y, 0.9f);
}

TEST_F(EdgeCaseTest, PushesRightAfterAChangeUseTheNewMassAndCentre) {
    MakeGround();
    GameObject* crate = GameObject::Create("Crate");
    crate->transform()->SetPosition(glm::vec3(0, 0.5f, 0));
    auto* rb = crate->AddComponent<Rigidbody>();
    crate->AddComponent<BoxCollider>();
    rb->SetUseGravity(false);
    Steps(5);
    rb->SetMass(100.0f);
    // No step runs between the change of mass and the push, nor before the reading: 1000 / 100
    // must give 10 m/s at once.
    rb->AddForce(glm::vec3(0, 0, 1000.0f), ForceMode::Impulse);
    EXPECT_NEAR(rb->velocity().z, 10.0f, 0.01f);
    rb->SetCenterOfMass(glm::vec3(0, 0.25f, 0));
    // The crate's origin is still at height 0.5, since no step has run, and 0.5 + 0.25 = 0.75.
    EXPECT_NEAR(rb->worldCenterOfMass().y, 0.75f, 1e-4f);
    // A unit cube of mass m has m / 6 about its middle, here 16.7. Moving the centre of mass by
    // 0.25 must not add the 100 x 0.25 x 0.25 = 6.25 of a shifted axis, which would fall outside
    // the tolerance.
    EXPECT_NEAR(rb->inertiaTensor().x, 100.0f / 6.0f, 0.5f);
}

TEST_F(EdgeCaseTest, ColliderMovedUnderABodyGoesWithItAndStaysBehindWhenTakenOff) {
    MakeGround();
    GameObject* body = GameObject::Create("Body");
    body->transform()->SetPosition(glm::vec3(0, 5, 0));
    body->AddComponent<Rigidbody>();
    GameObject* loose = GameObject::Create("Loose");
    loose->transform()->SetPosition(glm::vec3(20, 5, 0));
    loose->AddComponent<BoxCollider>();
    Steps(5);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(glm::vec3(20, 10, 0), glm::vec3(0, -1, 0), 10.0f, hit));
    EXPECT_EQ(hit.rigidbody, nullptr);
    // The box keeps its place in the world, 20 m to the side of its new parent, so the same ray
    // can find it before and after. It now has to fall with the body, whose one collider it is.
    loose->transform()->SetParent(body->transform());
    Steps(200);
    EXPECT_LT(body->transform()->position().y, 1.0f);
    ASSERT_TRUE(Physics::Raycast(glm::vec3(20, 10, 0), glm::vec3(0, -1, 0), 20.0f, hit));
    EXPECT_EQ(hit.collider->gameObject(), loose);
    EXPECT_EQ(hit.rigidbody, body->GetComponent<Rigidbody>());
    const float landed = hit.point.y;
    loose->transform()->SetParent(nullptr);
    // Taken off, the box must stop following. If it were still attached it would move 2 m along z
    // in these 0.4 s, out from under the ray, which would then strike the ground.
    body->GetComponent<Rigidbody>()->SetVelocity(glm::vec3(0, 0, 5));
    Steps(20);
    ASSERT_TRUE(Physics::Raycast(glm::vec3(20, 10, 0), glm::vec3(0, -1, 0), 20.0f, hit));
    EXPECT_EQ(hit.collider->gameObject(), loose);
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_NEAR(hit.point.y, landed, 1e-3f);
}

// A collider that contains the ray's origin is passed over, so the ray from the centre of S
// reaches C.
TEST_F(EdgeCaseTest, RayFromInsideASphereHitsWhatLiesBeyondIt) {
    GameObject* s = GameObject::Create("S");
    s->AddComponent<SphereCollider>()->SetRadius(1.0f);
    GameObject* c = GameObject::Create("C");
    c->transform()->SetPosition(glm::vec3(0, 0, 10));
    c->AddComponent<CapsuleCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, 2), 50.0f, hit));  // not unit length
    EXPECT_EQ(hit.collider->gameObject(), c);
    // The capsule's side is 0.5 m before its centre at 10. Distance is in metres whatever the
    // length of the direction: counted in units of the doubled vector it would be 4.75.
    EXPECT_NEAR(hit.distance, 9.5f, 0.05f);
    // S lies 4 m ahead, yet a ray of no length, or one without a direction, must report no hit.
    EXPECT_FALSE(Physics::Raycast(glm::vec3(0, 0, -5), glm::vec3(0, 0, 1), 0.0f, hit));
    EXPECT_FALSE(Physics::Raycast(glm::vec3(0, 0, -5), glm::vec3(0), 10.0f, hit));
}

TEST_F(EdgeCaseTest, SceneChangeWhileTouchingStartsTheNewSceneClean) {
    ASSERT_EQ(LoadScene(R"(<Scene name="A">
      <GameObject name="G"><Transform position="0 -0.5 0"/><BoxCollider size="50 1 50"/><ContactProbe/></GameObject>
      <GameObject name="B"><Transform position="0 0.5 0"/><Rigidbody/><BoxCollider/><ContactProbe/></GameObject></Scene>)"), "");
    Steps(30);
    ASSERT_EQ(GameObject::Find("G")->GetComponent<ContactProbe>()->Count("Enter:B"), 1);
    // Loaded while B still rests on G, so a contact is live at the moment its objects go away. An
    // exit kept back from the old pair would show up in the new probe under the same name.
    ASSERT_EQ(LoadScene(R"(<Scene name="B">
      <GameObject name="G"><Transform position="0 -0.5 0"/><BoxCollider size="50 1 50"/><ContactProbe/></GameObject>
      <GameObject name="B"><Transform position="0 0.5 0"/><Rigidbody/><BoxCollider/><ContactProbe/></GameObject></Scene>)"), "");
    Steps(30);
    // The same names again: the new pair begins once, nothing of the old one ends here.
    const auto* probe = GameObject::Find("G")->GetComponent<ContactProbe>();
    EXPECT_EQ(probe->Count("Enter:B"), 1);
    EXPECT_EQ(probe->Count("Exit:B"), 0);
    EXPECT_EQ(probe->events.front(), "Enter:B");
}
}  // namespace

namespace {
TEST_F(EdgeCaseTest, CollisionEnterCarriesTheSpeedOfTheImpact) {
    MakeGround(0.0f, 50.0f, "Road");
    auto* groundProbe = GameObject::Find("Ground")->AddComponent<ContactProbe>();
    GameObject* ball = GameObject::Create("Ball");
    ball->transform()->SetPosition(glm::vec3(0, 5.5f, 0));
    ball->AddComponent<Rigidbody>()->SetMass(2.0f);
    ball->AddComponent<SphereCollider>()->SetRadius(0.5f);
    auto* ballProbe = ball->AddComponent<ContactProbe>();
    // The fall takes about 1 s of these 1.6, so the impact is well inside the run.
    Steps(80);
    ASSERT_EQ(groundProbe->Count("Enter:Ball"), 1);
    // Dropped 5 m: about 9.9 m/s when it meets the ground, whatever the contact then does.
    EXPECT_NEAR(glm::length(groundProbe->enterVelocity), 9.9f, 0.5f);
    EXPECT_NEAR(glm::length(ballProbe->enterVelocity), 9.9f, 0.5f);
    EXPECT_LT(groundProbe->enterVelocity.y, 0.0f);  // the ball comes down at the ground
    EXPECT_GT(ballProbe->enterVelocity.y, 0.0f);    // the ground comes up at the ball
    EXPECT_GT(ballProbe->enterImpulse.y, 0.0f);     // pushed up
}
}  // namespace

namespace {
TEST_F(EdgeCaseTest, AxesFrozenAtRunTimeStopTheMotionAlongThemAndThawAgain) {
    GameObject* crate = GameObject::Create("Crate");
    auto* rb = crate->AddComponent<Rigidbody>();
    crate->AddComponent<BoxCollider>();
    rb->SetUseGravity(false);
    rb->SetAngularVelocity(glm::vec3(0, 3, 0));
    rb->SetVelocity(glm::vec3(2, 0, 1));
    // The box first turns 0.3 rad and moves 0.2 m along x, so the freeze has to hold it where it
    // is, not at its starting pose.
    Steps(5);
    rb->SetConstraints(RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionX);
    // One step lets the constraints take hold before the pose to compare with is read.
    Steps(1);
    const glm::quat held = crate->transform()->rotation();
    const float x = crate->transform()->position().x;
    Steps(20);
    EXPECT_LT(glm::length(rb->angularVelocity()), 1e-5f);
    // q and -q are the same rotation, hence the absolute value. The bound allows a turn of about
    // 0.003 rad.
    EXPECT_GT(std::abs(glm::dot(held, crate->transform()->rotation())), 0.999999f);
    EXPECT_NEAR(crate->transform()->position().x, x, 1e-5f);
    EXPECT_NEAR(rb->velocity().z, 1.0f, 1e-4f);  // the free axis keeps going
    rb->SetConstraints(RigidbodyConstraints::None);
    rb->AddTorque(glm::vec3(0, 1, 0), ForceMode::VelocityChange);
    // 1 and not 4: the spin of 3 from before the freeze must not come back with the thaw.
    EXPECT_NEAR(rb->angularVelocity().y, 1.0f, 1e-4f);
}
}  // namespace

namespace {
TEST_F(EdgeCaseTest, BrakedCarRidesAKinematicPlatform) {
    GameObject* deck = GameObject::Create("Deck");
    deck->transform()->SetPosition(glm::vec3(0, -0.5f, 0));
    deck->AddComponent<BoxCollider>()->SetSize(glm::vec3(60, 1, 60));
    deck->AddComponent<Rigidbody>()->SetIsKinematic(true);
    TestCarDesc d;
    d.height = 0.3f;
    TestCar car = MakeTestCar(d);
    for (WheelCollider* w : car.wheels) w->brakeTorque = 1e6f;
    Steps(100);
    auto move = [&](int steps) {
        for (int i = 0; i < steps; ++i) {
            // The deck is moved through its Transform and never given a velocity, so the wheels
            // must take its speed from the change of pose: 0.04 m in 0.02 s.
            deck->transform()->SetPosition(deck->transform()->position() + glm::vec3(0.04f, 0, 0));  // 2 m/s
            Steps(1);
        }
    };
    // These first 2 s bring the car up to the deck's speed and are left out of the measurement.
    move(100);
    const float carX = Pos(car).x;
    move(100);
    // 100 steps of 0.04 m are 4 m; the locked wheels may slip 2 cm at most.
    EXPECT_NEAR(Pos(car).x - carX, 4.0f, 0.02f);
    EXPECT_NEAR(car.body->velocity().x, 2.0f, 0.02f);
    EXPECT_NEAR(Pos(car).y, car.restHeight, 0.002f);
}

TEST_F(EdgeCaseTest, LoadedCarSettlesLevelAgainAtItsTarget) {
    MakeGround();
    TestCarDesc d;
    d.height = 0.3f;
    TestCar car = MakeTestCar(d);
    Steps(300);
    ASSERT_NEAR(Pos(car).y, car.restHeight, 0.001f);
    // A full hold: much heavier, and the weight well ahead of the middle.
    car.body->SetMass(4000.0f);
    // Mass and centre change with the car already settled and its suspension left as it was, so
    // each wheel has to find a new load by itself. Without that the car would sink and pitch
    // forward.
    car.body->SetCenterOfMass(glm::vec3(0, 0.6f, 0.8f));
    Steps(600);
    EXPECT_NEAR(Pos(car).y, car.restHeight, 0.001f);
    // This bound allows a tilt of less than 0.1 degree.
    EXPECT_GT(car.root->transform()->up().y, 0.999999f);
    EXPECT_LT(glm::length(car.body->velocity()), 0.01f);
}
}  // namespace
