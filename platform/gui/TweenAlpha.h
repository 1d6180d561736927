// Animates the opacity of the object's widget, or of its panel when it has no widget.
#pragma once

#include <glm/glm.hpp>

#include "platform/gui/UITweener.h"

class TweenAlpha : public UITweener {
    COMPONENT_CLASS(TweenAlpha);

    float from = 1.0f;
    float to = 1.0f;

protected:
    void OnUpdate(float eased, bool isFinished) override;
};
