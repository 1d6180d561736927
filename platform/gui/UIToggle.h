// An on/off switch: a tap flips it and its checkmark shows the state. Toggles sharing a non-zero
// group behave as radio buttons. Change handlers run whenever the state changes.
#pragma once

#include <vector>

#include "platform/gui/UIEvent.h"
#include "platform/gui/UIEventBinding.h"
#include "platform/gui/UIInteractive.h"

class UIToggle : public UIInteractive {
    COMPONENT_CLASS(UIToggle);

    Ref<GameObject> checkmark;       // shown while on
    int32_t group = 0;               // 0: independent; else one toggle of the group is on
    bool optionCanBeNone = false;    // a group may have all toggles off
    bool interactable = true;
    std::vector<UIEventBinding> onChangeBindings;  // sent with the new state (bool)

    UIEvent<> onChange;
    /// The toggle whose change handlers are running (null otherwise).
    static UIToggle* current;

    bool value() const { return value_; }
    /// Sets the state; change handlers run when it changes and `notify` is set.
    void Set(bool on, bool notify = true);
    void SetValue(bool on) { Set(on, true); }

    bool IsHitTarget() const override { return enabled() && interactable; }
    void OnPointerClick(const UIPointer& p) override;
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Show();
    bool value_ = false;
};
