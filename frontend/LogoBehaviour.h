// The title logo of the menu screens: each time it is shown the spinning logo plays first, then
// the resting logo takes over with a short wobble and comes to rest upright.
#pragma once

#include "platform/engine/Component.h"
#include "platform/gui/TweenRotation.h"
#include "platform/gui/UISprite.h"

class LogoBehaviour : public Component {
    COMPONENT_CLASS(LogoBehaviour);

    Ref<UISprite> sweeperLogoNormal;      // the resting logo; optional
    Ref<UISprite> sweeperLogoSpin;        // the spinning logo; optional
    float SpinRotationDuration = 1.0f;    // seconds of the spin phase
    float SpinRotationDeltaTime = 0.0f;
    float NormalLogoAnimationDuration = 0.5f;  // seconds of the wobble
    float NormalLogoAnimationElapsedTime = 0.0f;
    Ref<TweenRotation> normalLogoTween;   // the wobble; optional

    void OnEnable() override;
    void LateUpdate() override;
};
