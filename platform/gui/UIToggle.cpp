/*
 * Keeps an on/off state, mirrors it in the checkmark object and tells listeners about changes.
 * Taps and bound values all go through Set, which also switches off the other toggles of the same
 * non-zero group. Awake and OnDestroy maintain the shared list that Set searches for them, so a
 * toggle takes part in its group only after Awake.
 */
#include "platform/gui/UIToggle.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/gui/UISystem.h"

REGISTER_COMPONENT(UIToggle);

UIToggle* UIToggle::current = nullptr;

namespace {
// Handles: a toggle destroyed without its OnDestroy (an engine reset) simply reads as gone.
std::vector<Ref<UIToggle>>& AllToggles() {
    static std::vector<Ref<UIToggle>> list;
    return list;
}
}  // namespace

void UIToggle::Bind(ClassBinder<UIToggle>& b) {
    b.Inherit<UIInteractive>();
    b.Field("checkmark", &UIToggle::checkmark);
    b.Field("group", &UIToggle::group);
    b.Field("optionCanBeNone", &UIToggle::optionCanBeNone);
    b.Field("interactable", &UIToggle::interactable);
    b.Field("onChangeBindings", &UIToggle::onChangeBindings);
    b.Property("value", &UIToggle::value, &UIToggle::SetValue);
    b.Message("Set", &UIToggle::SetValue);
}

void UIToggle::Awake() {
    auto& all = AllToggles();
    std::erase_if(all, [](const Ref<UIToggle>& t) { return !t; });
    all.push_back(Ref<UIToggle>(this));
}

void UIToggle::OnDestroy() {
    std::erase_if(AllToggles(), [this](const Ref<UIToggle>& t) { return !t || t.Get() == this; });
}

void UIToggle::OnEnable() { Show(); }

void UIToggle::Start() { Show(); }

void UIToggle::Show() {
    if (GameObject* c = checkmark.Get()) c->SetActive(value_);
}

void UIToggle::Set(bool on, bool notify) {
    // Setting the state it already has refreshes the checkmark but runs no handlers.
    if (on == value_) { Show(); return; }
    value_ = on;
    if (on && group != 0) {
        // A copy: a change handler may create or destroy toggles.
        std::vector<Ref<UIToggle>> all = AllToggles();
        for (const Ref<UIToggle>& r : all) {
            UIToggle* t = r.Get();
            // The nested call passes false, so it never searches the group again. With A on,
            // tapping B sets B's state first, then runs A's handlers, then B's; A's handlers
            // already see B as on.
            if (t && t != this && t->group == group && t->value_) t->Set(false, notify);
        }
    }
    Show();
    if (!notify) return;
    // Handlers may set another toggle, so the outer value is put back afterwards instead of null.
    UIToggle* previous = current;
    current = this;
    onChange.Invoke();
    SendAll(onChangeBindings, value_);
    current = previous;
}

void UIToggle::OnPointerClick(const UIPointer&) {
    if (!interactable) return;
    if (value_ && group != 0 && !optionCanBeNone) return;  // a radio button stays on
    Set(!value_);
}
