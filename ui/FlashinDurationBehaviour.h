// Hides its object after it has been shown for a few seconds.
#pragma once

#include "platform/engine/Component.h"

class FlashinDurationBehaviour : public Component {
    COMPONENT_CLASS(FlashinDurationBehaviour);

    float DisplayDurationInSec = 3.0f;
    float ElapsedDisplayDurationInSec = 0.0f;

    void Awake() override;
    void LateUpdate() override;
};
