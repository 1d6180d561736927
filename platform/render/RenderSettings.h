// Scene-wide drawing settings: a scene (or a script) can pick the quality level.
#pragma once

#include "platform/engine/Component.h"

class RenderSettings : public Component {
    COMPONENT_CLASS(RenderSettings);

    int32_t qualityLevel = -1;  // 0..5 applied when the object awakes; -1 keeps the current level

    /// Sets the quality level now (0..5; 4 = shadows and multisampling, 1 = neither).
    void SetQualityLevel(int32_t level);
    void Awake() override;
};
