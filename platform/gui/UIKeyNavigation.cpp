/*
 * Registers the component and binds its six settings by name on top of Component's own; no
 * selection logic runs here.
 */
#include "platform/gui/UIKeyNavigation.h"

REGISTER_COMPONENT(UIKeyNavigation);

void UIKeyNavigation::Bind(ClassBinder<UIKeyNavigation>& b) {
    b.Inherit<Component>();
    // The bound name is a separate string, so renaming a member does not change it.
    b.Field("startsSelected", &UIKeyNavigation::startsSelected);
    b.Field("constraint", &UIKeyNavigation::constraint);
    b.Field("onUp", &UIKeyNavigation::onUp);
    b.Field("onDown", &UIKeyNavigation::onDown);
    b.Field("onLeft", &UIKeyNavigation::onLeft);
    b.Field("onRight", &UIKeyNavigation::onRight);
}
