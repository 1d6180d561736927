// What a widget draws with: the GUI frame's draw list and the mapping from the widget's local
// units (virtual pixels, y up, origin at the widget's pivot) to the draw list's pixels (y down).
// The UI system straightens rotation and uneven scale afterwards by transforming the vertices, so
// widgets always draw axis-aligned at one uniform scale.
#pragma once

#include <glm/glm.hpp>

#include "platform/engine/Reflection.h"

struct ImDrawList;
struct ImFont;

struct UIDrawContext {
    ImDrawList* drawList = nullptr;
    glm::vec2 origin{0.0f};  // the widget's local origin, in draw-list pixels
    float scale = 1.0f;      // draw-list pixels per local unit
    float alpha = 1.0f;      // inherited opacity, 0..1

    glm::vec2 ToScreen(glm::vec2 local) const { return {origin.x + local.x * scale, origin.y - local.y * scale}; }
    /// Packs a colour with the inherited opacity for the draw list.
    uint32_t Pack(const Color& c) const;
    /// The UI font for a text of `pixelSize` pixels on screen.
    static ImFont* Font(float pixelSize);
};
