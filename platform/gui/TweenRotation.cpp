/*
 * Blends each Euler angle as a plain number and not along the shortest arc: 350 to 10 passes back
 * through 180, and 0 to 720 makes two turns.
 */
#include "platform/gui/TweenRotation.h"

#include "platform/engine/GameObject.h"
#include "platform/gui/UIPanel.h"
#include "platform/gui/UIWidget.h"

REGISTER_COMPONENT(TweenRotation);

void TweenRotation::Bind(ClassBinder<TweenRotation>& b) {
    b.Inherit<UITweener>();
    b.Field("from", &TweenRotation::from);
    b.Field("to", &TweenRotation::to);
}

void TweenRotation::OnUpdate(float eased, bool) {
    transform()->SetLocalEulerAngles(from + (to - from) * eased);
}
