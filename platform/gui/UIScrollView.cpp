/*
 * Moves a content object under the pointer and lets it coast to rest. Press clears all motion,
 * DragScreen shifts the content and records a speed, and Update takes over once the pointer is
 * released: it runs either a spring towards a target or a decaying glide, the spring winning. Both
 * work on unscaled time, so scrolling goes on while the game's time is stopped. The content's
 * bounds and the screen-to-local mapping come from UISystem's layout.
 */
#include "platform/gui/UIScrollView.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/gui/UICenterOnChild.h"
#include "platform/gui/UIPanel.h"
#include "platform/gui/UISystem.h"

REGISTER_COMPONENT(UIScrollView);

void UIScrollView::Bind(ClassBinder<UIScrollView>& b) {
    b.Inherit<UIInteractive>();
    b.Field("movement", &UIScrollView::movement);
    b.Field("content", &UIScrollView::content);
    b.Field("momentumAmount", &UIScrollView::momentumAmount);
    b.Field("springStrength", &UIScrollView::springStrength);
    b.Field("restrictWithinPanel", &UIScrollView::restrictWithinPanel);
    b.Message("ResetPosition", &UIScrollView::ResetPosition);
}

GameObject* UIScrollView::contentObject() const {
    if (GameObject* c = content.Get()) return c;
    Transform* t = transform();
    return t->childCount() > 0 ? t->GetChild(0)->gameObject() : nullptr;
}

UIRect UIScrollView::viewRect() const {
    // A clipping panel wins over the widget because it defines what is visible; the fixed 400 by
    // 300 rectangle serves objects with neither.
    if (UIPanel* p = gameObject()->GetComponent<UIPanel>(); p && p->clipping) {
        return {-p->clipSize * 0.5f, p->clipSize * 0.5f};
    }
    if (UIWidget* w = gameObject()->GetComponent<UIWidget>()) return w->localRect();
    return {{-200.0f, -150.0f}, {200.0f, 150.0f}};
}

glm::vec2 UIScrollView::Constrain(glm::vec2 d) const {
    if (movement == UIScrollMovement::Horizontal) d.y = 0.0f;
    else if (movement == UIScrollMovement::Vertical) d.x = 0.0f;
    return d;
}

bool UIScrollView::ContentBounds(UIRect& out) const {
    GameObject* c = contentObject();
    return c && UISystem::Get().Bounds(c, gameObject(), out);
}

void UIScrollView::Start() {
    if (GameObject* c = contentObject()) start_ = c->transform()->localPosition();
    started_ = true;
}

void UIScrollView::MoveRelative(glm::vec2 delta) {
    GameObject* c = contentObject();
    if (!c) return;
    delta = Constrain(delta);
    Transform* t = c->transform();
    t->SetLocalPosition(t->localPosition() + glm::vec3(delta, 0.0f));
}

void UIScrollView::SpringTo(glm::vec3 contentPosition, float strength) {
    springTarget_ = contentPosition;
    springStrength_ = strength;
    springing_ = true;
    velocity_ = glm::vec2(0.0f);
}

void UIScrollView::ResetPosition() {
    // Before Start has run, start_ is still zero rather than the authored position, so the content
    // is left alone.
    if (GameObject* c = contentObject(); c && started_) c->transform()->SetLocalPosition(start_);
    springing_ = false;
    velocity_ = glm::vec2(0.0f);
}

void UIScrollView::RestrictWithinBounds(bool instant) {
    UIRect b;
    if (!restrictWithinPanel || !ContentBounds(b)) return;
    UIRect v = viewRect();
    glm::vec2 fix(0.0f);
    for (int axis = 0; axis < 2; ++axis) {
        float bmin = b.min[axis], bmax = b.max[axis], vmin = v.min[axis], vmax = v.max[axis];
        if (bmax - bmin <= vmax - vmin) {
            // Fits: keep it inside, towards the start (left or top) edge.
            if (bmin < vmin) fix[axis] = vmin - bmin;
            else if (bmax > vmax) fix[axis] = vmax - bmax;
        } else {
            // Larger than the view: no gap may open at either edge. With a view of -150..150 and
            // content at -200..100, the far edge is 50 short, so fix is +50.
            if (bmin > vmin) fix[axis] = vmin - bmin;
            else if (bmax < vmax) fix[axis] = vmax - bmax;
        }
    }
    fix = Constrain(fix);
    if (glm::length(fix) < 0.01f) return;
    GameObject* c = contentObject();
    glm::vec3 target = c->transform()->localPosition() + glm::vec3(fix, 0.0f);
    if (instant) c->transform()->SetLocalPosition(target);
    else SpringTo(target, springStrength);
}

void UIScrollView::Press(bool pressed) {
    if (pressed) {
        pressed_ = true;
        dragging_ = false;
        springing_ = false;
        velocity_ = glm::vec2(0.0f);
        return;
    }
    // A release without a press does nothing. Both flags are cleared before the handlers, so
    // isDragging() is already false inside onDragFinished.
    if (!pressed_) return;
    pressed_ = false;
    bool wasDragging = dragging_;
    dragging_ = false;
    if (wasDragging) onDragFinished.Invoke();
    GameObject* c = contentObject();
    if (UICenterOnChild* centre = c ? c->GetComponent<UICenterOnChild>() : nullptr; centre && centre->enabled()) {
        velocity_ = glm::vec2(0.0f);
        centre->Recenter();
    } else if (glm::length(velocity_) < 1.0f) {
        // A faster release is left to Update, which calls this once the glide has died down.
        RestrictWithinBounds(false);
    }
}

void UIScrollView::DragScreen(glm::vec2 screenDelta) {
    if (!pressed_) return;
    glm::vec2 a, b;
    UISystem& ui = UISystem::Get();
    // ScreenToLocal maps points, so the delta is the difference of two mapped points; the view's
    // own offset cancels out.
    if (!ui.ScreenToLocal(gameObject(), glm::vec2(0.0f), a) || !ui.ScreenToLocal(gameObject(), screenDelta, b)) return;
    glm::vec2 d = b - a;
    if (!dragging_) {
        dragging_ = true;
        onDragStarted.Invoke();
    }
    MoveRelative(d);
    float dt = std::max(1e-4f, Time::unscaledDeltaTime());
    // Averages with the earlier speed so one jerky frame does not decide the flick; the floor on
    // dt avoids dividing by zero.
    velocity_ = glm::mix(velocity_, Constrain(d) / dt, 0.5f);
}

void UIScrollView::OnPointerPress(bool pressed, const UIPointer&) { Press(pressed); }

void UIScrollView::OnPointerDrag(const UIPointer& p) {
    if (p.dragging) DragScreen(p.delta);
}

void UIScrollView::Update() {
    float dt = Time::unscaledDeltaTime();
    GameObject* c = contentObject();
    if (!c || pressed_) return;
    if (springing_) {
        Transform* t = c->transform();
        glm::vec3 pos = t->localPosition();
        // Exponential approach that cannot overshoot, however long the frame: strength 12 at 60
        // frames per second covers about 18% of the remaining way each frame.
        float k = 1.0f - std::exp(-springStrength_ * dt);
        glm::vec3 next = pos + (springTarget_ - pos) * k;
        if (glm::length(springTarget_ - next) < 0.5f) {
            next = springTarget_;
            springing_ = false;
        }
        t->SetLocalPosition(next);
        return;
    }
    if (glm::length(velocity_) >= 1.0f) {
        // A flick carries on and slows down; then the content settles inside the view.
        MoveRelative(velocity_ * dt * (momentumAmount / 35.0f));
        // The decay is per second, not per frame, so the frame rate matters little: at
        // momentumAmount 35 a release at 900 units per second glides roughly 100 units.
        velocity_ *= std::exp(-9.0f * dt);
        if (glm::length(velocity_) < 1.0f) {
            velocity_ = glm::vec2(0.0f);
            RestrictWithinBounds(false);
        }
    }
}
