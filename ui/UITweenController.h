// Opens a pop-up panel with one tween each time it is shown and closes it with another; tells
// its owner when the closing animation is over (the owner hides the panel).
#pragma once

#include "platform/engine/Component.h"
#include "platform/gui/UITweener.h"
#include "ui/CloseEffectFinished.h"

class UITweenController : public Component {
    COMPONENT_CLASS(UITweenController);

    Ref<UITweener> openScale;   // played when the panel is shown; optional
    Ref<UITweener> closeScale;  // played to close; optional

    CloseEffectFinishedEvent OnCloseEffectFinished;

    /// Starts closing; a second request while the close tween plays is ignored.
    void CloseWindow();
    /// The close tween has finished.
    void OnCloseWindowFinished();

    void Awake() override;
    void OnEnable() override;
};
