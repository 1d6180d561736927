// A pop-up that scales open, pulses briefly once open, and scales closed; tells its owner when
// the closing animation is over (the owner hides the panel).
#pragma once

#include "platform/engine/Component.h"
#include "platform/gui/TweenScale.h"
#include "ui/CloseEffectFinished.h"

class BubbleWindowBehaviour : public Component {
    COMPONENT_CLASS(BubbleWindowBehaviour);

    Ref<TweenScale> openScale;    // optional
    Ref<TweenScale> bubbleScale;  // the pulse after opening; optional
    Ref<TweenScale> closeScale;   // optional
    float BubbleEfectTimeDuration = 0.2f;  // seconds the pulse may run
    float BubbleEfectElapsedTime = 0.0f;

    CloseEffectFinishedEvent OnCloseEffectFinished;

    void CloseWindow();
    /// The open tween has finished: the pulse starts.
    void OpenScaleFinished();
    /// The close tween has finished.
    void OnCloseWindowFinished();

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;
};
