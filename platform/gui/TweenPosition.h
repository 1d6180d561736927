// Animates the object's local position (virtual pixels for UI objects).
#pragma once

#include <glm/glm.hpp>

#include "platform/gui/UITweener.h"

class TweenPosition : public UITweener {
    COMPONENT_CLASS(TweenPosition);

    glm::vec3 from{0.0f, 0.0f, 0.0f};
    glm::vec3 to{0.0f, 0.0f, 0.0f};

protected:
    void OnUpdate(float eased, bool isFinished) override;
};
