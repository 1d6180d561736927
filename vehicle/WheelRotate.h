// Spins a model about its own x axis at a constant rate.
#pragma once

#include "platform/engine/GameObject.h"

class WheelRotate : public Component {
    COMPONENT_CLASS(WheelRotate);

    float wheelRotateSpeed = 80.0f;  // degrees per second
    bool bEnable = true;

    void Update() override;
};
