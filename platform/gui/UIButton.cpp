/*
 * Turns pointer events into a tint on a widget and, on a click, into sound and handlers. The tint
 * goes into the widget's separate tint_ value, so its own colour is never overwritten. Whether the
 * button is interactable is held apart from whether the component is enabled, and IsHitTarget in
 * the header requires both.
 */
#include "platform/gui/UIButton.h"

#include "platform/engine/GameObject.h"
#include "platform/gui/UISystem.h"
#include "platform/gui/UIWidget.h"

REGISTER_COMPONENT(UIButton);

void UIButton::Bind(ClassBinder<UIButton>& b) {
    b.Inherit<UIInteractive>();
    b.Field("tweenTarget", &UIButton::tweenTarget);
    b.Field("hoverColor", &UIButton::hoverColor);
    b.Field("pressedColor", &UIButton::pressedColor);
    b.Field("disabledColor", &UIButton::disabledColor);
    b.Field("clickSound", &UIButton::clickSound);
    b.Field("onClickBindings", &UIButton::onClickBindings);
    b.Property("isEnabled", &UIButton::isEnabled, &UIButton::SetIsEnabled);
}

UIWidget* UIButton::TintWidget() const {
    GameObject* go = tweenTarget ? tweenTarget.Get() : gameObject();
    return go ? go->GetComponent<UIWidget>() : nullptr;
}

void UIButton::ApplyTint(const Color& c) {
    if (UIWidget* w = TintWidget()) w->tint_ = c;
}

void UIButton::SetIsEnabled(bool value) {
    interactable_ = value;
    ApplyTint(value ? Color{} : disabledColor);
}

// Reapplies the tint for the current state, because OnDisable clears it, even for a button that is
// not interactable.
void UIButton::OnEnable() { ApplyTint(interactable_ ? Color{} : disabledColor); }

void UIButton::OnDisable() { ApplyTint(Color{}); }

void UIButton::OnPointerPress(bool pressed, const UIPointer&) {
    // If the button was switched off during a press, ignoring the release keeps disabledColor in
    // place.
    if (!interactable_) return;
    ApplyTint(pressed ? pressedColor : Color{});
}

void UIButton::OnPointerHover(bool over) {
    if (!interactable_) return;
    ApplyTint(over ? hoverColor : Color{});
}

void UIButton::OnPointerClick(const UIPointer&) {
    if (!interactable_) return;
    if (!clickSound.empty()) UISystem::PlaySound(clickSound);
    // Code handlers run before the messages bound in the scene, so those messages see whatever the
    // handlers changed.
    onClick.Invoke();
    SendAll(onClickBindings);
}
