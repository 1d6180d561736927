// Animates the object's local rotation between two sets of Euler angles (degrees; more than a turn spins).
#pragma once

#include <glm/glm.hpp>

#include "platform/gui/UITweener.h"

class TweenRotation : public UITweener {
    COMPONENT_CLASS(TweenRotation);

    glm::vec3 from{0.0f, 0.0f, 0.0f};
    glm::vec3 to{0.0f, 0.0f, 0.0f};

protected:
    void OnUpdate(float eased, bool isFinished) override;
};
