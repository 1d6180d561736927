// The drive model's input, pedal, steering, cleaning and pause rules, step by step. The car is
// built without ground and its drive step is called directly, so every rule is seen in isolation.
#include <gtest/gtest.h>

#include "data/GameData.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Layers.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "support/EngineFixture.h"
#include "ui/ButtonEventListener.h"
#include "vehicle/CarControll.h"
#include "vehicle/CarSmoothFollow.h"
#include "world/SweeperBrushBehaviour.h"

namespace {

// The wheels, brush and sounds are reached through the object names given in the CarControll
// attributes, so a renamed child must be renamed there too. Gravity is off and there is no ground,
// so the wheels stay at rest and the drive rules see an engine speed of 0 unless a test writes
// another.
const char* kCar = R"(
<Prefab>
  <GameObject name="Car" layer="PlayerCar" tag="CarControlObject">
    <Rigidbody mass="1000" useGravity="false"/>
    <CarControll SweeperName="Sweeper_Mini" FrontLeftWheel="FL" FrontRightWheel="FR" BackLeftWheel="RL"
                 BackRightWheel="RR" SweeperBrushObject="Brush" hitSound="Hit" engineSound="Engine"/>
    <GameObject name="FL"><Transform position="-1 0.5 1.5"/><WheelCollider/></GameObject>
    <GameObject name="FR"><Transform position="1 0.5 1.5"/><WheelCollider/></GameObject>
    <GameObject name="RL"><Transform position="-1 0.5 -1.5"/><WheelCollider/></GameObject>
    <GameObject name="RR"><Transform position="1 0.5 -1.5"/><WheelCollider/></GameObject>
    <GameObject name="Brush"><SweeperBrushBehaviour SweeperBrushObject="Spinner"/><GameObject name="Spinner"/></GameObject>
    <GameObject name="Hit"><AudioSource clip="hit"/></GameObject>
    <GameObject name="Engine"><AudioSource clip="engine_loop" loop="true"/></GameObject>
  </GameObject>
</Prefab>)";

// The brake torques all differ (11 front idle, 22 rear idle, 33 cleaning, 1000 pedal), so a value
// read from a wheel tells which rule wrote it. Two gear ratios make 0 and 1 the valid gears, and
// only the rear axle is driven until a test changes the flags.
CarControlData TestRecord() {
    CarControlData d;
    d.GearRatio = {4.0f, 2.0f};
    d.EngineTorque = 1000.0f;
    d.MaxEngineRPM = 3000.0f;
    d.MinEngineRPM = 1000.0f;
    d.BackMaxEngineRPM = -1000.0f;
    d.MaxCleaningEngineRPM = 800.0f;
    d.BackMaxCleaningEngineRPM = -400.0f;
    d.brakeTorque = 1000.0f;
    d.MaxSteeringAngle = 30.0f;
    d.IsFrontWheelDrive = false;
    d.IsBackWheelDrive = true;
    d.IdleFrontWheelEngineBreakTorque = 11.0f;
    d.IdleRearWheelEngineBreakTorque = 22.0f;
    d.CleaningWheelEngineBreakTorque = 33.0f;
    d.EngineMaxPitchValue = 2.0f;
    d.EngineMinPitchValue = 0.5f;
    // The four wheels get the same values, so a front-to-rear difference in a result comes from
    // the drive rules and not from the wheel data.
    for (WheelColliderData* w : {&d.FrontLeftWheel, &d.FrontRightWheel, &d.RearLeftWheel, &d.RearRightWheel}) {
        w->Mass = 20.0f;
        w->Radius = 0.5f;
        w->SupressionDistance = 0.3f;
        w->Spring = 30000.0f;
        w->Damper = 4000.0f;
        w->TargetPosition = 0.5f;
    }
    return d;
}

// Builds a fresh car for each test and keeps raw pointers to it and its wheels, which are valid
// only while the built objects live. A test writes an input or a field, calls Drive, then reads
// the car and the wheel colliders back. Drive runs no physics step, so the state set up before it
// is what the rules see.
class DriveModelTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        root = Build(kCar);
        ASSERT_TRUE(root);
        car = root->GetComponent<CarControll>();
        // A fatal failure here makes gtest skip the test body, so no test runs with an untuned car
        // or with wheel pointers that are still null.
        ASSERT_TRUE(car->ApplyTuningRecord(TestRecord(), "test record"));
        fl = car->FrontLeftWheel.Get();
        fr = car->FrontRightWheel.Get();
        rl = car->BackLeftWheel.Get();
        rr = car->BackRightWheel.Get();
    }
    // The axis keeps its value until it is written again, so one call holds the pedal over many
    // steps and a test must write 0 to let go.
    void SetVertical(float v) { Input::SetAxisSource("Vertical", Input::kScriptSource, v); }
    void SetHorizontal(float h) { Input::SetAxisSource("Horizontal", Input::kScriptSource, h); }
    // Calls the drive step directly, once per count, so ramps can be checked by number of steps:
    // at 0.1 a step, three calls take a pressed pedal from 0 to 0.3.
    void Drive(int steps = 1) {
        for (int i = 0; i < steps; ++i) car->FixedUpdate();
    }
    // Presets the same torque on the four wheels, so that a later 0 shows a rule released the
    // brake and not that it was never applied.
    void SetBrakes(float t) { fl->brakeTorque = fr->brakeTorque = rl->brakeTorque = rr->brakeTorque = t; }

    GameObject* root = nullptr;
    CarControll* car = nullptr;
    WheelCollider *fl = nullptr, *fr = nullptr, *rl = nullptr, *rr = nullptr;
};

// The ramp is additive, 0.1 per step, hence the small tolerance for summed rounding inside the
// loops. The car is at rest in gear 0, so the ratio in use is the first one, 4.
TEST_F(DriveModelTest, ThrottleRampsUpInTenStepsAndBackWithIdleEngineBrake) {
    SetVertical(1.0f);
    for (int i = 1; i <= 10; ++i) {
        Drive();
        EXPECT_NEAR(car->speedButtons, 0.1f * i, 1e-5f) << "step " << i;
    }
    // An eleventh step with the pedal still held shows that the throttle is clamped at 1 and does
    // not go on to 1.1.
    Drive();
    EXPECT_FLOAT_EQ(car->speedButtons, 1.0f);
    // Motor torque on the rear wheels only: throttle x torque / gear ratio.
    EXPECT_FLOAT_EQ(rl->motorTorque, 1000.0f / 4.0f);
    EXPECT_FLOAT_EQ(rr->motorTorque, 1000.0f / 4.0f);
    EXPECT_EQ(fl->motorTorque, 0.0f);

    // Letting go takes the throttle down by the same 0.1 per step, so five steps end at 0.5. The
    // idle brake already acts then, before the throttle has reached 0.
    SetVertical(0.0f);
    for (int i = 1; i <= 5; ++i) {
        Drive();
        EXPECT_NEAR(car->speedButtons, 1.0f - 0.1f * i, 1e-5f) << "release step " << i;
    }
    // Idle engine braking on the driven (rear) axle only.
    EXPECT_FLOAT_EQ(rl->brakeTorque, 22.0f);
    EXPECT_FLOAT_EQ(rr->brakeTorque, 22.0f);
    EXPECT_EQ(fl->brakeTorque, 0.0f);
}

TEST_F(DriveModelTest, IdleEngineBrakeActsOnTheDrivenAxles) {
    // The last two members are the torques expected on the front and rear wheels. They have the
    // same names as the fixture's wheel pointers but are read only through c.
    struct Case { bool front, rear; float fl, rl; };
    const Case cases[] = {{false, true, 0, 22}, {true, false, 11, 0}, {true, true, 11, 22}, {false, false, 0, 0}};
    for (const Case& c : cases) {
        car->carControlData.IsFrontWheelDrive = c.front;
        car->carControlData.IsBackWheelDrive = c.rear;
        // Clears what the previous row left. Row one ends with 22 on the rear wheels, while row
        // two expects 0 there.
        SetBrakes(0.0f);
        Drive();
        EXPECT_FLOAT_EQ(fl->brakeTorque, c.fl) << c.front << c.rear;
        EXPECT_FLOAT_EQ(fr->brakeTorque, c.fl) << c.front << c.rear;
        EXPECT_FLOAT_EQ(rl->brakeTorque, c.rl) << c.front << c.rear;
        EXPECT_FLOAT_EQ(rr->brakeTorque, c.rl) << c.front << c.rear;
    }
}

TEST_F(DriveModelTest, PedalBrakesTheDrivenAxlesOnlyAgainstTheRollingDirection) {
    // EngineRPM of the previous step decides; both drive flags set so both axles are driven.
    car->carControlData.IsFrontWheelDrive = true;
    struct Case { const char* what; float vertical; float previousRpm; float expectedBrake; float throttle; };
    // Pressing against the roll brakes with the full 1000, while pressing with it or from
    // standstill releases the brakes. Speeds of about 1e-8 must count as standing: if only the
    // sign were tested, gas at -2e-8 would brake and hold the car in place.
    const Case cases[] = {
        {"brake rolling forwards", -1.0f, 500.0f, 1000.0f, -0.1f},
        {"brake standing: reverse", -1.0f, 0.0f, 0.0f, -0.1f},
        {"brake rolling backwards: reverse", -1.0f, -500.0f, 0.0f, -0.1f},
        {"gas rolling backwards", 1.0f, -500.0f, 1000.0f, 0.1f},
        {"gas standing", 1.0f, 0.0f, 0.0f, 0.1f},
        {"gas standing on a braked wheel's rounding noise", 1.0f, -2e-8f, 0.0f, 0.1f},
        {"brake standing on rounding noise", -1.0f, 3e-8f, 0.0f, -0.1f},
        {"gas rolling forwards", 1.0f, 500.0f, 0.0f, 0.1f},
    };
    for (const Case& c : cases) {
        // Starting from 0 makes one step worth exactly 0.1 in either direction, so the throttle
        // column also proves that the pedal still ramps while it brakes.
        car->speedButtons = 0.0f;
        // 77 is not a torque from the record, so an expected 0 means that the step wrote a
        // release.
        SetBrakes(77.0f);
        car->carControlData.EngineRPM = c.previousRpm;
        SetVertical(c.vertical);
        Drive();
        EXPECT_NEAR(car->speedButtons, c.throttle, 1e-6f) << c.what;
        for (WheelCollider* w : {fl, fr, rl, rr}) EXPECT_FLOAT_EQ(w->brakeTorque, c.expectedBrake) << c.what;
    }
}

// With both pedals held, the steps of +0.1 and -0.1 cancel and the throttle stays at 0.5. Both
// pedal rules write the same brake torques, so the one applied last wins, and that is the brake
// pedal: 1000 when rolling forwards, 0 when rolling backwards. Swapping the two would turn both
// results around.
TEST_F(DriveModelTest, BothOnScreenPedalsCancelAndTheBrakeRuleDecides) {
    car->OnPress(GAME_EVENT::BTN_ACCELERATOR);
    car->OnPress(GAME_EVENT::BTN_BRAKE);
    car->speedButtons = 0.5f;
    car->carControlData.EngineRPM = 500.0f;  // rolling forwards: gas releases, brake brakes
    Drive();
    EXPECT_NEAR(car->speedButtons, 0.5f, 1e-6f);
    EXPECT_FLOAT_EQ(rl->brakeTorque, 1000.0f);
    EXPECT_EQ(fl->brakeTorque, 0.0f);  // front axle is not driven

    car->carControlData.EngineRPM = -500.0f;  // rolling backwards: gas brakes, brake releases all
    Drive();
    EXPECT_EQ(rl->brakeTorque, 0.0f);

    car->OnRelease(GAME_EVENT::BTN_ACCELERATOR);
    car->OnRelease(GAME_EVENT::BTN_BRAKE);
    EXPECT_FALSE(car->bUiGasPressed);
    EXPECT_FALSE(car->bUiBrakePressed);
}

// Left and right are separate flags, so both can be held at once and releasing one leaves the
// other set. An unrelated button may arrive at the same handler and must not set the gas flag.
TEST_F(DriveModelTest, PressAndReleaseMapTheFourDrivingButtons) {
    car->OnPress(GAME_EVENT::BTN_TURN_LEFT);
    car->OnPress(GAME_EVENT::BTN_TURN_RIGHT);
    car->OnPress(GAME_EVENT::BTN_CLEAN);  // not a driving button
    EXPECT_TRUE(car->bUiSteerLeft);
    EXPECT_TRUE(car->bUiSteerRight);
    EXPECT_FALSE(car->bUiGasPressed);
    car->OnRelease(GAME_EVENT::BTN_TURN_LEFT);
    EXPECT_FALSE(car->bUiSteerLeft);
    EXPECT_TRUE(car->bUiSteerRight);
}

TEST_F(DriveModelTest, SteeringButtonsAndReturn) {
    car->OnPress(GAME_EVENT::BTN_TURN_RIGHT);
    // Three steps of 0.1 give 0.3 of full lock, and both front wheels get that share of the 30
    // degree limit, 9 degrees.
    Drive(3);
    EXPECT_NEAR(car->steerButtons, 0.3f, 1e-5f);
    EXPECT_NEAR(fl->steerAngle, 0.3f * 30.0f, 1e-3f);
    EXPECT_NEAR(fr->steerAngle, 0.3f * 30.0f, 1e-3f);
    // Twenty more steps would add 2.0, so the result also checks the clamp at 1.
    Drive(20);
    EXPECT_FLOAT_EQ(car->steerButtons, 1.0f);
    car->OnRelease(GAME_EVENT::BTN_TURN_RIGHT);

    struct Case { float from, after; };
    // With no input the steering moves 0.1 toward centre: 0.35 becomes 0.25. A small remainder
    // snaps to 0, since 0.15 would otherwise stop at 0.05, and -0.05 must end at 0 and not swing
    // over to 0.05.
    const Case cases[] = {{0.15f, 0.0f}, {0.35f, 0.25f}, {-0.35f, -0.25f}, {0.1f, 0.0f}, {-0.05f, 0.0f}};
    for (const Case& c : cases) {
        car->steerButtons = c.from;
        Drive();
        EXPECT_NEAR(car->steerButtons, c.after, 1e-5f) << "from " << c.from;
    }
}

TEST_F(DriveModelTest, HorizontalAxisSteersAndReturnsWhenNoButtonIsHeld) {
    // A held axis steers by its deflection, from just outside the stick's dead zone to full lock.
    for (float h : {0.1f, -0.3f, 0.6f, 1.0f, -1.0f}) {
        SetHorizontal(h);
        // Two steps are enough to go from 1 to -1 between the last two rows. A ramp of 0.1 per
        // step would only cover 0.2, so the axis value is taken over directly, unlike a held
        // button.
        Drive();
        Drive();
        EXPECT_NEAR(car->steerButtons, h, 1e-6f) << "axis " << h;
    }
    // The axis is still at -1 from the last row of the loop, so button and axis ask for opposite
    // directions.
    car->OnPress(GAME_EVENT::BTN_TURN_RIGHT);
    Drive();
    EXPECT_NEAR(car->steerButtons, -1.0f, 1e-5f);  // axis wins over the held button
    // The button has to be let go before the axis is. Held, it would steer right by 0.1 and reach
    // the same -0.9, and the check below could not tell that from the return to centre.
    car->OnRelease(GAME_EVENT::BTN_TURN_RIGHT);
    // Let go, the wheel returns to centre by one step per physics step.
    SetHorizontal(0.0f);
    Drive();
    EXPECT_NEAR(car->steerButtons, -0.9f, 1e-5f);
}

TEST_F(DriveModelTest, ThrottleFollowsHowFarThePedalIsPressed) {
    // Analog triggers ramp the throttle to their own value; full deflection and keys to full.
    struct Case { float axis; float settled; };
    const Case cases[] = {{0.0f, 0.0f}, {0.1f, 0.1f}, {0.3f, 0.3f}, {0.6f, 0.6f}, {1.0f, 1.0f},
                          {-0.3f, -0.3f}, {-1.0f, -1.0f}};
    // Lies below the lowest throttle of -1, so the first row passes the monotonic check without a
    // special case.
    float lastSettled = -2.0f;
    for (const Case& c : cases) {
        // Throttle and engine speed are both reset, so a row begins at standstill and does not
        // depend on the one before it.
        car->speedButtons = 0.0f;
        car->carControlData.EngineRPM = 0.0f;
        SetVertical(c.axis);
        // Full throttle needs ten steps, so fifteen leave five in which a ramp that overshoots its
        // target would show.
        for (int i = 0; i < 15; ++i) Drive();
        EXPECT_NEAR(car->speedButtons, c.settled, 1e-5f) << "axis " << c.axis;
        // Only the rows from 0 to 1 are listed in rising order. The negative ones are reverse
        // throttle and would break the comparison.
        if (c.axis >= 0.0f) {
            EXPECT_GE(car->speedButtons, lastSettled) << "monotonic at " << c.axis;
            lastSettled = car->speedButtons;
        }
    }
    // Easing off a trigger brings the throttle down to the new value, step by step.
    car->speedButtons = 1.0f;
    SetVertical(0.3f);
    Drive();
    EXPECT_NEAR(car->speedButtons, 0.9f, 1e-5f);
    // Six steps bring 0.9 down to 0.3, and the other four show that the throttle stays there and
    // does not fall on toward 0.
    for (int i = 0; i < 10; ++i) Drive();
    EXPECT_NEAR(car->speedButtons, 0.3f, 1e-5f);
    // The on-screen pedal presses it all the way.
    SetVertical(0.0f);
    car->OnPress(GAME_EVENT::BTN_ACCELERATOR);
    for (int i = 0; i < 10; ++i) Drive();
    EXPECT_NEAR(car->speedButtons, 1.0f, 1e-5f);
}

TEST_F(DriveModelTest, TiltSteeringThresholds) {
    // The profile is not handed to the car. It carries the GameData tag and exists before the
    // first drive step of this test.
    GameObject* profile = Make("Profile");
    profile->SetTag("GameData");
    GameData* data = profile->AddComponent<GameData>();
    data->bUseTiltSteering = true;
    data->TiltSensitivity = 1.0f;
    struct Case { float sideways, steering; };
    const Case cases[] = {{0.002f, 0.0f}, {0.3f, 1.0f}, {-0.1f, -0.5f}, {-0.5f, -1.0f}, {0.0f, 0.0f}};
    for (const Case& c : cases) {
        Input::SetAcceleration({c.sideways, -1.0f, 0.0f});
        // Starting from 0.7 shows that tilt sets the steering outright. The button rule would
        // return only to 0.6 in one step, not to the 0 that level tilt expects.
        car->steerButtons = 0.7f;
        Drive();
        EXPECT_FLOAT_EQ(car->steerButtons, c.steering) << "sideways " << c.sideways;
    }
    // Turn buttons do nothing under tilt steering.
    Input::SetAcceleration({0.0f, -1.0f, 0.0f});
    car->OnPress(GAME_EVENT::BTN_TURN_RIGHT);
    Drive();
    EXPECT_EQ(car->steerButtons, 0.0f);
}

// Covers the two engine speed limits of cleaning mode. The engine speed stays 0 here, so the
// limits are moved around it instead of the speed being changed.
TEST_F(DriveModelTest, CleaningCapsHoldTheFrontWheels) {
    car->SetIsCleaning(true);
    car->speedButtons = 0.6f;
    // With the wheels at rest EngineRPM is 0: move the forward limit below it to exceed it.
    car->carControlData.MaxCleaningEngineRPM = -10.0f;
    // The reverse limit stays below 0, so only the forward limit is exceeded in this step.
    car->carControlData.BackMaxCleaningEngineRPM = -20.0f;
    // Without the cap, the released pedal would take the throttle only from 0.6 to 0.5, so the 0
    // below comes from the limit.
    Drive();
    EXPECT_EQ(car->speedButtons, 0.0f);
    EXPECT_FLOAT_EQ(fl->brakeTorque, 33.0f);
    EXPECT_FLOAT_EQ(fr->brakeTorque, 33.0f);

    // Within the limits the front brakes are released every step, whatever the input step set.
    car->carControlData.MaxCleaningEngineRPM = 800.0f;
    car->carControlData.BackMaxCleaningEngineRPM = -400.0f;
    // Driving the front axle makes the idle brake put 11 on the front wheels. They still have to
    // end at 0, so the cleaning release must come after the input rules within the step.
    car->carControlData.IsFrontWheelDrive = true;  // idle engine brake would set the front brakes
    Drive();
    EXPECT_EQ(fl->brakeTorque, 0.0f);
    EXPECT_EQ(fr->brakeTorque, 0.0f);

    // The reverse limit while cleaning.
    car->carControlData.BackMaxCleaningEngineRPM = 10.0f;
    // A reverse limit of 10 lies above the engine speed of 0, which therefore counts as too fast
    // in reverse. Without the cap, the released throttle would only ease to -0.4.
    car->speedButtons = -0.5f;
    Drive();
    EXPECT_EQ(car->speedButtons, 0.0f);
}

TEST_F(DriveModelTest, CleaningFlagSwitchesTheBrushesAndReleasesTheRearBrakes) {
    auto* brush = root->transform()->Find("Brush")->gameObject()->GetComponent<SweeperBrushBehaviour>();
    GameObject* spinner = root->transform()->Find("Brush/Spinner")->gameObject();
    car->SetIsCleaning(true);
    EXPECT_TRUE(brush->IsCleaningSimulate);
    EXPECT_EQ(spinner->tag(), "SweeperBrushOn");
    // Set after cleaning is switched on and with no drive step following, so the zeros below come
    // from SetIsCleaning itself. It clears the rear wheels only, and the front ones keep their
    // 500.
    SetBrakes(500.0f);
    car->SetIsCleaning(false);
    EXPECT_TRUE(brush->IsStopCleaning);
    EXPECT_EQ(spinner->tag(), "SweeperBrushOff");
    EXPECT_EQ(rl->brakeTorque, 0.0f);
    EXPECT_EQ(rr->brakeTorque, 0.0f);
    EXPECT_EQ(fl->brakeTorque, 500.0f);
}

TEST_F(DriveModelTest, AutoBrakeIgnoresInputCutsTheMotorAndCentresTheSteering) {
    car->speedButtons = 0.8f;
    // Auto brake centres in steps of 0.01, a tenth of the normal return: 0.035, 0.025, 0.015,
    // 0.005. The snap to 0 is applied after the move, so the third step already ends at centre.
    car->steerButtons = 0.035f;
    // Pressed before the auto brake, to show that SetAutoBrake drops a button that is already
    // held. The axis is set afterwards, to show that later input is ignored as well.
    car->OnPress(GAME_EVENT::BTN_ACCELERATOR);
    car->SetAutoBrake();
    EXPECT_FALSE(car->bUiGasPressed);
    SetVertical(1.0f);
    Drive();
    EXPECT_FLOAT_EQ(car->speedButtons, 0.8f);  // neither read nor changed
    EXPECT_NEAR(car->steerButtons, 0.025f, 1e-6f);
    EXPECT_FLOAT_EQ(rl->brakeTorque, 700.0f);
    EXPECT_EQ(rl->motorTorque, 0.0f);
    EXPECT_EQ(rr->motorTorque, 0.0f);
    Drive(2);
    EXPECT_EQ(car->steerButtons, 0.0f);  // 0.005 is within 0.01 of centre

    // The axis is still fully forward, so input counts again from the next step and the throttle
    // goes on from the kept 0.8, not from 0.
    car->UnsetAutoBrake();
    Drive();
    EXPECT_NEAR(car->speedButtons, 0.9f, 1e-6f);
    EXPECT_GT(rl->motorTorque, 0.0f);
}

TEST_F(DriveModelTest, RestartLocksTheRearWheelsUntilTheCarStands) {
    Drive();  // initialise: captures the body
    // Restart returns to the first gear and sets the bBreak latch, which locks the rear wheels and
    // cuts the motor whatever the pedal says.
    car->Restart();
    EXPECT_TRUE(car->bBreak);
    EXPECT_EQ(car->carControlData.CurrentGear, 0);
    // The car is still, so the next step releases the latch; the motor step still sees it first.
    Rigidbody* body = root->GetComponent<Rigidbody>();
    // At 5 the body counts as moving, so the latch survives the step, and the lock torque and the
    // zero motor torque show up despite full throttle.
    body->SetVelocity({0.0f, 0.0f, 5.0f});
    SetVertical(1.0f);
    Drive();
    EXPECT_TRUE(car->bBreak);
    EXPECT_EQ(rl->motorTorque, 0.0f);
    EXPECT_EQ(rl->brakeTorque, 900000.0f);
    // 0.5 already counts as standing, so the car need not come to a complete stop. One step both
    // clears the latch and takes the lock torque off the wheels.
    body->SetVelocity({0.0f, 0.0f, 0.5f});
    Drive();
    EXPECT_FALSE(car->bBreak);
    EXPECT_EQ(rl->brakeTorque, 0.0f);
}

TEST_F(DriveModelTest, PauseFreezesAndResumeRestoresMotion) {
    // A drive step has to run first, because it is what makes the car pick up its body. Pause and
    // resume then act on that body.
    Drive();
    Rigidbody* body = root->GetComponent<Rigidbody>();
    body->SetVelocity({3.0f, 0.0f, 7.0f});
    body->SetAngularVelocity({0.0f, 0.5f, 0.0f});
    car->OnPress(GAME_EVENT::BTN_ACCELERATOR);
    car->OnPress(GAME_EVENT::BTN_TURN_LEFT);
    car->OnPauseGame();
    EXPECT_TRUE(body->isKinematic());
    EXPECT_FALSE(car->bUiGasPressed);
    EXPECT_FALSE(car->bUiSteerLeft);
    // Wipes the velocity during the pause, so the motion seen after resuming can only come from
    // what OnPauseGame saved.
    body->SetVelocity({0.0f, 0.0f, 0.0f});
    car->OnResumeGame();
    EXPECT_FALSE(body->isKinematic());
    EXPECT_NEAR(glm::length(body->velocity() - glm::vec3(3.0f, 0.0f, 7.0f)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(body->angularVelocity() - glm::vec3(0.0f, 0.5f, 0.0f)), 0.0f, 1e-4f);
    EXPECT_FALSE(car->bUiGasPressed);  // held buttons must be pressed again
}

// The silent layers are exceptions: a wall sounds, and so does an object on the Default layer. The
// collisions carry no contact points, so a hit must also be judged from the relative velocity
// alone.
TEST_F(DriveModelTest, HitSoundDependsOnTheOtherLayer) {
    AudioSource* hit = car->hitSound.Get();
    ASSERT_TRUE(hit);
    struct Case { const char* layer; bool plays; };
    const Case cases[] = {{"Road", false}, {"NPC-Cars", false}, {"DestroyableObject", false},
                          {"WallLayer", true}, {"Default", true}};
    for (const Case& c : cases) {
        // A clip started by an earlier row could still be playing and would be mistaken for this
        // one.
        hit->Stop();
        GameObject* other = Make(std::string("Other ") + c.layer);
        other->SetLayer(Layers::NameToLayer(c.layer));
        Collision collision;
        collision.gameObject = other;
        collision.relativeVelocity = {0.0f, 0.0f, -5.0f};
        car->OnCollisionEnter(collision);
        EXPECT_EQ(hit->isPlaying(), c.plays) << c.layer;
    }
}

TEST_F(DriveModelTest, ImpactsSoundShakeAndRumbleByTheirClosingSpeed) {
    AudioSource* hit = car->hitSound.Get();
    ASSERT_TRUE(hit);
    GameObject* camera = Make("Camera");
    camera->SetTag("MainCamera");
    auto* follow = camera->AddComponent<CarSmoothFollow>();
    GameObject* wall = Make("Wall");
    wall->SetLayer(Layers::NameToLayer("WallLayer"));
    // Read before the first hit, because a hit writes the volume of the source. It is the ceiling
    // that the louder hits approach.
    const float base = hit->volume;
    struct Case { float closing; bool plays; };
    const Case cases[] = {{0.3f, false}, {2.0f, true}, {8.0f, true}, {20.0f, true}};
    float lastVolume = 0.0f;
    for (const Case& c : cases) {
        hit->Stop();
        float strength = 0.0f, seconds = 0.0f;
        // Takes away a rumble left by the row before, so the later call reports only what this
        // collision asked for.
        Input::TakeRumble(strength, seconds);
        Collision collision;
        collision.gameObject = wall;
        collision.relativeVelocity = {0.0f, 0.0f, -c.closing};
        // The normal points along -z, against which the relative velocity of -closing on z gives a
        // speed toward the wall of exactly closing.
        collision.contacts.push_back(ContactPoint{{0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, -1.0f}});
        car->OnCollisionEnter(collision);
        EXPECT_EQ(hit->isPlaying(), c.plays) << c.closing;
        EXPECT_EQ(Input::TakeRumble(strength, seconds), c.plays) << c.closing;
        // A knock too soft to sound has no volume worth comparing.
        if (!c.plays) continue;
        EXPECT_GT(hit->volume, lastVolume) << "louder at " << c.closing;
        EXPECT_LE(hit->volume, base + 1e-6f);
        lastVolume = hit->volume;
    }
    EXPECT_NEAR(hit->volume, base, 1e-6f);  // past full speed: the scene's own volume
    // A glancing touch along the wall is no knock: only the speed toward the wall counts.
    hit->Stop();
    Collision scrape;
    scrape.gameObject = wall;
    // Against the same normal, only 0.2 of this fast slide points into the wall. That is less than
    // the 0.3 that stayed silent above.
    scrape.relativeVelocity = {12.0f, 0.0f, -0.2f};
    scrape.contacts.push_back(ContactPoint{{0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, -1.0f}});
    car->OnCollisionEnter(scrape);
    EXPECT_FALSE(hit->isPlaying());
    // The shake moves the camera for a moment and dies away.
    follow->Shake(0.25f);
    follow->target = car->transform();
    // The position after the first step is taken while the shake is strong, and the one a second
    // later once it has faded. The last step then checks that the camera rests: two neighbouring
    // frames may differ by less than 0.005.
    Step();
    const glm::vec3 shaken = camera->transform()->position();
    StepSeconds(1.0);
    const glm::vec3 settled = camera->transform()->position();
    Step();
    EXPECT_GT(glm::length(shaken - settled), 0.05f);
    EXPECT_LT(glm::length(camera->transform()->position() - settled), 5e-3f);
}

TEST_F(DriveModelTest, SpeedFigureAndEnginePitch) {
    Drive();
    // Wheels at rest: no speed, pitch eases from 1 toward the minimum at the physics step rate.
    EXPECT_EQ(car->speed, 0.0f);
    AudioSource* engine = car->engineSound.Get();
    EXPECT_NEAR(engine->pitch, 1.0f + (0.5f - 1.0f) * 0.02f, 1e-5f);
    // One step of easing would only bring 5 down to 4.91, so reading exactly 2 proves that the cap
    // is applied as well.
    engine->pitch = 5.0f;
    Drive();
    EXPECT_FLOAT_EQ(engine->pitch, 2.0f);  // capped at the maximum
}

// The gear and the ratio list can be written from outside, so the drive step has to bring the gear
// back into range before using it as an index. With two ratios, 7 becomes 1 and -3 becomes 0.
TEST_F(DriveModelTest, GearboxWrittenFromOutsideCannotBreakTheDriveStep) {
    car->SetCurrentGear(7);
    Drive();
    EXPECT_EQ(car->GetCurrentGear(), 1);
    car->SetCurrentGear(-3);
    Drive();
    EXPECT_EQ(car->GetCurrentGear(), 0);
    // With an empty list no index is valid. The step must not divide by a ratio, and it locks all
    // four wheels even at full throttle.
    car->SetGearRatio({});
    SetVertical(1.0f);
    Drive();  // no gears: parked
    for (WheelCollider* w : {fl, fr, rl, rr}) {
        EXPECT_EQ(w->motorTorque, 0.0f);
        EXPECT_EQ(w->brakeTorque, 900000.0f);
    }
}

TEST_F(DriveModelTest, ControlButtonsArePointedAtTheCarAndDriveIt) {
    GameObject* gas = Make("Gas");
    gas->SetTag("CarControlButton");
    auto* gasListener = gas->AddComponent<ButtonEventListener>();
    gasListener->mButtonID = GAME_EVENT::BTN_ACCELERATOR;
    GameObject* pause = Make("Pause");  // not a driving button: left alone
    auto* pauseListener = pause->AddComponent<ButtonEventListener>();
    pauseListener->mButtonID = GAME_EVENT::BTN_PAUSE;
    GameObject* bare = Make("Bare");  // tagged, but without a listener
    bare->SetTag("CarControlButton");

    // Buttons are picked by their tag. The pause button has none and keeps its empty target, and
    // the tagged object without a listener must be passed over without a crash.
    car->InitializeControlButtons();
    EXPECT_EQ(gasListener->mMessageListenerObject.Get(), root);
    EXPECT_EQ(pauseListener->mMessageListenerObject.Get(), nullptr);

    // Sends the press the way the interface does: the listener on the button turns true into a
    // press and false into a release on the car.
    gas->SendMessage(MessageId("OnPress"), true);
    EXPECT_TRUE(car->bUiGasPressed);
    Drive(3);
    EXPECT_NEAR(car->speedButtons, 0.3f, 1e-5f);
    gas->SendMessage(MessageId("OnPress"), false);
    EXPECT_FALSE(car->bUiGasPressed);
}

}  // namespace
