// Moves a UI object to another place while advertisements are on (out of the banner's way).
#pragma once

#include <glm/glm.hpp>

#include "platform/engine/Component.h"

class UiPosition : public Component {
    COMPONENT_CLASS(UiPosition);

    glm::vec3 adEnabledPosition{0.0f};  // local position while ads are enabled

    void Start() override;
};
