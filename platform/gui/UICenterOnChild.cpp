/*
 * Springs a scroll view's content so that one active child ends up in the middle of the view.
 * Recenter chooses the child, CenterOn computes the content's target position, starts the spring,
 * records the child and notifies listeners. Start only raises a flag, and the first Recenter runs
 * in LateUpdate. Without a scroll view above the content, nothing moves and nobody is notified.
 */
#include "platform/gui/UICenterOnChild.h"

#include <cfloat>

#include "platform/engine/GameObject.h"
#include "platform/gui/UIScrollView.h"

REGISTER_COMPONENT(UICenterOnChild);

void UICenterOnChild::Bind(ClassBinder<UICenterOnChild>& b) {
    b.Inherit<Component>();
    b.Field("springStrength", &UICenterOnChild::springStrength);
    b.Field("nextPageThreshold", &UICenterOnChild::nextPageThreshold);
    b.Field("onCenterBindings", &UICenterOnChild::onCenterBindings);
    b.Property("centeredIndex", &UICenterOnChild::centeredIndex);
    b.Message("Recenter", &UICenterOnChild::Recenter);
    b.Message("CenterOnIndex", &UICenterOnChild::CenterOnIndex);
}

// The search begins at the parent, so a scroll view on the content object itself is not
// considered.
UIScrollView* UICenterOnChild::View() const {
    Transform* p = transform()->parent();
    return p ? p->gameObject()->GetComponentInParent<UIScrollView>() : nullptr;
}

// A child's position in the scroll view's local units (the content moves only by translation).
glm::vec2 UICenterOnChild::ChildInView(Transform* child) const {
    glm::vec3 cp = transform()->localPosition();
    glm::vec3 s = transform()->localScale();
    glm::vec3 p = child->localPosition();
    return glm::vec2(cp.x + p.x * s.x, cp.y + p.y * s.y);
}

// Inactive children are not counted: with the first of three hidden, the third has index 1. A
// centred child that is gone or deactivated gives -1.
int32_t UICenterOnChild::centeredIndex() const {
    GameObject* c = centered_.Get();
    if (!c) return -1;
    int32_t index = 0;
    Transform* t = transform();
    for (int i = 0; i < t->childCount(); ++i) {
        GameObject* go = t->GetChild(i)->gameObject();
        if (!go->activeSelf()) continue;
        if (go == c) return index;
        ++index;
    }
    return -1;
}

// Deferred because a UIGrid on the same object may place the children in its own Start, and
// distances measured earlier would be stale.
void UICenterOnChild::Start() { pending_ = true; }

void UICenterOnChild::LateUpdate() {
    if (pending_) {
        pending_ = false;
        Recenter();
    }
}

void UICenterOnChild::Recenter() {
    UIScrollView* view = View();
    if (!view) return;
    glm::vec2 centre = view->viewRect().center();
    Transform* t = transform();
    Transform* best = nullptr;
    float bestDist = FLT_MAX;
    const bool h = view->movement != UIScrollMovement::Vertical;
    const bool v = view->movement != UIScrollMovement::Horizontal;
    for (int i = 0; i < t->childCount(); ++i) {
        Transform* c = t->GetChild(i);
        if (!c->gameObject()->activeSelf()) continue;
        glm::vec2 d = ChildInView(c) - centre;
        float dist = (h ? d.x * d.x : 0.0f) + (v ? d.y * d.y : 0.0f);
        // The strict comparison keeps the earlier child on a tie.
        if (dist < bestDist) { bestDist = dist; best = c; }
    }
    // A long enough drag moves at least one child on from the one centred before.
    if (nextPageThreshold > 0.0f && best && centered_ && best->gameObject() == centered_.Get()) {
        // pressContent_ holds the target of the last CenterOn, so the distance counts from that
        // resting place.
        glm::vec3 moved = t->localPosition() - pressContent_;
        float along = h ? moved.x : moved.y;
        if (std::abs(along) > nextPageThreshold) {
            // Content moved left (x -120) or up (y +120) gives +1, the next child; the opposite
            // directions give -1.
            int32_t idx = centeredIndex() + (along < 0.0f ? 1 : -1) * (h ? 1 : -1);
            int32_t n = 0;
            for (int i = 0; i < t->childCount(); ++i) {
                Transform* c = t->GetChild(i);
                if (!c->gameObject()->activeSelf()) continue;
                // An index before the first or past the last child matches nothing, so the current
                // child is centred again.
                if (n++ == idx) { best = c; break; }
            }
        }
    }
    if (best) CenterOn(best);
}

void UICenterOnChild::CenterOn(Transform* child) {
    UIScrollView* view = View();
    if (!view || !child) return;
    glm::vec2 centre = view->viewRect().center();
    // With the centre at 0 and the child at 100, the content must shift by -100.
    glm::vec2 d = centre - ChildInView(child);
    if (view->movement == UIScrollMovement::Horizontal) d.y = 0.0f;
    else if (view->movement == UIScrollMovement::Vertical) d.x = 0.0f;
    glm::vec3 target = transform()->localPosition() + glm::vec3(d, 0.0f);
    pressContent_ = target;
    view->SpringTo(target, springStrength);
    // Recorded before the notifications, so handlers already see the new child.
    centered_ = child->gameObject();
    onCenter.Invoke();
    SendAll(onCenterBindings, centeredIndex());
}

void UICenterOnChild::CenterOnIndex(int32_t index) {
    Transform* t = transform();
    int32_t n = 0;
    for (int i = 0; i < t->childCount(); ++i) {
        Transform* c = t->GetChild(i);
        if (!c->gameObject()->activeSelf()) continue;
        if (n++ == index) { CenterOn(c); return; }
    }
}
