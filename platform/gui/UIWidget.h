// The rectangle every UI element lives in: size, pivot, anchor to the parent's rectangle, depth
// (higher draws on top within a panel), colour and opacity. A bare UIWidget draws nothing; it
// groups and places its children. Position, rotation and scale come from the object's Transform,
// in virtual pixels of the UIRoot (y up), relative to the anchor point in the parent's rectangle.
#pragma once

#include <glm/glm.hpp>

#include "platform/engine/Component.h"

struct UIDrawContext;

ENGINE_ENUM(UIAnchor, None, Center, Left, Right, Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight,
            Stretch, StretchHorizontal, StretchVertical);

/// A rectangle in a widget's local units.
struct UIRect {
    glm::vec2 min{0.0f}, max{0.0f};
    glm::vec2 center() const { return (min + max) * 0.5f; }
    glm::vec2 size() const { return max - min; }
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

class UIWidget : public Component {
    COMPONENT_CLASS(UIWidget);

    float width = 100.0f;              // virtual pixels; for stretched axes: added to the parent's size
    float height = 100.0f;
    int32_t depth = 0;                 // draw order within the panel, higher on top
    glm::vec2 pivot{0.5f, 0.5f};       // 0..1 within the rectangle: the point the transform places
    UIAnchor anchor = UIAnchor::None;  // point of the parent's rectangle the position is measured from
    Color color;                       // tint; its alpha multiplies into every child
    float alpha = 1.0f;                // opacity 0..1, multiplies into every child

    /// Size in virtual pixels; stretched axes take the parent's size from the last layout.
    glm::vec2 size() const;
    /// The rectangle in local units around the pivot.
    UIRect localRect() const;
    /// Colour with the button tint applied.
    Color finalColor() const;

    /// Draws the widget; the base draws nothing.
    virtual void Draw(const UIDrawContext& ctx) { (void)ctx; }

    // Set by the toolkit.
    Color tint_{1.0f, 1.0f, 1.0f, 1.0f};  // pressed / disabled look of a button
    glm::vec2 size_{100.0f, 100.0f};  // stretched size from the last layout
};
