/*
 * Moves the object along a straight line by writing its local position, so the motion is relative
 * to the parent and replaces whatever position was set before.
 */
#include "platform/gui/TweenPosition.h"

#include "platform/engine/GameObject.h"
#include "platform/gui/UIPanel.h"
#include "platform/gui/UIWidget.h"

REGISTER_COMPONENT(TweenPosition);

void TweenPosition::Bind(ClassBinder<TweenPosition>& b) {
    b.Inherit<UITweener>();
    b.Field("from", &TweenPosition::from);
    b.Field("to", &TweenPosition::to);
}

void TweenPosition::OnUpdate(float eased, bool) {
    transform()->SetLocalPosition(from + (to - from) * eased);
}
