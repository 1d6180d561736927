// The wheel model on a plain test car: resting at the suspension target, rolling, braking,
// steering and rpm signs, triggers under a wheel, and repeatable runs.
#include <cmath>
#include <limits>

#include "physics/PhysicsTestScene.h"
#include "platform/engine/Layers.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "support/EngineFixture.h"

namespace {
// Puts a four-wheeled test car on simulated ground, steps the physics in fixed 0.02 s ticks (50 to
// the second) and compares what the wheels and the body report with worked numbers. Wheels 0 and 1
// are the steered front pair, 2 and 3 the driven rear pair. Inputs are plain fields that stay in
// force until written again, so a test sets them, steps, and then reads positions, rpm and ground
// hits. A test that builds its car more than once resets the engine first, so each run starts
// afresh.
constexpr float kStep = 0.02f;

class WheelColliderTest : public EngineFixture {
protected:
    void Steps(int n) { Step(n, kStep); }
    void Drive(TestCar& car, float torque) {
        car.wheels[2]->motorTorque = torque;
        car.wheels[3]->motorTorque = torque;
    }
    float Speed(const TestCar& car) { return glm::length(car.body->velocity()); }
};

TEST_F(WheelColliderTest, HeavyCarsRestLevelAtTheirSuspensionTarget) {
    // Spring rates far too soft and far too stiff for the weight; a nose-heavy sweeper.
    struct Case { float mass, spring, target, comForward; } cases[] = {
        {1500.0f, 35000.0f, 0.5f, 0.0f}, {4000.0f, 60000.0f, 0.3f, 0.0f}, {12000.0f, 90000.0f, 0.6f, 0.0f},
        {8000.0f, 20000.0f, 0.5f, 0.0f}, {10000.0f, 250000.0f, 0.5f, 0.7f}};
    // A bare spring of 20000 N/m would have to give 0.98 m to carry its quarter of 8000 kg (19620
    // N), yet that car is held to the same 1 mm as the others. So the rest height has to follow
    // the target, not the spring rate.
    for (const Case& c : cases) {
        engine().Reset();
        MakeGround();
        TestCarDesc d;
        d.mass = c.mass;
        d.spring = c.spring;
        // A quarter of critical damping, 2·sqrt(k·m), for the mass on one wheel: 1500 kg and 35000
        // N/m give 0.25 · 2 · sqrt(35000 · 375) ≈ 1811.
        d.damper = 0.25f * 2.0f * std::sqrt(c.spring * c.mass / 4.0f);
        d.target = c.target;
        d.comForward = c.comForward;
        d.height = 0.3f;
        TestCar car = MakeTestCar(d);
        Steps(500);  // the soft, lightly damped one takes its time
        SCOPED_TRACE("mass " + std::to_string(c.mass));
        EXPECT_NEAR(car.root->transform()->position().y, car.restHeight, 0.001f);
        EXPECT_GT(car.root->transform()->up().y, 0.999999f);  // level within 0.1 degree
        // Each axle carries its lever-arm share: front = M (1/2 + forward / wheelbase) / 2.
        const float front = c.mass * (0.5f + c.comForward / d.wheelbase) / 2.0f;
        for (int i = 0; i < 4; ++i) {
            WheelCollider* w = car.wheels[i];
            // One front and one rear wheel together carry half the car, so the rear share is what
            // the front leaves of M/2. With the mass centred, 1500 kg gives 375 kg at each wheel.
            const float share = i < 2 ? front : c.mass / 2.0f - front;
            EXPECT_TRUE(w->isGrounded());
            WheelHit hit;
            ASSERT_TRUE(w->GetGroundHit(hit));
            EXPECT_NEAR(hit.force, share * 9.81f, share * 9.81f * 0.01f);
            EXPECT_NEAR(w->sprungMass(), share, 1.0f);
        }
        EXPECT_LT(Speed(car), 0.01f);
    }
}

TEST_F(WheelColliderTest, MotorRollsStraightWithPositiveRpmAndBackwardsNegative) {
    MakeGround();
    TestCar car = MakeTestCar();
    Steps(50);
    Drive(car, 400.0f);
    Steps(150);
    const glm::vec3 p = car.root->transform()->position();
    EXPECT_GT(p.z, 5.0f);
    EXPECT_NEAR(p.x, 0.0f, 0.01f);
    EXPECT_GT(car.body->velocity().z, 3.0f);
    // v / radius is in radians per second and 60 / 2π turns it into revolutions per minute: 3 m/s
    // on a 0.5 m wheel is 6 rad/s, about 57 rpm. The undriven front pair is held to it as well.
    for (WheelCollider* w : car.wheels) {
        EXPECT_GT(w->rpm(), 0.0f);
        // Rolling without slip: rpm matches the ground speed.
        EXPECT_NEAR(w->rpm(), car.body->velocity().z / w->radius * 60.0f / 6.2831853f, 2.0f);
    }

    Drive(car, -1200.0f);
    Steps(300);
    EXPECT_LT(car.body->velocity().z, -1.0f);
    for (WheelCollider* w : car.wheels) EXPECT_LT(w->rpm(), 0.0f);
}

TEST_F(WheelColliderTest, PositiveSteerTurnsRightAndNegativeLeft) {
    for (float steer : {20.0f, -20.0f}) {
        engine().Reset();
        MakeGround();
        TestCar car = MakeTestCar();
        Steps(50);
        Drive(car, 500.0f);
        Steps(100);
        car.wheels[0]->steerAngle = steer;
        car.wheels[1]->steerAngle = steer;
        Steps(100);
        // For a level car forward().x is the sine of the yaw, so 0.3 asks for the nose to swing
        // some 17 degrees or more.
        const glm::vec3 fwd = car.root->transform()->forward();
        SCOPED_TRACE("steer " + std::to_string(steer));
        // Right is +x: a right turn swings the nose and the path toward +x.
        if (steer > 0) { EXPECT_GT(fwd.x, 0.3f); EXPECT_GT(car.root->transform()->position().x, 1.0f); }
        else { EXPECT_LT(fwd.x, -0.3f); EXPECT_LT(car.root->transform()->position().x, -1.0f); }
        EXPECT_GT(car.root->transform()->up().y, 0.95f);
    }
}

TEST_F(WheelColliderTest, TallHeavyCarTakesFullLockAtSpeedUprightThenStopsOnLockedRearWheels) {
    MakeGround();
    TestCarDesc d;
    d.mass = 8000.0f;
    // Sized so that the standing load compresses it by 0.08 m: 8000 · 9.81 / 4 = 19620 N, and
    // 19620 / 0.08 = 245250 N/m.
    d.spring = d.mass * 9.81f / 4.0f / 0.08f;
    d.damper = 0.4f * 2.0f * std::sqrt(d.spring * d.mass / 4.0f);
    d.comHeight = 1.1f;
    d.track = 1.9f;
    d.wheelbase = 3.2f;
    d.wheelRadius = 0.5f;
    TestCar car = MakeTestCar(d);
    Steps(50);
    float lowestUp = 1.0f;
    for (int i = 0; i < 1000; ++i) {
        // A simple speed holder: the torque is decided afresh before each step, full below 14 m/s
        // and none at or above it.
        Drive(car, Speed(car) < 14.0f ? 6000.0f : 0.0f);  // about 50 km/h
        car.wheels[0]->steerAngle = car.wheels[1]->steerAngle = i > 400 ? 35.0f : 0.0f;
        Steps(1);
        // Keeps the worst moment of the run, so a lean that rights itself again still counts. The
        // limit of 0.98 is the cosine of about 11.5 degrees.
        lowestUp = std::min(lowestUp, car.root->transform()->up().y);
    }
    EXPECT_GT(lowestUp, 0.98f);
    EXPECT_GT(car.root->transform()->forward().x, -1.1f);  // still turning, not spun out
    // The understeering front tyres slide sideways but their wheels keep rolling.
    EXPECT_GT(car.wheels[0]->rpm(), 150.0f);

    Drive(car, 0.0f);
    car.wheels[0]->steerAngle = car.wheels[1]->steerAngle = 0.0f;
    // The drive is off and the steering straight by now, so the locked rear tyres do the braking
    // while the free front wheels go on turning. Ten steps later the rear rpm must be exactly
    // zero, not merely small.
    car.wheels[2]->brakeTorque = car.wheels[3]->brakeTorque = 900000.0f;
    const glm::vec3 from = car.root->transform()->position();
    Steps(10);
    EXPECT_EQ(car.wheels[2]->rpm(), 0.0f);
    EXPECT_GT(car.wheels[0]->rpm(), 100.0f);
    Steps(240);
    EXPECT_LT(Speed(car), 0.05f);
    EXPECT_LT(glm::distance(from, car.root->transform()->position()), 30.0f);
    EXPECT_GT(car.root->transform()->up().y, 0.999f);
}

TEST_F(WheelColliderTest, HugeBrakeTorqueLocksTheWheelsAndStopsTheCar) {
    MakeGround();
    TestCar car = MakeTestCar();
    Steps(50);
    car.body->SetVelocity(glm::vec3(0.0f, 0.0f, 15.0f));
    Steps(2);
    for (WheelCollider* w : car.wheels) w->brakeTorque = 900000.0f;
    const float z0 = car.root->transform()->position().z;
    Steps(10);
    for (WheelCollider* w : car.wheels) EXPECT_EQ(w->rpm(), 0.0f);
    Steps(300);
    EXPECT_LT(Speed(car), 0.05f);
    const float distance = car.root->transform()->position().z - z0;
    // Locked tyres slide at the sliding grip: 15 m/s stops in v²/(2·0.75·g) ≈ 15.3 m.
    EXPECT_GT(distance, 12.0f);
    EXPECT_LT(distance, 20.0f);
    EXPECT_NEAR(car.root->transform()->position().x, 0.0f, 0.01f);

    // A moderate brake slows without locking: the wheels keep turning with the ground.
    for (WheelCollider* w : car.wheels) w->brakeTorque = 300.0f;
    car.body->SetVelocity(glm::vec3(0.0f, 0.0f, 10.0f));
    Steps(10);
    for (WheelCollider* w : car.wheels) EXPECT_GT(w->rpm(), 100.0f);
}

TEST_F(WheelColliderTest, TriggerUnderAWheelNeitherHoldsNorDropsTheCar) {
    MakeGround();
    GameObject* garbage = GameObject::Create("Garbage");
    // From the ground to above the body's floor, around the front-left wheel's whole ray.
    garbage->transform()->SetPosition(glm::vec3(-0.9f, 1.0f, 1.4f));
    auto* trigger = garbage->AddComponent<BoxCollider>();
    trigger->SetSize(glm::vec3(1.0f, 2.0f, 1.0f));
    trigger->SetIsTrigger(true);
    auto* probe = garbage->AddComponent<ContactProbe>();
    TestCar car = MakeTestCar();
    Steps(200);
    EXPECT_NEAR(car.root->transform()->position().y, car.restHeight, 0.01f);
    EXPECT_GT(car.root->transform()->up().y, 0.9999f);
    WheelHit hit;
    // Were the trigger taken for ground, the front-left wheel would ride on it; the hit must name
    // the real ground below.
    ASSERT_TRUE(car.wheels[0]->GetGroundHit(hit));
    EXPECT_EQ(hit.collider->gameObject()->name(), "Ground");
    EXPECT_EQ(probe->Count("TriggerEnter:TestCar"), 1);
}

TEST_F(WheelColliderTest, SameInputsGiveTheSameTrajectory) {
    auto run = [this] {
        engine().Reset();
        MakeGround();
        MakeGround(0.0f, 4.0f)->transform()->SetPosition(glm::vec3(2.0f, -0.45f, 12.0f));  // a bump
        TestCar car = MakeTestCar();
        std::vector<glm::vec3> path;
        for (int i = 0; i < 400; ++i) {
            Drive(car, i < 200 ? 600.0f : -300.0f);
            car.wheels[0]->steerAngle = car.wheels[1]->steerAngle = 15.0f * std::sin(i * 0.05f);
            Steps(1);
            path.push_back(car.root->transform()->position());
        }
        return path;
    };
    const auto a = run();
    const auto b = run();
    ASSERT_EQ(a.size(), b.size());
    // No tolerance: two runs from a reset engine must agree exactly. It stops at the first step
    // that differs, since the later ones follow from it.
    for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], b[i]) << "step " << i;
}

TEST_F(WheelColliderTest, WheelInTheAirHangsAtFullTravel) {
    TestCar car = MakeTestCar();
    // No ground is made, so without gravity the car floats in place and the wheel's height depends
    // on the suspension alone.
    car.body->SetUseGravity(false);
    Steps(5);
    glm::vec3 pos;
    glm::quat rot;
    car.wheels[0]->GetWorldPose(pos, rot);
    EXPECT_FALSE(car.wheels[0]->isGrounded());
    WheelHit hit;
    EXPECT_FALSE(car.wheels[0]->GetGroundHit(hit));
    EXPECT_NEAR(pos.y, 0.6f - 0.3f, 1e-4f);
    car.wheels[0]->motorTorque = 50.0f;
    Steps(10);
    EXPECT_GT(car.wheels[0]->rpm(), 0.0f);
}
}  // namespace

namespace {
TEST_F(WheelColliderTest, NotANumberInputsAreReportedOnceAndTakenAsZero) {
    MakeGround();
    TestCar car = MakeTestCar();
    Steps(50);
    car.wheels[2]->motorTorque = std::numeric_limits<float>::infinity();  // a torque / ratio of 0
    car.wheels[3]->motorTorque = std::nanf("");
    // This velocity is expected to be dropped, with the body keeping the one it had. Let through,
    // the NaN would spread into the position.
    car.body->SetVelocity(glm::vec3(std::nanf(""), 0, 0));
    Steps(20);
    const glm::vec3 p = car.root->transform()->position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_NEAR(p.y, car.restHeight, 0.001f);
    EXPECT_EQ(car.wheels[2]->motorTorque, 0.0f);
    const std::string& log = Log::Captured();
    EXPECT_NE(log.find("WheelCollider on 'RL': motorTorque is inf; taken as 0"), std::string::npos) << log;
    // The text stops before the value, because a NaN prints differently between libraries.
    EXPECT_NE(log.find("WheelCollider on 'RR': motorTorque is"), std::string::npos) << log;
    EXPECT_NE(log.find("Rigidbody on 'TestCar': velocity is not a number; ignored"), std::string::npos) << log;
    car.wheels[2]->motorTorque = std::nanf("");
    Log::ClearCapture();
    Steps(1);
    EXPECT_EQ(Log::Captured().find("motorTorque"), std::string::npos);  // once per wheel
}
}  // namespace
