// The tap area of a UI object. Enabled, the object catches taps (and blocks what lies beneath)
// even without a button; disabled, taps pass through it whatever else it carries.
#pragma once

#include <glm/glm.hpp>

#include "platform/engine/Component.h"

class UICollider : public Component {
    COMPONENT_CLASS(UICollider);

    glm::vec2 size{0.0f};    // virtual pixels; zero: the object's widget rectangle
    glm::vec2 center{0.0f};  // offset from the object's origin when a size is given
};
