/*
 * Blends linearly between two opacities and writes the result to one component: a widget if the
 * object has one, otherwise a panel, otherwise nothing.
 */
#include "platform/gui/TweenAlpha.h"

#include "platform/engine/GameObject.h"
#include "platform/gui/UIPanel.h"
#include "platform/gui/UIWidget.h"

REGISTER_COMPONENT(TweenAlpha);

void TweenAlpha::Bind(ClassBinder<TweenAlpha>& b) {
    b.Inherit<UITweener>();
    b.Field("from", &TweenAlpha::from);
    b.Field("to", &TweenAlpha::to);
}

void TweenAlpha::OnUpdate(float eased, bool) {
    // From 1 to 0, an eased value of 0.25 gives 0.75.
    float a = from + (to - from) * eased;
    if (UIWidget* w = gameObject()->GetComponent<UIWidget>()) w->alpha = a;
    else if (UIPanel* p = gameObject()->GetComponent<UIPanel>()) p->alpha = a;
}
