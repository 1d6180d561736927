// One axle of the simple car: its two wheels and whether it is driven and steers.
#pragma once

#include "platform/engine/GameObject.h"

class WheelCollider;

struct AxleInfo {
    RECORD_CLASS(AxleInfo);

    Ref<WheelCollider> leftWheel;
    Ref<WheelCollider> rightWheel;
    bool motor = false;     // this axle is driven
    bool steering = false;  // this axle steers
};
