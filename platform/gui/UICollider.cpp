/*
 * Registers the tap area component and exposes its two fields.
 */
#include "platform/gui/UICollider.h"

REGISTER_COMPONENT(UICollider);

void UICollider::Bind(ClassBinder<UICollider>& b) {
    b.Inherit<Component>();
    b.Field("size", &UICollider::size);
    b.Field("center", &UICollider::center);
}
