// A drawn shape or image filling the widget's rectangle: rectangle, rounded rectangle, circle,
// ring, triangle, diamond, star, or a texture from content/textures. `fillAmount` cuts the sprite
// from the left (or from the bottom) for gauges.
#pragma once

#include <string>

#include "platform/gui/UIWidget.h"

ENGINE_ENUM(UISpriteShape, Rectangle, RoundedRectangle, Circle, Ring, Triangle, Diamond, Star, Texture);
ENGINE_ENUM(UIFillDirection, Horizontal, Vertical);

class UISprite : public UIWidget {
    COMPONENT_CLASS(UISprite);

    UISpriteShape shape = UISpriteShape::Rectangle;
    float cornerRadius = 12.0f;     // rounded rectangle, virtual pixels
    float thickness = 6.0f;         // ring width and outline width, virtual pixels
    std::string texture;            // "textures/ui_logo" (a PNG under content/); used by Texture
    float fillAmount = 1.0f;        // 0..1 of the rectangle drawn
    UIFillDirection fillDirection = UIFillDirection::Horizontal;
    bool outline = false;           // draw an outline in outlineColor around the shape
    Color outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    Color gradientColor{1.0f, 1.0f, 1.0f, 1.0f};  // rectangle: colour multiplier at the bottom edge

    void Draw(const UIDrawContext& ctx) override;
};
