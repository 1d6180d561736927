// The top of a UI tree (a root scene object): the virtual resolution the UI is authored in and
// how it scales to the window. The canvas keeps the virtual size on its tighter axis and grows on
// the other one, so anchored widgets follow the window's edges at any aspect ratio.
#pragma once

#include <glm/glm.hpp>

#include "platform/engine/Component.h"

ENGINE_ENUM(UIScaling, Fit, FixedHeight, FixedWidth, PixelPerfect);

class UIRoot : public Component {
    COMPONENT_CLASS(UIRoot);

    float virtualWidth = 1280.0f;
    float virtualHeight = 720.0f;
    UIScaling scaling = UIScaling::Fit;
    int32_t order = 0;  // roots with a higher order draw on top and are hit first

    /// Screen pixels per virtual pixel for a screen of this size.
    float ScaleFor(glm::vec2 screen) const;
    /// The canvas in virtual pixels for a screen of this size.
    glm::vec2 CanvasFor(glm::vec2 screen) const { return screen / ScaleFor(screen); }

    void Awake() override;
};
