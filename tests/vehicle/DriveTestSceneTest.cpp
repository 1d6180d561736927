// The six sweepers on the drive-test scene, measured as the body's real speed on flat ground:
// acceleration, top speed, cleaning speed, braking distance, full steering at top speed, rest
// height; plus the steering and rpm signs and a trigger under a wheel.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "support/EngineFixture.h"
#include "platform/audio/AudioSource.h"
#include "vehicle/CarControll.h"
#include "vehicle/CarRecovery.h"

/// Records the tags of the trigger colliders that touch its object, as garbage sees the brushes.
class BrushTouchProbe : public Component {
    COMPONENT_CLASS(BrushTouchProbe);
    int touchesOn = 0, touchesOff = 0;
    // Runs for as long as the contact lasts, so the counters grow with time and not per touch.
    // Since the tag is read afresh in each call, a brush switched on while already touching is
    // noticed.
    void OnTriggerStay(Collider& other) override {
        if (other.gameObject()->CompareTag("SweeperBrushOn")) ++touchesOn;
        if (other.gameObject()->CompareTag("SweeperBrushOff")) ++touchesOff;
    }
};
REGISTER_COMPONENT(BrushTouchProbe);
// Binds no fields of its own; the counters are only read directly by the test.
void BrushTouchProbe::Bind(ClassBinder<BrushTouchProbe>& b) { b.Inherit<Component>(); }

namespace {

// These must match the root object names in the scene as well as the SweeperName of each car.
const char* kSweeperNames[] = {"Sweeper_Mini", "Sweeper_Compact", "Sweeper_City",
                               "Sweeper_Vacuum", "Sweeper_Heavy", "Sweeper_Titan"};

// Fifty steps make a second, and the step counts in the loops below rely on it: 200 steps are 4 s.
constexpr float kStep = 0.02f;

/// A root object by name, active or not.
GameObject* Root(const std::string& name) {
    // Tests load the scene several times, so destroyed objects are skipped in case one with the
    // same name is still listed.
    for (GameObject* r : Engine::Get().roots())
        if (r->IsAlive() && r->name() == name) return r;
    return nullptr;
}

// Runs the real scene with full physics. LoadWith has to come first, because it sets the car and
// body pointers that the speed helpers use, and another load replaces both, so pointers taken from
// an earlier load must not be kept.
class DriveTestSceneTest : public EngineFixture {
protected:
    /// Loads the drive-test scene with only `name` active.
    CarControll* LoadWith(const std::string& name) {
        std::string error;
        // An EXPECT is used because a gtest ASSERT cannot stand in a function that returns a
        // value. Callers check the returned pointer with ASSERT_TRUE instead.
        EXPECT_TRUE(engine().LoadSceneFileNow(std::string(VARDELLO_SOURCE_CONTENT) + "/scenes/DriveTest.xml", error))
            << error;
        for (const char* n : kSweeperNames) {
            GameObject* go = Root(n);
            EXPECT_TRUE(go) << n;
            if (go) go->SetActive(name == n);
        }
        GameObject* go = Root(name);
        if (!go) return nullptr;
        car = go->GetComponent<CarControll>();
        body = go->GetComponent<Rigidbody>();
        return car;
    }
    void Vertical(float v) { Input::SetAxisSource("Vertical", Input::kScriptSource, v); }
    void Horizontal(float h) { Input::SetAxisSource("Horizontal", Input::kScriptSource, h); }
    // Rounds to the nearest step count, since a float division such as 0.2 / 0.02 may land just
    // below 10 and lose a step when cut off.
    void Run(float seconds) { for (int i = 0, n = static_cast<int>(std::lround(seconds / kStep)); i < n; ++i) Step(1, kStep); }
    // Leaves out the vertical part, so bouncing on the suspension does not count as speed. The
    // result has no sign; ForwardSpeed tells forwards from reverse.
    float Kmh() const {
        glm::vec3 v = body->velocity();
        v.y = 0.0f;
        return glm::length(v) * 3.6f;
    }
    float ForwardSpeed() const { return glm::dot(body->velocity(), car->transform()->forward()); }

    CarControll* car = nullptr;
    Rigidbody* body = nullptr;
};

// The starting values make a missing measurement fail: a time of -1 lies below its lower bound,
// and the minimum and maximum start where the first sample replaces them.
struct Figures {
    float secondsTo35 = -1, kmhAt4 = 0, kmhAt8 = 0, topKmh = 0;
    int topGear = 0;
    float cleaningMinKmh = 1e9f, cleaningMaxKmh = 0;
    float brakeMetres = -1;
    float minUpAtFullSteer = 1, turnDegrees = 0;
    float restTilt = 0, restExtensionError = 0;
};

// Measures one sweeper after another over three fresh loads, for rest and acceleration, braking,
// and cleaning. The range checks come last, so the figures are printed even when one is out of
// range.
TEST_F(DriveTestSceneTest, SixSweepersMeetTheirPhysicalRanges) {
    for (const char* name : kSweeperNames) {
        SCOPED_TRACE(name);
        Figures f;

        // Rest: level, every wheel at its suspension target.
        ASSERT_TRUE(LoadWith(name));
        Run(3.0f);
        ASSERT_TRUE(car->HasCarControlData()) << Log::Captured();
        // Rounding can push the up component slightly past 1, for which acos would return NaN, so
        // it is clamped first.
        f.restTilt = glm::degrees(std::acos(std::clamp(car->transform()->up().y, -1.0f, 1.0f)));
        for (WheelCollider* w : {car->FrontLeftWheel.Get(), car->FrontRightWheel.Get(), car->BackLeftWheel.Get(),
                                 car->BackRightWheel.Get()}) {
            glm::vec3 pos;
            glm::quat rot;
            w->GetWorldPose(pos, rot);
            // The extension is the distance from the wheel's anchor point to its current centre.
            // The spring should settle it at distance times target position: 0.3 and 0.5, for
            // example, would give 0.15.
            const float extension = glm::length(w->transform()->TransformPoint(w->center) - pos);
            const float target = w->suspensionDistance * w->suspensionSpring.targetPosition;
            f.restExtensionError = std::max(f.restExtensionError, std::fabs(extension - target));
        }

        // Full throttle from standstill.
        Vertical(1.0f);
        // Counting from 1 makes t the time after the step, so i == 200 is 4 s and i == 400 is 8 s.
        // The top speed is taken from 10 s on.
        for (int i = 1; i <= 750; ++i) {  // 15 s
            Step(1, kStep);
            const float t = static_cast<float>(i) * kStep, v = Kmh();
            if (f.secondsTo35 < 0 && v >= 35.0f) f.secondsTo35 = t;
            if (i == 200) f.kmhAt4 = v;
            if (i == 400) f.kmhAt8 = v;
            if (t >= 10.0f) f.topKmh = std::max(f.topKmh, v);
        }
        f.topGear = car->carControlData.CurrentGear;
        const glm::vec3 top = body->velocity();

        // Full steering at top speed: stays on its wheels and turns right.
        const float yaw0 = car->transform()->eulerAngles().y;
        Horizontal(1.0f);
        float turned = 0.0f, lastYaw = yaw0;
        for (int i = 0; i < 200; ++i) {
            Step(1, kStep);
            f.minUpAtFullSteer = std::min(f.minUpAtFullSteer, car->transform()->up().y);
            const float yaw = car->transform()->eulerAngles().y;
            // Takes the shorter way round when the yaw wraps. From 359 to 1 degree the difference
            // is -358; adding 540 gives 182, and subtracting 180 leaves +2. Summing these small
            // turns also counts past a full circle.
            float d = std::fmod(yaw - lastYaw + 540.0f, 360.0f) - 180.0f;
            turned += d;
            lastYaw = yaw;
        }
        f.turnDegrees = turned;
        Horizontal(0.0f);

        // Braking from top speed (a fresh run, so the straight is long enough).
        ASSERT_TRUE(LoadWith(name));
        Vertical(1.0f);
        Run(13.0f);
        const glm::vec3 start = car->transform()->position();
        Vertical(-1.0f);
        // The loop must end near standstill, because the same pedal then drives the car backwards.
        // The limit of 1000 steps, 20 s, stops a car that never slows.
        for (int i = 0; i < 1000 && ForwardSpeed() > 0.1f; ++i) Step(1, kStep);
        f.brakeMetres = glm::length(car->transform()->position() - start);
        Vertical(0.0f);

        // Cleaning from standstill with full throttle.
        ASSERT_TRUE(LoadWith(name));
        // One second lets the car settle on its suspension before it starts.
        Run(1.0f);
        car->SetIsCleaning(true);
        Vertical(1.0f);
        for (int i = 0; i < 500; ++i) {
            Step(1, kStep);
            // The first 3 s are left out, since the run up from standstill would drag the minimum
            // down to almost 0.
            if (i >= 150) {
                f.cleaningMinKmh = std::min(f.cleaningMinKmh, Kmh());
                f.cleaningMaxKmh = std::max(f.cleaningMaxKmh, Kmh());
            }
        }
        Vertical(0.0f);

        std::printf("FIGURES %-16s to35=%.2fs at4=%.1f at8=%.1f top=%.1fkm/h gear=%d clean=%.1f-%.1f brake=%.1fm "
                    "minUp=%.2f turn=%.0fdeg restTilt=%.2fdeg restErr=%.3fm topVel=(%.2f %.2f %.2f)\n",
                    name, f.secondsTo35, f.kmhAt4, f.kmhAt8, f.topKmh, f.topGear, f.cleaningMinKmh,
                    f.cleaningMaxKmh, f.brakeMetres, f.minUpAtFullSteer, f.turnDegrees, f.restTilt,
                    f.restExtensionError, top.x, top.y, top.z);

        // A sweeper that never got to 35 km/h still has -1 here and fails this check, although it
        // would pass the upper bound.
        EXPECT_GE(f.secondsTo35, 4.0f);
        EXPECT_LE(f.secondsTo35, 8.0f);
        EXPECT_GE(f.kmhAt8, 35.0f);
        EXPECT_LE(f.topKmh, 60.0f);
        EXPECT_GE(f.cleaningMinKmh, 8.0f);
        EXPECT_LE(f.cleaningMaxKmh, 15.0f);
        EXPECT_GT(f.brakeMetres, 0.0f);
        EXPECT_LE(f.brakeMetres, 25.0f);
        // An up component of 0.7 is a lean of about 45 degrees.
        EXPECT_GT(f.minUpAtFullSteer, 0.7f);
        EXPECT_GT(f.turnDegrees, 30.0f);  // positive steering turns right
        EXPECT_LT(f.restTilt, 1.0f);
        EXPECT_LT(f.restExtensionError, 0.02f);
    }
}

// The pedal rules choose between braking and driving by the sign of EngineRPM, so the wheels, the
// engine speed and the shown speed must all turn negative together in reverse. If one sign were
// wrong, the brake would act as gas.
TEST_F(DriveTestSceneTest, RpmSignFollowsTheRollingDirection) {
    ASSERT_TRUE(LoadWith("Sweeper_Mini"));
    Run(1.0f);
    Vertical(1.0f);
    Run(2.0f);
    EXPECT_GT(car->BackLeftWheel->rpm(), 10.0f);
    EXPECT_GT(car->FrontRightWheel->rpm(), 10.0f);
    EXPECT_GT(car->carControlData.EngineRPM, 0.0f);
    EXPECT_GT(car->speed, 0.0f);
    Vertical(-1.0f);
    Run(6.0f);  // brakes to a stop, then reverses
    EXPECT_LT(ForwardSpeed(), -0.5f);
    EXPECT_LT(car->BackLeftWheel->rpm(), -10.0f);
    EXPECT_LT(car->carControlData.EngineRPM, 0.0f);
    EXPECT_LT(car->speed, 0.0f);
}

TEST_F(DriveTestSceneTest, TriggerUnderAWheelDoesNotDropTheCar) {
    ASSERT_TRUE(LoadWith("Sweeper_Mini"));
    Run(2.0f);
    const float restY = car->transform()->position().y;
    // A garbage-like trigger volume around the front-left wheel's contact patch.
    GameObject* trigger = Make("GarbageTrigger");
    // The box is 0.8 high and centred 0.3 below the wheel object, so it reaches from 0.7 below it
    // to 0.1 above. A wheel that took the trigger for ground, or lost the road because of it,
    // would change the car's height.
    trigger->transform()->SetPosition(car->FrontLeftWheel->transform()->position() - glm::vec3(0.0f, 0.3f, 0.0f));
    auto* box = trigger->AddComponent<BoxCollider>();
    box->SetSize({1.5f, 0.8f, 1.5f});
    // Made a trigger before the next physics step, so the car never meets it as a solid box.
    box->SetIsTrigger(true);
    Run(2.0f);
    EXPECT_NEAR(car->transform()->position().y, restY, 0.01f);
    EXPECT_LT(glm::degrees(std::acos(std::clamp(car->transform()->up().y, -1.0f, 1.0f))), 1.0f);
}

TEST_F(DriveTestSceneTest, RunningBrushTouchesGarbageWithItsOnTag) {
    ASSERT_TRUE(LoadWith("Sweeper_Mini"));
    Run(1.0f);
    Transform* brush = car->transform()->Find("Brushes/Brush0/Spinner");
    ASSERT_TRUE(brush);
    GameObject* garbage = Make("Garbage");
    // Places the garbage right at the spinner, so the two overlap from the start and the car does
    // not have to drive.
    garbage->transform()->SetPosition(brush->position() + glm::vec3(0.0f, 0.1f, 0.0f));
    auto* box = garbage->AddComponent<BoxCollider>();
    box->SetSize({0.5f, 0.3f, 0.5f});
    box->SetIsTrigger(true);
    auto* probe = garbage->AddComponent<BrushTouchProbe>();
    Run(0.2f);
    EXPECT_GT(probe->touchesOff, 0);
    EXPECT_EQ(probe->touchesOn, 0);
    // Nothing moves apart from the brush, so the on-touches have to come from the tag change
    // during a contact that already exists.
    car->SetIsCleaning(true);
    Run(0.2f);
    EXPECT_GT(probe->touchesOn, 0);
}

TEST_F(DriveTestSceneTest, DrivingIntoTheWallPlaysTheHitSoundButTheRoadDoesNot) {
    ASSERT_TRUE(LoadWith("Sweeper_Mini"));
    AudioSource* hit = car->hitSound.Get();
    ASSERT_TRUE(hit);
    Vertical(1.0f);
    bool playedOnRoad = false, playedAtWall = false;
    // At most 50 s, and the loop ends with the first sound heard beyond z = 390.
    for (int i = 0; i < 2500 && !playedAtWall; ++i) {
        Step(1, kStep);
        const bool playing = hit->isPlaying();
        // Splits the track shortly before the wall. A sound up to 390 can only come from the road
        // and counts as wrong, and from there on it counts as the wall hit.
        if (car->transform()->position().z < 390.0f) playedOnRoad |= playing;
        else playedAtWall |= playing;
    }
    EXPECT_FALSE(playedOnRoad);
    EXPECT_TRUE(playedAtWall);
    EXPECT_LT(car->transform()->position().z, 400.0f);  // the wall stopped it
}

// Loads the scene directly, because LoadWith would change the active flags that are checked here.
// The car and body pointers stay null, so the fixture's speed helpers cannot be used.
TEST_F(DriveTestSceneTest, OnlyTheFirstSweeperIsActiveAndTheCameraFollowsIt) {
    std::string error;
    ASSERT_TRUE(engine().LoadSceneFileNow(std::string(VARDELLO_SOURCE_CONTENT) + "/scenes/DriveTest.xml", error)) << error;
    for (const char* n : kSweeperNames) {
        GameObject* go = Root(n);
        ASSERT_TRUE(go) << n;
        EXPECT_EQ(go->activeSelf(), std::string(n) == "Sweeper_Mini") << n;
        EXPECT_EQ(go->GetComponent<CarControll>()->SweeperName, n);
    }
    GameObject* cam = GameObject::FindWithTag("MainCamera");
    ASSERT_TRUE(cam);
    Input::SetAxisSource("Vertical", Input::kScriptSource, 1.0f);
    Run(5.0f);
    const glm::vec3 carPos = GameObject::Find("Sweeper_Mini")->transform()->position();
    EXPECT_GT(carPos.z, 20.0f);
    EXPECT_LT(glm::length(cam->transform()->position() - carPos), 20.0f);
    // The car drives toward +z, so a camera behind it has the smaller z.
    EXPECT_LT(cam->transform()->position().z, carPos.z);  // behind the car
}

}  // namespace

// Three measurements of handling, with a fresh load before each, so speed and cleaning mode do not
// carry over from one to the next.
TEST_F(DriveTestSceneTest, SixSweepersCoastSlowForTheBrushAndTurnTightestAtFullLock) {
    for (const char* name : kSweeperNames) {
        SCOPED_TRACE(name);
        // Lifting off at top speed: engine braking and rolling resistance halve the speed.
        ASSERT_TRUE(LoadWith(name));
        Vertical(1.0f);
        Run(13.0f);
        const float top = Kmh();
        Vertical(0.0f);
        float coastSeconds = -1.0f;
        for (int i = 1; i <= 1500 && coastSeconds < 0.0f; ++i) {
            Step(1, kStep);
            // Keeps the first step at which half the top speed is reached and thereby ends the
            // loop. If that takes longer than 30 s, the time stays -1 and fails the lower bound.
            if (Kmh() <= top * 0.5f) coastSeconds = static_cast<float>(i) * kStep;
        }

        // The brush switched on at top speed, throttle held: down to cleaning speed.
        ASSERT_TRUE(LoadWith(name));
        Vertical(1.0f);
        Run(13.0f);
        // The throttle stays down, so cleaning mode alone has to slow the car to 12 km/h.
        car->SetIsCleaning(true);
        float brushSeconds = -1.0f;
        for (int i = 1; i <= 1000 && brushSeconds < 0.0f; ++i) {
            Step(1, kStep);
            if (Kmh() <= 12.0f) brushSeconds = static_cast<float>(i) * kStep;
        }
        Vertical(0.0f);

        // Turning circle at 15 km/h, half and full lock: radius = speed / yaw rate.
        float radius[2] = {0.0f, 0.0f};
        for (int lock = 0; lock < 2; ++lock) {
            ASSERT_TRUE(LoadWith(name));
            Horizontal(lock == 0 ? 0.5f : 1.0f);
            double sumRadius = 0.0;
            int samples = 0;
            for (int i = 0; i < 600; ++i) {
                // Holds 15 km/h with a pedal proportional to the error: at 14 km/h it is 0.3, at
                // 16 it is -0.3, and from about 3.3 km/h off it is fully pressed. Both locks are
                // thus compared at the same speed.
                Vertical(std::clamp((15.0f - Kmh()) * 0.3f, -1.0f, 1.0f));
                Step(1, kStep);
                const float yawRate = std::fabs(body->angularVelocity().y);
                // Samples only after 7 s, when speed and turn have settled. The lower bound on the
                // yaw rate avoids dividing by almost 0 when the car runs straight.
                if (i >= 350 && yawRate > 1e-3f) {
                    // At 15 km/h, or 4.17 m/s, a yaw rate of 0.5 rad/s gives a radius of about 8.3
                    // m.
                    sumRadius += Kmh() / 3.6f / yawRate;
                    ++samples;
                }
            }
            radius[lock] = samples ? static_cast<float>(sumRadius / samples) : 0.0f;
            Horizontal(0.0f);
            Vertical(0.0f);
        }
        std::printf("FEEL %-16s top=%.1fkm/h coast-to-half=%.1fs brush-to-12=%.1fs circle half=%.1fm full=%.1fm\n",
                    name, top, coastSeconds, brushSeconds, radius[0], radius[1]);
        EXPECT_GE(coastSeconds, 6.0f);
        EXPECT_LE(coastSeconds, 10.0f);
        EXPECT_GT(brushSeconds, 0.0f);
        EXPECT_LE(brushSeconds, 4.0f);
        EXPECT_LT(radius[1], radius[0]);
    }
}

TEST_F(DriveTestSceneTest, ASweeperOnItsRoofBelowTheWorldOrOnRIsPutBackUpright) {
    ASSERT_TRUE(LoadWith("Sweeper_Mini"));
    auto* recovery = car->gameObject()->GetComponent<CarRecovery>();
    ASSERT_TRUE(recovery);
    Run(1.0f);
    struct Case { const char* what; glm::vec3 position; glm::vec3 euler; float waitSeconds; bool pressR; };
    // The waits leave time for the recovery to act by itself. The last car stands upright, so only
    // the key can bring it back within 0.1 s.
    const Case cases[] = {
        {"on its roof", {8.0f, 2.0f, 60.0f}, {0.0f, 30.0f, 180.0f}, 4.5f, false},
        {"on its side", {-8.0f, 2.0f, 90.0f}, {0.0f, 0.0f, 90.0f}, 4.5f, false},
        {"below the world", {120.0f, -5.0f, 30.0f}, {0.0f, 0.0f, 0.0f}, 6.0f, false},
        {"R pressed", {5.0f, 0.5f, 40.0f}, {0.0f, 10.0f, 0.0f}, 0.1f, true},
    };
    // Later cases compare with the count so far, and exactly one more is expected, so a recovery
    // that fires twice fails too.
    int32_t before = recovery->Recoveries;
    for (const Case& c : cases) {
        body->MovePosition(c.position);
        body->MoveRotation(Transform::Euler(c.euler));
        // Stops the motion left from the previous case, so the car starts from rest in its new
        // place.
        body->SetVelocity(glm::vec3(0.0f));
        if (c.pressR) {
            // The key is down for a single frame and released right after it, so the press is seen
            // once and does not recover the car again during the wait.
            Input::BeginFrame();
            Input::SetKey(KeyCode::R, true);
            engine().RunFrame(kStep);
            Input::SetKey(KeyCode::R, false);
        }
        Run(c.waitSeconds);
        EXPECT_EQ(recovery->Recoveries, before + 1) << c.what;
        before = recovery->Recoveries;
        // Gives the car time to drop and settle on its wheels before its position is checked. The
        // cases start at least 5 units from the origin, so being within 1.5 of it shows that the
        // car was moved.
        Run(2.0f);
        // Back on its wheels at the start line.
        EXPECT_GT(car->transform()->up().y, 0.95f) << c.what;
        EXPECT_LT(glm::length(car->transform()->position() - glm::vec3(0.0f, 0.0f, 0.0f)), 1.5f) << c.what;
    }
}
