// Smooth motion between physics steps: what an interpolated body shows during a frame, that the
// simulation is the same with and without it, and that game code can still move the body.
#include <cmath>
#include <string>
#include <vector>

#include "physics/PhysicsTestScene.h"
#include "platform/physics/PhysicsWorld.h"
#include "support/EngineFixture.h"

/// Records the pose its object had at the start of every fixed step (so entry n is the pose
/// after n steps) and the pose shown in every LateUpdate, with the body's own reading.
class PoseProbe : public Component {
    COMPONENT_CLASS(PoseProbe);
    struct Shown {
        double time = 0.0, fixedTime = 0.0;
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 bodyPosition{0.0f};
        glm::quat bodyRotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    std::vector<glm::vec3> stepPositions;
    std::vector<glm::quat> stepRotations;
    std::vector<Shown> shown;
    void FixedUpdate() override {
        stepPositions.push_back(transform()->position());
        stepRotations.push_back(transform()->rotation());
    }
    void LateUpdate() override {
        const Rigidbody* rb = gameObject()->GetComponent<Rigidbody>();
        shown.push_back({Time::time(), Engine::Get().fixedTime, transform()->position(), transform()->rotation(), rb->position(), rb->rotation()});
    }
};
REGISTER_COMPONENT(PoseProbe);
void PoseProbe::Bind(ClassBinder<PoseProbe>& b) { b.Inherit<Component>(); }

/// Moves its object to `to` in the Update of frame `atFrame` (after the frame's steps).
class TeleportInUpdate : public Component {
    COMPONENT_CLASS(TeleportInUpdate);
    int64_t atFrame = -1;
    glm::vec3 to{0.0f};
    void Update() override {
        if (Time::frameCount() == atFrame) transform()->SetPosition(to);
    }
};
REGISTER_COMPONENT(TeleportInUpdate);
void TeleportInUpdate::Bind(ClassBinder<TeleportInUpdate>& b) { b.Inherit<Component>(); }

/// Drives the test car the way a controller does: throttle from the speed along the Transform's
/// forward and steering from its heading, read in FixedUpdate.
class HeadingDriver : public Component {
    COMPONENT_CLASS(HeadingDriver);
    TestCar car;
    void FixedUpdate() override {
        const glm::vec3 forward = transform()->forward();
        const float speed = glm::dot(car.body->velocity(), forward);
        const float heading = std::atan2(forward.x, forward.z);
        for (int i = 0; i < 4; ++i) {
            car.wheels[i]->motorTorque = i >= 2 ? std::clamp((12.0f - speed) * 300.0f, -900.0f, 900.0f) : 0.0f;
            if (i < 2) car.wheels[i]->steerAngle = std::clamp(20.0f * std::sin(Time::time() * 0.7) - glm::degrees(heading) * 0.2f, -25.0, 25.0);
        }
    }
};
REGISTER_COMPONENT(HeadingDriver);
void HeadingDriver::Bind(ClassBinder<HeadingDriver>& b) { b.Inherit<Component>(); }

namespace {

constexpr float kStep = 0.02f;

class InterpolationTest : public EngineFixture {
protected:
    /// A free-flying box with interpolation, moving and spinning at constant rates.
    Rigidbody* Drifter(RigidbodyInterpolation mode = RigidbodyInterpolation::Interpolate) {
        GameObject* go = Make("Drifter");
        go->transform()->SetPosition(glm::vec3(0, 5, 0));
        auto* rb = go->AddComponent<Rigidbody>();
        go->AddComponent<BoxCollider>()->SetSize(glm::vec3(1, 1, 2));
        rb->SetUseGravity(false);
        rb->SetAngularDrag(0.0f);
        rb->SetInterpolation(mode);
        rb->SetVelocity(glm::vec3(6, 0, 3));
        rb->SetAngularVelocity(glm::vec3(0, 2, 0));
        go->AddComponent<PoseProbe>();
        return rb;
    }
};

TEST_F(InterpolationTest, FramesBetweenStepsShowTheBlendOfTheLastTwoSteps) {
    Rigidbody* rb = Drifter();
    auto* probe = rb->gameObject()->GetComponent<PoseProbe>();
    // Uneven frames: some with no step, some with two.
    const float frames[] = {1.0f / 60, 1.0f / 144, 1.0f / 30, 1.0f / 75, 1.0f / 60, 0.013f};
    for (int i = 0; i < 120; ++i) Step(1, frames[i % 6]);

    int between = 0;
    for (const PoseProbe::Shown& s : probe->shown) {
        const int steps = static_cast<int>(std::lround(s.fixedTime / kStep));
        if (steps < 1 || static_cast<size_t>(steps) >= probe->stepPositions.size()) continue;
        const float alpha = std::clamp(static_cast<float>((s.time - s.fixedTime) / kStep), 0.0f, 1.0f);
        const glm::vec3 a = probe->stepPositions[steps - 1], b = probe->stepPositions[steps];
        const glm::quat qa = probe->stepRotations[steps - 1], qb = probe->stepRotations[steps];
        SCOPED_TRACE("time " + std::to_string(s.time));
        EXPECT_NEAR(glm::length(s.position - glm::mix(a, b, alpha)), 0.0f, 1e-4f);
        EXPECT_NEAR(std::abs(glm::dot(s.rotation, glm::slerp(qa, qb, alpha))), 1.0f, 1e-5f);
        // Strictly inside the segment whenever the frame lies inside the step.
        if (alpha > 0.2f && alpha < 0.8f) {
            ++between;
            EXPECT_GT(glm::length(s.position - a), 1e-3f);
            EXPECT_GT(glm::length(s.position - b), 1e-3f);
            EXPECT_LT(std::abs(glm::dot(s.rotation, qa)), 1.0f - 1e-7f);
        }
        // The body itself reports the simulated pose of the last step.
        EXPECT_EQ(s.bodyPosition, b);
        EXPECT_NEAR(std::abs(glm::dot(s.bodyRotation, qb)), 1.0f, 1e-6f);
    }
    EXPECT_GT(between, 20);
    // Between frames the Transform holds the simulated pose again.
    EXPECT_EQ(rb->transform()->position(), rb->position());
}

TEST_F(InterpolationTest, WithoutInterpolationFramesShowTheLastStep) {
    Rigidbody* rb = Drifter(RigidbodyInterpolation::None);
    auto* probe = rb->gameObject()->GetComponent<PoseProbe>();
    for (int i = 0; i < 30; ++i) Step(1, 1.0f / 60);
    for (const PoseProbe::Shown& s : probe->shown) EXPECT_EQ(s.position, s.bodyPosition);
}

struct Sample {
    glm::vec3 position, velocity, angularVelocity;
    glm::quat rotation;
    bool operator==(const Sample&) const = default;
};

TEST_F(InterpolationTest, TrajectoryIsTheSameWithAndWithoutInterpolation) {
    // A car on wheels, steered from its Transform in FixedUpdate, and a box it may hit: every
    // figure of the simulation must match bit for bit.
    auto run = [this](RigidbodyInterpolation mode) {
        engine().Reset();
        MakeGround();
        TestCarDesc d;
        d.height = 0.3f;
        TestCar car = MakeTestCar(d);
        car.body->SetInterpolation(mode);
        car.root->AddComponent<HeadingDriver>()->car = car;
        GameObject* crate = Make("Crate");
        crate->transform()->SetPosition(glm::vec3(1, 0.5f, 15));
        crate->AddComponent<Rigidbody>()->SetInterpolation(mode);
        crate->AddComponent<BoxCollider>();
        const float frames[] = {1.0f / 60, 1.0f / 144, 1.0f / 30, 1.0f / 75, 0.02f};
        std::vector<Sample> trail;
        for (int i = 0; i < 600; ++i) {
            Step(1, frames[i % 5]);
            for (Rigidbody* rb : {car.body, crate->GetComponent<Rigidbody>()})
                trail.push_back({rb->transform()->position(), rb->velocity(), rb->angularVelocity(), rb->transform()->rotation()});
        }
        return trail;
    };
    const std::vector<Sample> plain = run(RigidbodyInterpolation::None);
    const std::vector<Sample> smooth = run(RigidbodyInterpolation::Interpolate);
    ASSERT_EQ(plain.size(), smooth.size());
    EXPECT_GT(glm::length(plain.back().position - plain.front().position), 10.0f);  // it did drive
    for (size_t i = 0; i < plain.size(); ++i) ASSERT_TRUE(plain[i] == smooth[i]) << "sample " << i;
}

TEST_F(InterpolationTest, DriveTestSweeperDrivesTheSameWithAndWithoutInterpolation) {
    auto run = [this](bool interpolate) {
        engine().Reset();
        std::string error;
        EXPECT_TRUE(engine().LoadSceneFileNow(std::string(VARDELLO_SOURCE_CONTENT) + "/scenes/DriveTest.xml", error)) << error;
        GameObject* sweeper = GameObject::Find("Sweeper_Mini");
        Rigidbody* rb = sweeper ? sweeper->GetComponent<Rigidbody>() : nullptr;
        std::vector<Sample> trail;
        if (!rb) { ADD_FAILURE() << "no Sweeper_Mini body"; return trail; }
        EXPECT_EQ(rb->interpolation(), RigidbodyInterpolation::Interpolate);  // as the prefab sets it
        if (!interpolate) rb->SetInterpolation(RigidbodyInterpolation::None);
        Input::SetAxisSource("Vertical", Input::kScriptSource, 1.0f);
        for (int i = 0; i < 480; ++i) {
            Input::SetAxisSource("Horizontal", Input::kScriptSource, i > 240 ? 0.6f : 0.0f);
            Step(1, i % 3 ? 1.0f / 60 : 1.0f / 50);
            trail.push_back({rb->transform()->position(), rb->velocity(), rb->angularVelocity(), rb->transform()->rotation()});
        }
        Input::SetAxisSource("Vertical", Input::kScriptSource, 0.0f);
        Input::SetAxisSource("Horizontal", Input::kScriptSource, 0.0f);
        return trail;
    };
    const std::vector<Sample> plain = run(false);
    const std::vector<Sample> smooth = run(true);
    ASSERT_EQ(plain.size(), smooth.size());
    ASSERT_FALSE(plain.empty());
    EXPECT_GT(glm::length(plain.back().position - plain.front().position), 20.0f);
    for (size_t i = 0; i < plain.size(); ++i) ASSERT_TRUE(plain[i] == smooth[i]) << "frame " << i;
}

TEST_F(InterpolationTest, ChaseCameraMovesEvenlyBehindTheDriveTestSweeper) {
    // At 60 frames a second one frame in six runs no physics step: the camera, following the
    // sweeper in LateUpdate, stands still for that frame unless the sweeper is interpolated.
    struct Case { RigidbodyInterpolation mode; bool even; };
    for (const Case c : {Case{RigidbodyInterpolation::Interpolate, true}, Case{RigidbodyInterpolation::None, false}}) {
        SCOPED_TRACE(c.even ? "interpolated" : "not interpolated");
        engine().Reset();
        std::string error;
        ASSERT_TRUE(engine().LoadSceneFileNow(std::string(VARDELLO_SOURCE_CONTENT) + "/scenes/DriveTest.xml", error)) << error;
        GameObject* camera = GameObject::Find("Main Camera");
        GameObject* sweeper = GameObject::Find("Sweeper_Mini");
        ASSERT_TRUE(camera && sweeper);
        sweeper->GetComponent<Rigidbody>()->SetInterpolation(c.mode);
        Input::SetAxisSource("Vertical", Input::kScriptSource, 1.0f);
        StepSeconds(12.0);  // near top speed, where the camera trails at a steady distance
        float lo = 1e9f, hi = 0.0f;
        for (int i = 0; i < 12; ++i) {
            const float z = camera->transform()->position().z;
            Step(1, 1.0f / 60);
            const float moved = camera->transform()->position().z - z;
            lo = std::min(lo, moved);
            hi = std::max(hi, moved);
        }
        Input::SetAxisSource("Vertical", Input::kScriptSource, 0.0f);
        ASSERT_GT(hi, 0.1f);  // moving
        if (c.even) EXPECT_LT(hi - lo, 0.02f * hi) << lo << " .. " << hi;
        else EXPECT_LT(lo, 0.1f * hi) << lo << " .. " << hi;
    }
}

TEST_F(InterpolationTest, GameCodeMovesStillTeleportWithoutBlendingAcrossTheJump) {
    // 0.01 s frames: a step every other frame, so a move in Update is followed by a frame with
    // no step, whose blend must not put the body back.
    struct Case { const char* name; bool inUpdate; };
    for (const Case c : {Case{"between frames", false}, Case{"in Update", true}}) {
        SCOPED_TRACE(c.name);
        engine().Reset();
        Rigidbody* rb = Drifter();
        auto* probe = rb->gameObject()->GetComponent<PoseProbe>();
        const glm::vec3 far(200, 5, -100);
        Step(41, 0.01f);  // odd count: the next frame runs a step
        const size_t from = probe->shown.size();
        if (c.inUpdate) {
            auto* t = rb->gameObject()->AddComponent<TeleportInUpdate>();
            t->to = far;
            t->atFrame = Time::frameCount();  // the next frame: a step, then the move
        } else {
            rb->transform()->SetPosition(far);
        }
        Step(21, 0.01f);
        // Every frame from the move on shows the body near where it was put, moving on from there.
        ASSERT_EQ(probe->shown.size(), from + 21);
        for (size_t i = from; i < probe->shown.size(); ++i) {
            EXPECT_LT(glm::length(probe->shown[i].position - far), 2.0f) << "frame " << i;
            EXPECT_LT(glm::length(probe->shown[i].bodyPosition - far), 2.0f) << "frame " << i;
        }
        // The simulation took the jump and kept the velocity: 11 steps at (6, 0, 3) m/s after
        // a move between frames, 10 after a move in Update.
        const float seconds = glm::length(rb->position() - far) / glm::length(glm::vec3(6, 0, 3));
        EXPECT_NEAR(seconds, c.inUpdate ? 0.2f : 0.22f, 1e-3f);
        EXPECT_NEAR(glm::length(rb->velocity() - glm::vec3(6, 0, 3)), 0.0f, 1e-4f);
    }
}

TEST_F(InterpolationTest, SwitchingABodyOffMidFrameLeavesItAtItsSimulatedPose) {
    Rigidbody* rb = Drifter();
    Step(10, 1.0f / 60);
    // As the frame does after its steps; then a handler in Update switches the body off.
    PhysicsWorld::Get().ShowInterpolatedPoses(0.5f);
    const glm::vec3 simulated = rb->position();
    ASSERT_GT(glm::length(rb->transform()->position() - simulated), 0.01f);
    rb->SetEnabled(false);
    EXPECT_EQ(rb->transform()->position(), simulated);
}

}  // namespace
