// A button: a tap target that tints its widget while pressed or disabled, plays the click sound
// at the UI volume and runs its click handlers. The toolkit also sends "OnPress"(bool) and
// "OnClick" by name to the button's object, which is how the game's listeners hear of it.
#pragma once

#include <string>
#include <vector>

#include "platform/gui/UIEvent.h"
#include "platform/gui/UIEventBinding.h"
#include "platform/gui/UIInteractive.h"

class UIWidget;

class UIButton : public UIInteractive {
    COMPONENT_CLASS(UIButton);

    Ref<GameObject> tweenTarget;                  // object whose widget is tinted; empty: this one
    Color hoverColor{1.0f, 1.0f, 1.0f, 1.0f};     // tints (multipliers) of the widget's colour
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.55f, 0.55f, 0.55f, 0.7f};
    std::string clickSound;                       // clip under content/sounds ("click"); "" for silence
    std::vector<UIEventBinding> onClickBindings;  // messages sent on every click

    UIEvent<> onClick;

    /// A disabled button ignores taps (they pass through) and shows disabledColor.
    bool isEnabled() const { return interactable_; }
    void SetIsEnabled(bool value);

    bool IsHitTarget() const override { return enabled() && interactable_; }
    void OnPointerPress(bool pressed, const UIPointer& p) override;
    void OnPointerClick(const UIPointer& p) override;
    void OnPointerHover(bool over) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    UIWidget* TintWidget() const;
    void ApplyTint(const Color& c);
    bool interactable_ = true;
};
