/*
 * Each physics step writes the two input axes straight onto the wheels, as steer angle or motor
 * torque according to the axle's flags.
 */
#include "vehicle/SimpleCarController.h"

#include "platform/engine/Input.h"
#include "platform/physics/WheelCollider.h"

REGISTER_COMPONENT(SimpleCarController);

void SimpleCarController::Bind(ClassBinder<SimpleCarController>& b) {
    b.Inherit<Component>();
    b.Field("axleInfos", &SimpleCarController::axleInfos);
    b.Field("maxMotorTorque", &SimpleCarController::maxMotorTorque);
    b.Field("maxSteeringAngle", &SimpleCarController::maxSteeringAngle);
}

void SimpleCarController::FixedUpdate() {
    const float v = Input::GetAxis("Vertical");
    const float h = Input::GetAxis("Horizontal");
    for (const AxleInfo& axle : axleInfos) {
        for (WheelCollider* w : {axle.leftWheel.Get(), axle.rightWheel.Get()}) {
            if (!w) continue;
            if (axle.steering) w->steerAngle = maxSteeringAngle * h;
            // Torque is given per wheel, not shared out: two motor axles with both wheels set put
            // out 4 * maxMotorTorque at full axis.
            if (axle.motor) w->motorTorque = maxMotorTorque * v;
        }
    }
}
