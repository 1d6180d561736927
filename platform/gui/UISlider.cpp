/*
 * Keeps one value between 0 and 1 in step with its foreground sprite and thumb. Pointer presses
 * and drags become a fraction of the widget's rectangle, pass through SetValue and its snapping,
 * and reach the change handlers only if the snapped value differs. SetValueSilently shares the
 * snapping and display but skips the handlers.
 */
#include "platform/gui/UISlider.h"

#include <cmath>

#include "platform/engine/GameObject.h"

REGISTER_COMPONENT(UISlider);

UISlider* UISlider::current = nullptr;

void UISlider::Bind(ClassBinder<UISlider>& b) {
    b.Inherit<UIInteractive>();
    b.Field("foreground", &UISlider::foreground);
    b.Field("thumb", &UISlider::thumb);
    b.Field("numberOfSteps", &UISlider::numberOfSteps);
    b.Field("direction", &UISlider::direction);
    b.Field("interactable", &UISlider::interactable);
    b.Field("onChangeBindings", &UISlider::onChangeBindings);
    b.Property("value", &UISlider::value, &UISlider::SetValue);
    b.Message("SetValue", &UISlider::SetValue);
}

float UISlider::Snap(float v) const {
    // Removed first, because a NaN never equals itself and SetValue would see a change every time.
    if (std::isnan(v)) v = 0.0f;
    v = glm::clamp(v, 0.0f, 1.0f);
    if (numberOfSteps >= 2) {
        float n = static_cast<float>(numberOfSteps - 1);
        // Five steps give n = 4: 0.6 becomes 2.4, rounds to 2 and yields 0.5.
        v = std::round(v * n) / n;
    }
    return v;
}

void UISlider::SetValueSilently(float v) {
    value_ = Snap(v);
    Show();
}

void UISlider::SetValue(float v) {
    float s = Snap(v);
    if (s == value_) { Show(); return; }
    value_ = s;
    Show();
    // Saved and restored so that a handler which sets another slider finds this one back as
    // current afterwards.
    UISlider* previous = current;
    current = this;
    onChange.Invoke();
    SendAll(onChangeBindings, value_);
    current = previous;
}

void UISlider::OnEnable() { Show(); }

void UISlider::Start() { Show(); }

void UISlider::Show() {
    if (UISprite* fg = foreground.Get()) {
        fg->fillAmount = value_;
        fg->fillDirection = direction;
    }
    GameObject* t = thumb.Get();
    UIWidget* w = gameObject()->GetComponent<UIWidget>();
    if (t && w) {
        UIRect r = w->localRect();
        glm::vec3 p = t->transform()->localPosition();
        if (direction == UIFillDirection::Horizontal) p.x = r.min.x + (r.max.x - r.min.x) * value_;
        else p.y = r.min.y + (r.max.y - r.min.y) * value_;
        t->transform()->SetLocalPosition(p);
    }
}

void UISlider::FromPointer(const UIPointer& p) {
    if (!interactable) return;
    UIWidget* w = gameObject()->GetComponent<UIWidget>();
    if (!w) return;
    UIRect r = w->localRect();
    glm::vec2 size = r.size();
    // An empty rectangle would divide by zero, so it reads as 0; positions outside the rectangle
    // are clamped by Snap.
    float v = direction == UIFillDirection::Horizontal ? (size.x > 0 ? (p.local.x - r.min.x) / size.x : 0.0f)
                                                       : (size.y > 0 ? (p.local.y - r.min.y) / size.y : 0.0f);
    SetValue(v);
}

void UISlider::OnPointerPress(bool pressed, const UIPointer& p) {
    if (!interactable) return;
    if (pressed) {
        FromPointer(p);
        return;
    }
    // Runs on each release, even when the press never moved.
    UISlider* previous = current;
    current = this;
    onDragFinished.Invoke();
    current = previous;
}

void UISlider::OnPointerDrag(const UIPointer& p) { FromPointer(p); }
