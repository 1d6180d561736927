/*
 * Registers the pointer component base, which adds no fields of its own.
 */
#include "platform/gui/UIInteractive.h"

REGISTER_COMPONENT(UIInteractive);

void UIInteractive::Bind(ClassBinder<UIInteractive>& b) { b.Inherit<Component>(); }
