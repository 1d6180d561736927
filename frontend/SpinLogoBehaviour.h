// On the spinning logo: starts its spin and scale-in each time it is shown.
#pragma once

#include "platform/engine/Component.h"
#include "platform/gui/TweenRotation.h"
#include "platform/gui/TweenScale.h"

class SpinLogoBehaviour : public Component {
    COMPONENT_CLASS(SpinLogoBehaviour);

    Ref<TweenRotation> spinTweenRotation;  // optional
    Ref<TweenScale> spinTweenScale;        // optional

    void OnEnable() override;
};
