// Animates the colour of the object's widget.
#pragma once

#include <glm/glm.hpp>

#include "platform/engine/Reflection.h"

#include "platform/gui/UITweener.h"

class TweenColor : public UITweener {
    COMPONENT_CLASS(TweenColor);

    Color from{1.0f, 1.0f, 1.0f, 1.0f};
    Color to{1.0f, 1.0f, 1.0f, 1.0f};

protected:
    void OnUpdate(float eased, bool isFinished) override;
};
