/*
 * Turns a window size into the UI's pixel scale; a root waking up also makes sure the UI system
 * exists.
 */
#include "platform/gui/UIRoot.h"

#include <algorithm>

#include "platform/gui/UISystem.h"

REGISTER_COMPONENT(UIRoot);

void UIRoot::Bind(ClassBinder<UIRoot>& b) {
    b.Inherit<Component>();
    b.Field("virtualWidth", &UIRoot::virtualWidth);
    b.Field("virtualHeight", &UIRoot::virtualHeight);
    b.Field("scaling", &UIRoot::scaling);
    b.Field("order", &UIRoot::order);
}

float UIRoot::ScaleFor(glm::vec2 screen) const {
    float sx = screen.x / std::max(1.0f, virtualWidth);
    float sy = screen.y / std::max(1.0f, virtualHeight);
    float s = 1.0f;
    switch (scaling) {
    // 1920x1200 against 1280x720 gives 1.5 and 1.67; the smaller keeps the whole virtual area
    // visible.
    case UIScaling::Fit: s = std::min(sx, sy); break;
    case UIScaling::FixedHeight: s = sy; break;
    case UIScaling::FixedWidth: s = sx; break;
    case UIScaling::PixelPerfect: s = 1.0f; break;
    }
    // CanvasFor divides by this, so it must stay above zero.
    return s > 0.0f ? s : 1.0f;
}

// The UI system joins the frame as soon as a UI exists.
void UIRoot::Awake() { UISystem::Get(); }
