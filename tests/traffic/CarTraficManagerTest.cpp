// Traffic cars on a small loop scene: path following and steering, what the two ray fans react
// to, the stop on contact with the player's car, pause, unusable paths and determinism.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "support/EngineFixture.h"
#include "traffic/CarTraficManager.h"
#include "traffic/TrafficTestScene.h"

using namespace traffic_test;

namespace {

// Puts computer cars on small scenes written as XML text and checks them through their public
// fields. A test loads its scene and finds cars by name with Traffic. The steering and ray tests
// then call SimulateAI directly, so that one AI step can be checked without running a frame. The
// tests of laps, contact, pause, parked cars and repeatability step frames of 0.02 s and let the
// cars drive. Cars are looked up again after every scene load.
class CarTraficManagerTest : public EngineFixture {
protected:
    CarTraficManager* Traffic(const char* name) {
        // A missing object and a missing component both give null, so one ASSERT_TRUE covers both.
        GameObject* go = GameObject::Find(name);
        return go ? go->GetComponent<CarTraficManager>() : nullptr;
    }
    static float Speed(const CarTraficManager* car) {
        // The vertical part counts too, so a car still settling on its wheels is not at rest. The
        // car needs a Rigidbody.
        return glm::length(car->gameObject()->GetComponent<Rigidbody>()->velocity());
    }
    static float BrakeOf(const CarTraficManager* car) { return car->FrontLeftWheel->brakeTorque; }
};

// Distance in the ground plane from p to the closed polyline.
float DistanceToLoop(const glm::vec3& p, const std::vector<glm::vec3>& loop) {
    float best = 1e9f;
    for (size_t i = 0; i < loop.size(); ++i) {
        // The modulo joins the last point to the first, which closes the loop.
        const glm::vec3 a = loop[i], b = loop[(i + 1) % loop.size()];
        const glm::vec2 ab(b.x - a.x, b.z - a.z), ap(p.x - a.x, p.z - a.z);
        // t is where p falls along the segment, clamped to its ends. For a segment from (0, 0) to
        // (0, 10) and p at (3, 12), t is 120 / 100, clamped to 1, and the distance is taken to the
        // end point: about 3.6. Neighbouring points must differ, as the squared length is the
        // divisor.
        const float t = std::clamp(glm::dot(ap, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
        best = std::min(best, glm::length(ap - ab * t));
    }
    return best;
}

TEST_F(CarTraficManagerTest, DrivesLapsOfItsLoopAndStaysOnIt) {
    const std::vector<glm::vec3> loop = Loop(60.0f, 100.0f, 10.0f);
    ASSERT_EQ(LoadScene(Scene(Ground() + Path("Path", loop) +
                              Car({.name = "Car", .position = loop[0], .path = "/Path", .initPoint = 1}))), "");
    CarTraficManager* car = Traffic("Car");
    ASSERT_TRUE(car);
    ASSERT_EQ(car->mTransforms.size(), loop.size());
    int laps = 0, last = car->NextPathPoint;
    float worst = 0.0f, fastest = 0.0f;
    // 6000 frames of 0.02 s are 120 s of game time.
    for (int frame = 0; frame < 50 * 120; ++frame) {
        Step(1, 0.02f);
        // The index falls when it wraps from the end of the loop to its start, which counts as one
        // lap.
        if (car->NextPathPoint < last) ++laps;
        last = car->NextPathPoint;
        worst = std::max(worst, DistanceToLoop(car->transform()->position(), loop));
        fastest = std::max(fastest, Speed(car));
    }
    // About 300 m a lap: at town speed, two laps and more in two minutes.
    EXPECT_GE(laps, 2);
    EXPECT_LT(worst, 2.5f) << "the car left its lane";
    // Two laps of about 300 m in 120 s already need a mean of 5 m/s, so the peak has to lie
    // somewhat above that.
    EXPECT_GT(fastest, 6.0f);
    EXPECT_LT(fastest, 9.0f) << "the revolution cap holds the speed";
}

TEST_F(CarTraficManagerTest, SteersTowardTheWayPointAndSkipsOneBehindIt) {
    struct Case { glm::vec3 point; float bearingSign; float steerSign; };
    const Case cases[] = {
        {{10, 0, 20}, -1.0f, 1.0f},    // ahead on the right: negative bearing, steer right
        {{-10, 0, 20}, 1.0f, -1.0f},   // ahead on the left
        {{0, 0, 30}, 0.0f, 0.0f},      // straight ahead: no steering
    };
    for (const Case& c : cases) {
        // The second point only makes the path usable: a path with a single way-point leaves its
        // car parked.
        ASSERT_EQ(LoadScene(Scene(Ground() + Path("Path", {c.point, {0, 0, -40}}) +
                                  Car({.name = "Car", .path = "/Path"}))), "");
        CarTraficManager* car = Traffic("Car");
        // More than one step, because a bearing measured in one step may be acted on in the next,
        // as the way-point behind the car shows below.
        for (int i = 0; i < 3; ++i) car->SimulateAI();
        // Only signs are compared. A bearing within half a degree counts as straight ahead, while
        // the steering must be exactly 0 for that. From the origin, a point 10 m right and 20 m
        // ahead bears about -26.6 degrees, which gives -1 and calls for steering of the opposite
        // sign.
        EXPECT_EQ(car->curAngle > 0.5f ? 1.0f : car->curAngle < -0.5f ? -1.0f : 0.0f, c.bearingSign) << c.point.x;
        EXPECT_EQ(car->steerButtons > 0 ? 1.0f : car->steerButtons < 0 ? -1.0f : 0.0f, c.steerSign) << c.point.x;
    }
    // A way-point right behind the car (bearing 180) is dropped at the next step.
    ASSERT_EQ(LoadScene(Scene(Ground() + Path("Path", {{0, 0, -20}, {0, 0, 40}, {5, 0, 60}}) +
                              Car({.name = "Car", .path = "/Path"}))), "");
    CarTraficManager* car = Traffic("Car");
    car->SimulateAI();
    // The sign is dropped because 180 and -180 degrees are the same direction. This step only
    // measures the bearing; the next one moves on to point 1.
    EXPECT_FLOAT_EQ(std::abs(car->curAngle), 180.0f);
    car->SimulateAI();
    EXPECT_EQ(car->NextPathPoint, 1);
}

TEST_F(CarTraficManagerTest, FarFanLetsGoNearFanBrakesAndOnlyTheFirstObjectCounts) {
    struct Case {
        const char* what;
        std::string obstacles;
        bool gas, brake;
        float throttle, brakeTorque;  // after one AI step from throttle 0.5
    };
    const glm::vec3 carSize(2, 2, 1);
    // Throttle moves by 0.1 a step: up with gas alone, down without gas, and unchanged when gas
    // and brake are both set. Brake torque is 500 when braking, 100 when merely coasting and 0 on
    // gas. A car at 25 m is within the far rays' 30 m but beyond the near rays' 15 m, so it only
    // takes the gas away; at 10 m both fans see it. The wall at 10 m brakes but leaves the gas on,
    // so only the near fan reacts to walls.
    const Case cases[] = {
        {"open road", "", true, false, 0.6f, 0.0f},
        {"player's car 25 m ahead", Block("P", "PlayerCar", {0, 1, 25}, carSize), false, false, 0.4f, 100.0f},
        {"player's car 10 m ahead", Block("P", "PlayerCar", {0, 1, 10}, carSize), false, true, 0.4f, 500.0f},
        {"traffic car 25 m ahead", Block("N", "NPC-Cars", {0, 1, 25}, carSize), false, false, 0.4f, 100.0f},
        {"traffic car 10 m ahead", Block("N", "NPC-Cars", {0, 1, 10}, carSize), false, true, 0.4f, 500.0f},
        {"wall 10 m ahead", Block("W", "WallLayer", {0, 1, 10}, {6, 3, 1}), true, true, 0.5f, 500.0f},
        {"car hidden behind a wall", Block("W", "WallLayer", {0, 1, 20}, {8, 3, 1}) + Block("N", "NPC-Cars", {0, 1, 25}, carSize),
         true, false, 0.6f, 0.0f},
        {"car hidden behind a board", Block("B", "Default", {0, 1, 5}, {8, 3, 0.2f}) + Block("P", "PlayerCar", {0, 1, 10}, carSize),
         true, false, 0.6f, 0.0f},
        {"car beside the fans", Block("P", "PlayerCar", {12, 1, 10}, carSize), true, false, 0.6f, 0.0f},
    };
    for (const Case& c : cases) {
        // The way-points lie straight ahead, so the fans are not turned away from the obstacles by
        // steering.
        ASSERT_EQ(LoadScene(Scene(Ground() + Path("Path", {{0, 0, 200}, {0, 0, 300}}) + c.obstacles +
                                  Car({.name = "Car", .path = "/Path"}))), "") << c.what;
        CarTraficManager* car = Traffic("Car");
        // A middle value leaves room for the throttle to move either way.
        car->speedButtons = 0.5f;
        car->SimulateAI();
        EXPECT_EQ(car->bGas, c.gas) << c.what;
        EXPECT_EQ(car->bBreak, c.brake) << c.what;
        EXPECT_NEAR(car->speedButtons, c.throttle, 1e-5f) << c.what;
        EXPECT_FLOAT_EQ(BrakeOf(car), c.brakeTorque) << c.what;
    }
    // 20 far rays from -20 to +18 degrees, 21 near ones from -20 to +20, centred where the
    // front wheels point.
    CarTraficManager* car = Traffic("Car");
    // Far rays come first, at 0 to 19, then near rays at 20 to 40, both 2 degrees apart. The
    // assert stops the test before the indexing below could run past the end.
    ASSERT_EQ(car->FanRays().size(), 41u);
    car->steerButtons = 0.4f;  // wheels 10 degrees right
    // Casts the rays alone, since a full AI step could change the steering just set. With the
    // centre at 10 degrees, ray 0 points to 10 - 20 = -10, ray 19 to 10 + 18 = 28 and ray 40 to 10
    // + 20 = 30.
    car->RaycastForward();
    // Yaw is 0 along +z and grows to the right, towards +x.
    auto yaw = [](const FanRay& r) { return glm::degrees(std::atan2(r.direction.x, r.direction.z)); };
    EXPECT_NEAR(yaw(car->FanRays()[0]), -10.0f, 1e-3f);
    EXPECT_NEAR(yaw(car->FanRays()[19]), 28.0f, 1e-3f);
    EXPECT_NEAR(yaw(car->FanRays()[40]), 30.0f, 1e-3f);
    EXPECT_FLOAT_EQ(car->FanRays()[19].maxDistance, 30.0f);
    EXPECT_FLOAT_EQ(car->FanRays()[20].maxDistance, 15.0f);
}

TEST_F(CarTraficManagerTest, StopsDeadOnContactWithThePlayerAndDrivesOnTwoSecondsAfter) {
    ASSERT_EQ(LoadScene(Scene(Ground() + Path("Path", {{0, 0, 400}, {0, 0, 500}}) + PlayerCar({0, 0, 30}) +
                              Car({.name = "Car", .path = "/Path"}))), "");
    CarTraficManager* car = Traffic("Car");
    car->rayFarLayerMask.clear();  // blind, so that it runs into the sweeper
    car->rayNearLayerMask.clear();
    GameObject* sweeper = GameObject::Find("Sweeper");
    // At most 1000 frames, or 20 s. The loop tests bCollide before each step, so the speed below
    // is read on the very frame that reports the contact.
    int frame = 0;
    while (!car->bCollide && frame++ < 50 * 20) Step(1, 0.02f);
    ASSERT_TRUE(car->bCollide) << "never reached the sweeper";
    EXPECT_LT(Speed(car), 1e-4f);
    Step(25, 0.02f);  // held still while the contact lasts
    EXPECT_TRUE(car->bCollide);
    EXPECT_LT(Speed(car), 0.05f);

    sweeper->transform()->SetPosition(glm::vec3(50, 0, 30));  // the sweeper drives off
    // The wait is timed from the moment the sweeper is moved away, not from the first contact.
    const double left = engine().time;
    while (car->bCollide && engine().time - left < 5.0) Step(1, 0.02f);
    // If the car never let go, the loop would end at about 5 s and fail here. The tolerance is two
    // and a half frames.
    EXPECT_NEAR(engine().time - left, 2.0, 0.05);
    Step(50, 0.02f);
    EXPECT_GT(Speed(car), 1.0f) << "drives on";
}

TEST_F(CarTraficManagerTest, PauseFreezesTheCarAndResumeGoesOn) {
    ASSERT_EQ(LoadScene(Scene(Ground() + Path("Path", {{0, 0, 200}, {0, 0, 300}}) +
                              Car({.name = "Car", .path = "/Path"}))), "");
    CarTraficManager* car = Traffic("Car");
    // Few enough frames that the throttle is still rising, so a single frame after the resume can
    // show it grow.
    Step(3, 0.02f);
    const float throttle = car->speedButtons;
    const float torque = car->BackLeftWheel->motorTorque;
    car->gameObject()->SendMessage(MessageId("OnPauseGame"));
    Step(10, 0.02f);
    EXPECT_TRUE(car->bpause);
    // The pause holds throttle and motor torque at their last values; it does not set them to
    // zero.
    EXPECT_FLOAT_EQ(car->speedButtons, throttle);
    EXPECT_FLOAT_EQ(car->BackLeftWheel->motorTorque, torque);
    car->gameObject()->SendMessage(MessageId("OnResumeGame"));
    Step(1, 0.02f);
    EXPECT_GT(car->speedButtons, throttle);
}

TEST_F(CarTraficManagerTest, CarsOfAPathWithoutWayPointsStayParkedWithOneWarning) {
    ASSERT_EQ(LoadScene(Scene(Ground() + Path("TrafficPath_07", {{0, 0, 10}}) +
                              Car({.name = "A", .position = {0, 0, 0}, .path = "/TrafficPath_07"}) +
                              Car({.name = "B", .position = {10, 0, 0}, .path = "/TrafficPath_07"}) +
                              Car({.name = "C", .position = {20, 0, 0}, .path = ""}))), "");
    // No frame has run yet, so both warnings must come from loading the scene.
    const std::string& log = Log::Captured();
    size_t named = 0;
    for (size_t at = log.find("'TrafficPath_07'"); at != std::string::npos; at = log.find("'TrafficPath_07'", at + 1)) ++named;
    // A and B share the path, yet its quoted name may appear once only: the warning is per path,
    // not per car. C has no path to name and is reported by its own name.
    EXPECT_EQ(named, 1u) << log;
    EXPECT_NE(log.find("'C' has no path"), std::string::npos) << log;
    StepSeconds(3.0, 0.02f);
    for (const char* n : {"A", "B", "C"}) {
        CarTraficManager* car = Traffic(n);
        EXPECT_TRUE(car->IsParked()) << n;
        EXPECT_FLOAT_EQ(car->BackLeftWheel->motorTorque, 0.0f) << n;
        EXPECT_LT(Speed(car), 0.05f) << n;
    }
}

TEST_F(CarTraficManagerTest, SameStartSameTrajectory) {
    const std::vector<glm::vec3> loop = Loop(40.0f, 60.0f, 8.0f);
    const std::string scene = Scene(Ground() + Path("Path", loop) +
                                    Car({.name = "A", .position = loop[0], .path = "/Path", .initPoint = 1}) +
                                    Car({.name = "B", .position = loop[9], .yaw = -90, .path = "/Path", .initPoint = 10}));
    std::vector<glm::vec3> runs[2];
    for (auto& run : runs) {
        // The engine is not reset between the runs, only the scene is loaded again, so state left
        // over from the first run would show as a difference.
        ASSERT_EQ(LoadScene(scene), "");
        // 40 rounds of 25 frames cover 20 s and give 80 positions a run.
        for (int i = 0; i < 40; ++i) {
            Step(25, 0.02f);
            run.push_back(Traffic("A")->transform()->position());
            run.push_back(Traffic("B")->transform()->position());
        }
    }
    ASSERT_EQ(runs[0].size(), runs[1].size());
    // Positions must match exactly, without tolerance. Even samples are car A and odd ones car B,
    // so sample 5 is B after the third round, at 1.5 s.
    for (size_t i = 0; i < runs[0].size(); ++i) EXPECT_EQ(runs[0][i], runs[1][i]) << "sample " << i;
    EXPECT_GT(glm::length(runs[0].back() - runs[0].front()), 1.0f);
}

}  // namespace
