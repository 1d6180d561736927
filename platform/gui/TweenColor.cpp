/*
 * Blends the four colour channels separately, alpha included, and writes the result to the
 * object's widget. An object without a widget is left unchanged, with no error.
 */
#include "platform/gui/TweenColor.h"

#include "platform/engine/GameObject.h"
#include "platform/gui/UIPanel.h"
#include "platform/gui/UIWidget.h"

REGISTER_COMPONENT(TweenColor);

void TweenColor::Bind(ClassBinder<TweenColor>& b) {
    b.Inherit<UITweener>();
    b.Field("from", &TweenColor::from);
    b.Field("to", &TweenColor::to);
}

void TweenColor::OnUpdate(float eased, bool) {
    Color c{from.r + (to.r - from.r) * eased, from.g + (to.g - from.g) * eased, from.b + (to.b - from.b) * eased,
            from.a + (to.a - from.a) * eased};
    if (UIWidget* w = gameObject()->GetComponent<UIWidget>()) w->color = c;
}
