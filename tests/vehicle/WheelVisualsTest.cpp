// Wheel models following their physics wheels, the constant spinner and the simple controller.
#include <gtest/gtest.h>

#include "platform/physics/WheelCollider.h"
#include "support/EngineFixture.h"
#include "vehicle/SimpleCarController.h"
#include "vehicle/WheelAlignmentCS.h"
#include "vehicle/WheelRotate.h"

namespace {

using WheelVisualsTest = EngineFixture;

// Builds small cars from prefab text, advances the engine and compares what the vehicle scripts
// did with the state of the physics wheels. The first two tests link a model to its wheel through
// the path ../Wheel and read back the model's position, yaw and roll. The spinner test needs no
// car, and the last test sets the input axes and calls the controller's FixedUpdate itself instead
// of stepping.
TEST_F(WheelVisualsTest, WheelInTheAirHangsAtFullExtensionAndSteersWithItsWheel) {
    GameObject* root = Build(R"(<Prefab><GameObject name="Car">
        <Transform position="0 50 0" rotation="0 30 0"/>
        <GameObject name="Wheel"><Transform position="1 0 2"/><WheelCollider radius="0.4" suspensionDistance="0.3"/></GameObject>
        <GameObject name="Model"><WheelAlignmentCS CorrespondingCollider="../Wheel"/></GameObject>
      </GameObject></Prefab>)");
    WheelCollider* wheel = root->transform()->Find("Wheel")->gameObject()->GetComponent<WheelCollider>();
    Transform* model = root->transform()->Find("Model");
    // Set before the step, because the model is checked after this single step.
    wheel->steerAngle = 15.0f;
    Step();
    const glm::vec3 centre = wheel->transform()->position();
    // The car is only yawed, so its down axis is the world's. The model has to sit the full
    // suspensionDistance of 0.3 below the wheel's transform.
    EXPECT_NEAR(glm::length(model->position() - (centre - glm::vec3(0, 0.3f, 0))), 0.0f, 1e-4f);
    // Model yaw: the car's 30 degrees plus the steer angle.
    EXPECT_NEAR(model->eulerAngles().y, 45.0f, 1e-2f);
}

TEST_F(WheelVisualsTest, RollAngleAdvancesWithRpm) {
    GameObject* root = Build(R"(<Prefab><GameObject name="Car">
        <GameObject name="Wheel"><WheelCollider/></GameObject>
        <GameObject name="Model"><WheelAlignmentCS CorrespondingCollider="../Wheel"/></GameObject>
      </GameObject></Prefab>)");
    auto* align = root->transform()->Find("Model")->gameObject()->GetComponent<WheelAlignmentCS>();
    WheelCollider* wheel = align->CorrespondingCollider.Get();
    for (int i = 0; i < 10; ++i) {
        const float before = align->RotationValue;
        // Read before the step, because the advance is expected to use the speed from before it.
        // One turn a minute is 360 / 60 = 6 degrees a second, so 100 rpm over 0.05 s would add 30
        // degrees.
        const float rpm = wheel->rpm();
        Step(1, 0.05f);
        EXPECT_NEAR(align->RotationValue - before, rpm * 6.0f * 0.05f, 1e-3f);
    }
}

TEST_F(WheelVisualsTest, WheelRotateSpinsAtItsRateWhileEnabled) {
    GameObject* go = Make("Spinner");
    auto* spin = go->AddComponent<WheelRotate>();
    spin->wheelRotateSpeed = 90.0f;
    Step(1, 0.25f);
    // 90 degrees a second for 0.25 s gives 22.5. The second step must leave that angle alone,
    // neither advancing nor resetting it.
    EXPECT_NEAR(go->transform()->localEulerAngles().x, 22.5f, 1e-2f);
    spin->bEnable = false;
    Step(1, 0.25f);
    EXPECT_NEAR(go->transform()->localEulerAngles().x, 22.5f, 1e-2f);
}

TEST_F(WheelVisualsTest, SimpleControllerDrivesAndSteersByAxleFlags) {
    GameObject* root = Build(R"(<Prefab><GameObject name="Car">
        <SimpleCarController maxMotorTorque="400" maxSteeringAngle="25">
          <axleInfos>
            <Item leftWheel="FL" rightWheel="FR" motor="false" steering="true"/>
            <Item leftWheel="RL" rightWheel="RR" motor="true" steering="false"/>
          </axleInfos>
        </SimpleCarController>
        <GameObject name="FL"><WheelCollider/></GameObject><GameObject name="FR"><WheelCollider/></GameObject>
        <GameObject name="RL"><WheelCollider/></GameObject><GameObject name="RR"><WheelCollider/></GameObject>
      </GameObject></Prefab>)");
    auto wheel = [&](const char* n) { return root->transform()->Find(n)->gameObject()->GetComponent<WheelCollider>(); };
    Input::SetAxisSource("Vertical", Input::kScriptSource, 0.5f);
    Input::SetAxisSource("Horizontal", Input::kScriptSource, -1.0f);
    // Vertical 0.5 of 400 gives 200 on the motor axle, and Horizontal -1 times 25 gives -25 on the
    // steering axle. The flags that are off must leave 0 behind.
    root->GetComponent<SimpleCarController>()->FixedUpdate();
    EXPECT_EQ(wheel("FL")->steerAngle, -25.0f);
    EXPECT_EQ(wheel("FR")->steerAngle, -25.0f);
    EXPECT_EQ(wheel("FL")->motorTorque, 0.0f);
    EXPECT_EQ(wheel("RL")->motorTorque, 200.0f);
    EXPECT_EQ(wheel("RR")->motorTorque, 200.0f);
    EXPECT_EQ(wheel("RL")->steerAngle, 0.0f);
}

}  // namespace
