// A group of widgets drawn together: its depth orders it against other panels, its opacity fades
// everything under it, and with clipping its children are cut to its rectangle (scroll views).
#pragma once

#include <glm/glm.hpp>

#include "platform/engine/Component.h"

class UIPanel : public Component {
    COMPONENT_CLASS(UIPanel);

    int32_t depth = 0;               // panels with a higher depth draw on top
    float alpha = 1.0f;              // 0..1, multiplies into every child
    bool clipping = false;           // cut children to clipSize around the object's origin
    glm::vec2 clipSize{400.0f, 300.0f};  // virtual pixels
};
