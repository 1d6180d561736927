// Animates the object's local scale.
#pragma once

#include <glm/glm.hpp>

#include "platform/gui/UITweener.h"

class TweenScale : public UITweener {
    COMPONENT_CLASS(TweenScale);

    // Both ends default to 1, so an end left unset means normal size, not zero.
    glm::vec3 from{1.0f, 1.0f, 1.0f};
    glm::vec3 to{1.0f, 1.0f, 1.0f};

protected:
    void OnUpdate(float eased, bool isFinished) override;
};
