/*
 * Works out a widget's size, local rectangle and tinted colour, and supplies the draw context's
 * colour packing and font lookup.
 */
#include "platform/gui/UIWidget.h"

#include <imgui.h>

#include "platform/gui/UIDrawContext.h"
#include "platform/render/GuiFrame.h"

REGISTER_COMPONENT(UIWidget);

void UIWidget::Bind(ClassBinder<UIWidget>& b) {
    b.Inherit<Component>();
    b.Field("width", &UIWidget::width);
    b.Field("height", &UIWidget::height);
    b.Field("depth", &UIWidget::depth);
    b.Field("pivot", &UIWidget::pivot);
    b.Field("anchor", &UIWidget::anchor);
    b.Field("color", &UIWidget::color);
    b.Field("alpha", &UIWidget::alpha);
}

glm::vec2 UIWidget::size() const {
    bool sx = anchor == UIAnchor::Stretch || anchor == UIAnchor::StretchHorizontal;
    bool sy = anchor == UIAnchor::Stretch || anchor == UIAnchor::StretchVertical;
    return {sx ? size_.x : width, sy ? size_.y : height};
}

// The pivot sits at the local origin: a 100 by 40 widget with pivot (0.5, 0) spans (-50, 0) to
// (50, 40).
UIRect UIWidget::localRect() const {
    glm::vec2 s = size();
    UIRect r;
    r.min = -pivot * s;
    r.max = r.min + s;
    return r;
}

Color UIWidget::finalColor() const {
    return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a};
}

uint32_t UIDrawContext::Pack(const Color& c) const {
    // Clamping keeps a channel above 1 from spilling into its neighbour's bits; adding 0.5 rounds,
    // so 0.5 becomes 128. The context's alpha scales opacity only.
    auto ch = [](float v) { return static_cast<uint32_t>(glm::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return IM_COL32(ch(c.r), ch(c.g), ch(c.b), ch(c.a * alpha));
}

ImFont* UIDrawContext::Font(float pixelSize) { return GuiFrame::Font(pixelSize); }
