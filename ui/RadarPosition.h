// Moves the radar out of the banner's way: with ads on, the radar on the same object takes
// another offset when the driving view comes up.
#pragma once

#include <glm/glm.hpp>

#include "platform/engine/GameObject.h"

class RadarPosition : public Component {
    COMPONENT_CLASS(RadarPosition);

    glm::vec2 adsEnabledPosition{0.0f};  // the radar's PositionOffset while ads are on, reference pixels

    void Awake() override;
};
