// A minimal car driven straight from the keyboard / gamepad axes: no gears, brakes or limits.
#pragma once

#include <vector>

#include "platform/engine/GameObject.h"
#include "vehicle/AxleInfo.h"

class SimpleCarController : public Component {
    COMPONENT_CLASS(SimpleCarController);

    std::vector<AxleInfo> axleInfos;
    float maxMotorTorque = 0.0f;
    float maxSteeringAngle = 0.0f;  // degrees

    void FixedUpdate() override;
};
