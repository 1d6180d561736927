/*
 * Plays one tween when the panel is enabled and another when CloseWindow is called. The handler
 * attached in Awake turns the end of the close tween into OnCloseEffectFinished; without a close
 * tween, CloseWindow raises that event directly.
 */
#include "ui/UITweenController.h"

REGISTER_COMPONENT(UITweenController);

void UITweenController::Bind(ClassBinder<UITweenController>& b) {
    b.Inherit<Component>();
    b.Field("openScale", &UITweenController::openScale);
    b.Field("closeScale", &UITweenController::closeScale);
    b.Message("CloseWindow", &UITweenController::CloseWindow);
    b.Message("OnCloseWindowFinished", &UITweenController::OnCloseWindowFinished);
}

void UITweenController::Awake() {
    // A handle, not `this`: the tween may outlive this component.
    Ref<UITweenController> self(this);
    if (UITweener* close = closeScale.Get()) {
        close->onFinished.Add([self] { if (UITweenController* c = self.Get()) c->OnCloseWindowFinished(); }, this);
    }
}

void UITweenController::OnEnable() {
    if (UITweener* close = closeScale.Get()) {
        // The close tween is stopped and rewound before the open one starts, so that a close left
        // running or finished from the last showing does not interfere with the opening.
        close->SetEnabled(false);
        close->ResetToBeginning();
    }
    if (UITweener* open = openScale.Get()) {
        open->ResetToBeginning();
        open->PlayForward();
    }
}

void UITweenController::CloseWindow() { PlayCloseEffect(closeScale.Get(), OnCloseEffectFinished); }

void UITweenController::OnCloseWindowFinished() { OnCloseEffectFinished.Invoke(); }
