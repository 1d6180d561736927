/*
 * Passes presses and drags on an item to the assigned scroll view or, without one, to a view found
 * from the parent upwards; a missing or disabled view receives nothing.
 */
#include "platform/gui/UIDragScrollView.h"

#include "platform/engine/GameObject.h"
#include "platform/gui/UIScrollView.h"

REGISTER_COMPONENT(UIDragScrollView);

void UIDragScrollView::Bind(ClassBinder<UIDragScrollView>& b) {
    b.Inherit<UIInteractive>();
    b.Field("scrollView", &UIDragScrollView::scrollView);
}

UIScrollView* UIDragScrollView::View() const {
    if (UIScrollView* v = scrollView.Get()) return v;
    Transform* p = transform()->parent();
    return p ? p->gameObject()->GetComponentInParent<UIScrollView>() : nullptr;
}

void UIDragScrollView::OnPointerPress(bool pressed, const UIPointer&) {
    if (UIScrollView* v = View(); v && v->enabled()) v->Press(pressed);
}

void UIDragScrollView::OnPointerDrag(const UIPointer& p) {
    // Movement below the drag threshold is dropped, so a slightly shaky tap does not scroll.
    if (!p.dragging) return;
    if (UIScrollView* v = View(); v && v->enabled()) v->DragScreen(p.delta);
}
