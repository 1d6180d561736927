// Frames per second, measured four times a second and shown as "FPS: 59.94".
#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/gui/UILabel.h"

class UIFPSMeasureLabel : public Component {
    COMPONENT_CLASS(UIFPSMeasureLabel);

    Ref<UILabel> uiLabel;
    int32_t frameCount = 0;
    double dt = 0.0;
    double fps = 0.0;
    double updateRate = 4.0;  // measurements per second
    std::string curFPSText;

    void Awake() override;
    void Update() override;
    void OnGUI() override;
};
