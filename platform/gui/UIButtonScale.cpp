/*
 * Pointer events only choose a goal scale; Update moves the target towards it and stops once it
 * arrives. Goals are computed from the rest scale captured once, not from the current scale, so
 * repeated presses do not add up.
 */
#include "platform/gui/UIButtonScale.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

REGISTER_COMPONENT(UIButtonScale);

void UIButtonScale::Bind(ClassBinder<UIButtonScale>& b) {
    b.Inherit<UIInteractive>();
    b.Field("tweenTarget", &UIButtonScale::tweenTarget);
    b.Field("hover", &UIButtonScale::hover);
    b.Field("pressed", &UIButtonScale::pressed);
    b.Field("duration", &UIButtonScale::duration);
}

Transform* UIButtonScale::Target() const {
    GameObject* go = tweenTarget ? tweenTarget.Get() : gameObject();
    return go ? go->transform() : nullptr;
}

// Start and the pointer handlers all call this, so an event that arrives before Start still
// records the unscaled size first.
void UIButtonScale::Capture() {
    if (captured_) return;
    if (Transform* t = Target()) {
        rest_ = t->localScale();
        goal_ = rest_;
        captured_ = true;
    }
}

void UIButtonScale::Start() { Capture(); }

void UIButtonScale::OnPointerPress(bool isPressed, const UIPointer&) {
    Capture();
    goal_ = isPressed ? rest_ * pressed : rest_;
    moving_ = true;
}

void UIButtonScale::OnPointerHover(bool over) {
    Capture();
    goal_ = over ? rest_ * hover : rest_;
    moving_ = true;
}

void UIButtonScale::Update() {
    if (!moving_) return;
    Transform* t = Target();
    if (!t) return;
    glm::vec3 s = t->localScale();
    // Each frame covers a share of the remaining distance, so the motion slows as it nears the
    // goal: with duration 0.1 and 0.02 s frames, 1 to 0.9 goes 0.98, 0.964. Unscaled time keeps it
    // independent of the game's time scale.
    float k = duration > 0.0f ? glm::clamp(Time::unscaledDeltaTime() / duration, 0.0f, 1.0f) : 1.0f;
    glm::vec3 next = s + (goal_ - s) * k;
    // The steps alone would only creep closer, so a gap below 0.001 on every axis snaps to the
    // goal.
    if (glm::all(glm::lessThan(glm::abs(goal_ - next), glm::vec3(1e-3f)))) {
        next = goal_;
        moving_ = false;
    }
    t->SetLocalScale(next);
}

void UIButtonScale::OnDisable() {
    // The effect switched off mid-press leaves the button at its own size.
    if (Transform* t = Target(); t && captured_) t->SetLocalScale(rest_);
    goal_ = rest_;
    moving_ = false;
}
