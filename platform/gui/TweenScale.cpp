/*
 * Blends the scale separately on each axis and overwrites the local scale, so other code that
 * scales the same object competes with it.
 */
#include "platform/gui/TweenScale.h"

#include "platform/engine/GameObject.h"
#include "platform/gui/UIPanel.h"
#include "platform/gui/UIWidget.h"

REGISTER_COMPONENT(TweenScale);

void TweenScale::Bind(ClassBinder<TweenScale>& b) {
    b.Inherit<UITweener>();
    b.Field("from", &TweenScale::from);
    b.Field("to", &TweenScale::to);
}

void TweenScale::OnUpdate(float eased, bool) {
    transform()->SetLocalScale(from + (to - from) * eased);
}
