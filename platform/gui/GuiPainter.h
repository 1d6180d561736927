// Immediate-mode drawing for a component's OnGUI: images stretched into rectangles, tinted and
// turned about a pivot, in screen pixels (origin top-left, y down). The tint and the turn stay
// until changed; a component sets what it needs and puts them back (ResetMatrix, white) after.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/engine/Reflection.h"

class GuiPainter {
public:
    /// Tint multiplied into everything drawn after this.
    static void SetColor(const Color& tint);
    static const Color& color();
    /// Turns everything drawn after this by `degrees` (clockwise on screen) about `pivot` (pixels),
    /// after any turn already set.
    static void RotateAroundPivot(float degrees, const glm::vec2& pivot);
    /// No turn.
    static void ResetMatrix();
    /// A screen point through the current turn.
    static glm::vec2 Transform(const glm::vec2& p);

    /// Draws an image ("textures/radar_bg", a PNG under content/) stretched into the rectangle
    /// (x, y, width, height). Without a GPU (headless) or without the image its area is filled in
    /// the tint instead. Nothing is drawn outside the GUI pass.
    static void DrawTexture(const glm::vec4& rect, const std::string& texture);
    /// Pixel size of an image; false when it cannot be read.
    static bool TextureSize(const std::string& texture, int& width, int& height);
};
