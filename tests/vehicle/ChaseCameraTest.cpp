// The chase camera's views and distances, and the side-view follower.
#include <gtest/gtest.h>

#include "platform/engine/Layers.h"
#include "platform/physics/Collider.h"
#include "support/EngineFixture.h"
#include "vehicle/CameraAttacher.h"
#include "vehicle/CarControll.h"
#include "vehicle/CarSmoothFollow.h"

namespace {

// Drives a chase camera through frames and checks where it ends up relative to its car. The
// fixture places a car at the origin and a camera 10 units behind it and links the two, then tests
// change the speed, target, walls or cleaning mode, step time and read back the camera's transform
// and distances. Two distances matter: curFollowDistance shrinks and grows with walls, while
// usedDistance is the one in force, which cleaning mode overrides. The last test covers a separate
// side-view follower that needs just a target.
class ChaseCameraTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        carObject = Make("Car");
        car = carObject->AddComponent<CarControll>();
        // The defaults must be set before SetActualSweeperCar below, because attaching takes them
        // over at that moment.
        car->defaultCameraHeight = 4.0f;
        car->defaultCameraDistance = 10.0f;
        car->defaultCameraLookupdDistance = 5.0f;
        camObject = Make("Camera");
        camObject->transform()->SetPosition({0.0f, 4.0f, -10.0f});
        cam = camObject->AddComponent<CarSmoothFollow>();
        cam->target = carObject->transform();
        cam->SetActualSweeperCar(car);
        cam->wallLayers = Layers::NameToLayer("WallLayer");
    }
    /// Horizontal distance from the camera to the point it stands behind.
    float HorizontalDistance() const {
        // Measured from the car plus the look-ahead offset, not from the car itself. Dropping y
        // keeps the camera's height out of the result.
        glm::vec3 d = camObject->transform()->position() - (carObject->transform()->position() + cam->actualLookAheadPos);
        d.y = 0.0f;
        return glm::length(d);
    }

    GameObject* carObject = nullptr;
    CarControll* car = nullptr;
    GameObject* camObject = nullptr;
    CarSmoothFollow* cam = nullptr;
};

// No frame is stepped here, so the values must arrive within the SetActualSweeperCar call made in
// SetUp.
TEST_F(ChaseCameraTest, AttachingACarTakesItsCameraDefaults) {
    EXPECT_EQ(cam->height, 4.0f);
    EXPECT_EQ(cam->distance, 10.0f);
    EXPECT_EQ(cam->CamLookupForwardDistance, 5.0f);
    EXPECT_EQ(cam->ActualSweeperCar(), car);
}

TEST_F(ChaseCameraTest, CarAttachedAfterStartFollowsAtItsOwnDistance) {
    Step();  // the camera has started with the first car's distance of 10
    GameObject* other = Make("Short");
    auto* shortCar = other->AddComponent<CarControll>();
    shortCar->defaultCameraHeight = 4.0f;
    shortCar->defaultCameraDistance = 6.0f;
    cam->target = other->transform();
    cam->SetActualSweeperCar(shortCar);
    StepSeconds(4.0);
    EXPECT_NEAR(cam->usedDistance, 6.0f, 1e-3f);
}

TEST_F(ChaseCameraTest, ReversingViewHasHysteresis) {
    struct Case { float speed; bool backward; };
    // Order matters, since SmoothBackward carries over from case to case. Going below -50 switches
    // to the front view and going above 50 switches back; between them the last view stays, so 40
    // and 49.9 still give true. The final -50 shows that the limit itself does not switch.
    const Case sequence[] = {{0, false}, {-40, false}, {-60, true}, {40, true}, {49.9f, true}, {51, false}, {-50, false}};
    for (const Case& c : sequence) {
        car->speed = c.speed;
        cam->UpdateCamPositionBasedOnSpeed();
        EXPECT_EQ(cam->SmoothBackward, c.backward) << "speed " << c.speed;
    }
}

TEST_F(ChaseCameraTest, ReversingViewSwingsTheCameraToTheFront) {
    car->speed = -60.0f;
    StepSeconds(3.0);
    EXPECT_TRUE(cam->SmoothBackward);
    // The camera now stands in front of the car (+z), looking back at it.
    EXPECT_GT(camObject->transform()->position().z, 4.0f);
    EXPECT_LT(camObject->transform()->forward().z, 0.0f);
}

TEST_F(ChaseCameraTest, FollowsBehindAtHeightAndMovesInWhileCleaning) {
    StepSeconds(4.0);
    EXPECT_NEAR(HorizontalDistance(), 10.0f, 0.05f);
    EXPECT_NEAR(camObject->transform()->position().y, 4.0f + cam->actualLookAheadPos.y, 0.1f);
    EXPECT_LT(camObject->transform()->position().z, 0.0f);

    // Sent by name here and called directly further down, so both ways into SetCleaningMode are
    // covered.
    camObject->SendMessage(MessageId("SetCleaningMode"), true);
    EXPECT_TRUE(cam->CarIsClearing);
    Step();
    // A single frame is enough: the distance jumps to 0.1 rather than easing there.
    EXPECT_NEAR(cam->usedDistance, 0.1f, 1e-3f);
    EXPECT_NEAR(HorizontalDistance(), 0.1f, 0.05f);

    cam->SetCleaningMode(false);
    Step();
    EXPECT_NEAR(cam->usedDistance, cam->curFollowDistance, 1e-3f);
}

TEST_F(ChaseCameraTest, WallPullsTheCameraInAndItGrowsBackSlowly) {
    Step(30);
    ASSERT_NEAR(cam->curFollowDistance, 10.0f, 1e-4f);
    GameObject* wall = Make("Wall");
    wall->SetLayer(Layers::NameToLayer("WallLayer"));
    wall->transform()->SetPosition({0.0f, 2.0f, -0.5f});
    wall->AddComponent<BoxCollider>()->SetSize({40.0f, 20.0f, 0.2f});
    // A wall on another layer does not count.
    GameObject* other = Make("Fence");
    other->SetLayer(Layers::NameToLayer("Road"));
    other->transform()->SetPosition({0.0f, 2.0f, -0.8f});
    // The fence stays in place after the wall is destroyed, so the growth back to 10 also proves
    // that its layer is ignored.
    other->AddComponent<BoxCollider>()->SetSize({40.0f, 20.0f, 0.5f});

    Step(5);
    // Each blocked frame keeps nine tenths of the distance, so five frames give 10 * 0.59049 =
    // 5.9049.
    EXPECT_NEAR(cam->curFollowDistance, 10.0f * 0.9f * 0.9f * 0.9f * 0.9f * 0.9f, 1e-3f);

    DestroyImmediate(wall);
    float last = cam->curFollowDistance;
    int grows = 0;
    for (int frame = 0; frame < 240; ++frame) {
        Step();
        const float now = cam->curFollowDistance;
        if (now != last) {
            // The last step is cut short so the distance lands on 10: from 5.9049, eight steps
            // reach 9.9049 and the ninth adds 0.0951.
            EXPECT_NEAR(now - last, std::min(0.5f, 10.0f - last), 1e-4f);
            ++grows;
        }
        EXPECT_LE(now, 10.0f);
        last = now;
    }
    EXPECT_EQ(last, 10.0f);
    EXPECT_GE(grows, 8);  // 4.1 units in steps of 0.5 every 0.1 s
}

TEST_F(ChaseCameraTest, FirstFrameStartsAtTheSettledFollowPose) {
    // A yaw of 90 degrees turns +z toward +x, so behind the car is now -x.
    carObject->transform()->SetRotation(Transform::Euler({0.0f, 90.0f, 0.0f}));
    camObject->transform()->SetPosition({30.0f, 0.0f, 30.0f});  // placed anywhere in the scene
    Step();
    const glm::vec3 first = camObject->transform()->position();
    EXPECT_NEAR(HorizontalDistance(), 10.0f, 0.05f);
    EXPECT_NEAR(first.y, 4.0f, 0.05f);
    EXPECT_LT(first.x, -4.0f);  // behind a car that faces +x
    StepSeconds(2.0);
    // Nothing left to settle: the standing car's camera does not move after the first frame.
    EXPECT_LT(glm::length(camObject->transform()->position() - first), 0.05f);
}

TEST_F(ChaseCameraTest, FollowIsTheSameAtAnyFrameRate) {
    // A car driving a 30 m arc at 10 m/s for one second, seen at 30, 60 and 144 frames per second.
    glm::vec3 poses[3];
    const float rates[3] = {30.0f, 60.0f, 144.0f};
    for (int r = 0; r < 3; ++r) {
        carObject->transform()->SetPosition({0.0f, 0.0f, 0.0f});
        carObject->transform()->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        camObject->transform()->SetPosition({0.0f, 4.0f, -10.0f});
        // Attaching again and clearing the look-ahead gives each rate the same start, with nothing
        // left over from the previous run.
        cam->SetActualSweeperCar(car);
        cam->actualLookAheadPos = glm::vec3(0.0f);
        const float dt = 1.0f / rates[r];
        // One frame with the car standing still lets the camera take its pose before the drive
        // begins.
        Step(1, dt);
        float t = 0.0f;
        // The small margin stops rounding in the summed dt from adding an extra frame, which would
        // move the car further at one rate than at another.
        while (t < 1.0f - 1e-4f) {
            t += dt;
            const float angle = t * 10.0f / 30.0f;  // radians along the arc
            // At t = 1 the angle is 1/3 radian, which puts the car near x = 1.65, z = 9.82. Using
            // the same angle as yaw keeps it facing along the arc.
            carObject->transform()->SetPosition({30.0f * (1.0f - std::cos(angle)), 0.0f, 30.0f * std::sin(angle)});
            carObject->transform()->SetRotation(Transform::Euler({0.0f, glm::degrees(angle), 0.0f}));
            Step(1, dt);
        }
        poses[r] = camObject->transform()->position();
    }
    // The 60 fps pose is the reference; the other two may differ from it by 0.2 units, 2% of the
    // follow distance.
    for (int r : {0, 2})
        EXPECT_LT(glm::length(poses[r] - poses[1]), 0.02f * 10.0f) << rates[r] << " fps against 60";
}

TEST_F(ChaseCameraTest, WithoutATargetTheCameraStays) {
    cam->target = nullptr;
    Step(30);
    EXPECT_EQ(camObject->transform()->position(), glm::vec3(0.0f, 4.0f, -10.0f));
}

TEST_F(ChaseCameraTest, SideViewFollowerStandsBesideTheTarget) {
    GameObject* side = Make("SideCamera");
    auto* attacher = side->AddComponent<CameraAttacher>();
    attacher->target = carObject->transform();
    carObject->transform()->SetPosition({3.0f, 1.0f, 7.0f});
    StepSeconds(5.0);
    const glm::vec3 p = side->transform()->position();
    // The follower settles 10 units along +x and 8 above the target: 3 + 10 = 13 and 1 + 8 = 9,
    // with z unchanged.
    EXPECT_NEAR(p.x, 13.0f, 1e-4f);
    EXPECT_NEAR(p.z, 7.0f, 1e-4f);
    EXPECT_NEAR(p.y, 9.0f, 1e-2f);
    EXPECT_EQ(attacher->newTarget, glm::vec3(3.0f, 1.0f, 7.0f));
    EXPECT_LT(side->transform()->forward().x, -0.5f);  // looking at the car
}

}  // namespace
