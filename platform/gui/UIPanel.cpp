/*
 * Registers the panel component and exposes its four fields to the engine's reflection by name.
 */
#include "platform/gui/UIPanel.h"

REGISTER_COMPONENT(UIPanel);

void UIPanel::Bind(ClassBinder<UIPanel>& b) {
    b.Inherit<Component>();
    b.Field("depth", &UIPanel::depth);
    b.Field("alpha", &UIPanel::alpha);
    b.Field("clipping", &UIPanel::clipping);
    b.Field("clipSize", &UIPanel::clipSize);
}
