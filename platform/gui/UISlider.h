// A slider 0..1: dragging or pressing along its rectangle sets the value, the foreground sprite
// fills to it and the thumb sits at it. Display-only gauges are sliders with interactable off.
// Change handlers can be replaced (onChange.Set); drag-finished handlers run on release.
#pragma once

#include <vector>

#include "platform/gui/UIEvent.h"
#include "platform/gui/UIEventBinding.h"
#include "platform/gui/UIInteractive.h"
#include "platform/gui/UISprite.h"

class UISlider : public UIInteractive {
    COMPONENT_CLASS(UISlider);

    Ref<UISprite> foreground;        // filled to the value
    Ref<GameObject> thumb;           // placed along the rectangle at the value
    int32_t numberOfSteps = 0;       // 0: continuous; n >= 2: n evenly spaced values
    UIFillDirection direction = UIFillDirection::Horizontal;
    bool interactable = true;
    std::vector<UIEventBinding> onChangeBindings;  // sent with the new value (float)

    UIEvent<> onChange;
    UIEvent<> onDragFinished;
    /// The slider whose handlers are running (null otherwise).
    static UISlider* current;

    float value() const { return value_; }
    /// Sets the value (clamped, snapped to the steps); change handlers run when it changes.
    void SetValue(float v);
    /// Sets it without running the change handlers.
    void SetValueSilently(float v);

    bool IsHitTarget() const override { return enabled() && interactable; }
    void OnPointerPress(bool pressed, const UIPointer& p) override;
    void OnPointerDrag(const UIPointer& p) override;
    bool TakesDrags() const override { return true; }
    void OnEnable() override;
    void Start() override;

private:
    float Snap(float v) const;
    void FromPointer(const UIPointer& p);
    void Show();
    float value_ = 1.0f;
};
