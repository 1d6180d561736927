/*
 * Draws a widget's rectangle as one of several shapes through ImGui's draw list. Draw first
 * shrinks the local rectangle by the fill, then converts its corners to draw-list pixels, and the
 * shapes are built from those corners, their centre and half extents. The result is laid out
 * axis-aligned; UISystem applies rotation and uneven scale to the finished vertices afterwards.
 */
#include "platform/gui/UISprite.h"

#include <cmath>

#include <imgui.h>

#include "platform/gui/UIDrawContext.h"
#include "platform/gui/UITextureCache.h"

REGISTER_COMPONENT(UISprite);

void UISprite::Bind(ClassBinder<UISprite>& b) {
    b.Inherit<UIWidget>();
    b.Field("shape", &UISprite::shape);
    b.Field("cornerRadius", &UISprite::cornerRadius);
    b.Field("thickness", &UISprite::thickness);
    b.Field("texture", &UISprite::texture);
    b.Field("fillAmount", &UISprite::fillAmount);
    b.Field("fillDirection", &UISprite::fillDirection);
    b.Field("outline", &UISprite::outline);
    b.Field("outlineColor", &UISprite::outlineColor);
    b.Field("gradientColor", &UISprite::gradientColor);
}

namespace {

ImVec2 V(glm::vec2 p) { return ImVec2(p.x, p.y); }

// Points of a regular shape inscribed in the rectangle [a, b] (draw-list pixels).
void EllipsePoints(ImVector<ImVec2>& pts, glm::vec2 c, glm::vec2 r, int segments) {
    // The last point stops one step before the full circle; the closed polyline and the convex
    // fill join it to the first.
    for (int i = 0; i < segments; ++i) {
        float t = 6.2831853f * static_cast<float>(i) / static_cast<float>(segments);
        pts.push_back(ImVec2(c.x + std::cos(t) * r.x, c.y + std::sin(t) * r.y));
    }
}

}  // namespace

void UISprite::Draw(const UIDrawContext& ctx) {
    ImDrawList* dl = ctx.drawList;
    UIRect r = localRect();
    float fill = glm::clamp(fillAmount, 0.0f, 1.0f);
    if (fill <= 0.0f) return;
    if (fill < 1.0f) {
        // A 200 wide sprite at fill 0.25 keeps its left 50 units; shapes are then fitted into that
        // smaller rectangle.
        if (fillDirection == UIFillDirection::Horizontal) r.max.x = r.min.x + (r.max.x - r.min.x) * fill;
        else r.max.y = r.min.y + (r.max.y - r.min.y) * fill;
    }
    // Draw-list pixels: local y up becomes y down.
    glm::vec2 a = ctx.ToScreen({r.min.x, r.max.y});
    // Because y flips, a is the top left and b the bottom right corner; the shapes below rely on
    // a.y being the smaller.
    glm::vec2 b = ctx.ToScreen({r.max.x, r.min.y});
    glm::vec2 c = (a + b) * 0.5f;
    glm::vec2 half = (b - a) * 0.5f;
    Color fc = finalColor();
    uint32_t col = ctx.Pack(fc);
    uint32_t ocol = ctx.Pack(outlineColor);
    float px = ctx.scale;
    float line = std::max(1.0f, thickness * px);
    static ImVector<ImVec2> pts;  // reused: a steady frame allocates nothing
    // The buffer is shared by all sprites, so it must start empty; resize(0) keeps its memory,
    // whereas ImVector's clear() would free it.
    pts.resize(0);

    switch (shape) {
    case UISpriteShape::Rectangle:
        if (gradientColor == Color{}) dl->AddRectFilled(V(a), V(b), col);
        else {
            Color bottom{fc.r * gradientColor.r, fc.g * gradientColor.g, fc.b * gradientColor.b, fc.a * gradientColor.a};
            uint32_t bcol = ctx.Pack(bottom);
            // Corner colours go clockwise from the top left, so the first two are the top edge.
            dl->AddRectFilledMultiColor(V(a), V(b), col, col, bcol, bcol);
        }
        if (outline) dl->AddRect(V(a), V(b), ocol, 0.0f, 0, line);
        break;
    case UISpriteShape::RoundedRectangle: {
        float rad = std::min(cornerRadius * px, std::min(half.x, half.y));
        dl->AddRectFilled(V(a), V(b), col, rad);
        if (outline) dl->AddRect(V(a), V(b), ocol, rad, 0, line);
        break;
    }
    case UISpriteShape::Circle:
    case UISpriteShape::Ring: {
        // Larger shapes get more segments: half extent 40 gives 30, and anything under 16 gets 12.
        int seg = glm::clamp(static_cast<int>(std::max(half.x, half.y) * 0.75f), 12, 64);
        EllipsePoints(pts, c, glm::abs(half), seg);
        if (shape == UISpriteShape::Circle) {
            dl->AddConvexPolyFilled(pts.Data, pts.Size, col);
            if (outline) dl->AddPolyline(pts.Data, pts.Size, ocol, ImDrawFlags_Closed, line);
        } else {
            glm::vec2 inner = glm::abs(half) - glm::vec2(line * 0.5f);
            pts.resize(0);
            EllipsePoints(pts, c, glm::max(inner, glm::vec2(0.0f)), seg);
            dl->AddPolyline(pts.Data, pts.Size, col, ImDrawFlags_Closed, line);
        }
        break;
    }
    case UISpriteShape::Triangle:
        dl->AddTriangleFilled(ImVec2(c.x, a.y), ImVec2(b.x, b.y), ImVec2(a.x, b.y), col);
        if (outline) dl->AddTriangle(ImVec2(c.x, a.y), ImVec2(b.x, b.y), ImVec2(a.x, b.y), ocol, line);
        break;
    case UISpriteShape::Diamond:
        dl->AddQuadFilled(ImVec2(c.x, a.y), ImVec2(b.x, c.y), ImVec2(c.x, b.y), ImVec2(a.x, c.y), col);
        if (outline) dl->AddQuad(ImVec2(c.x, a.y), ImVec2(b.x, c.y), ImVec2(c.x, b.y), ImVec2(a.x, c.y), ocol, line);
        break;
    case UISpriteShape::Star: {
        // Five points: a convex inner pentagon plus one triangle per point.
        glm::vec2 ro = glm::abs(half), ri = ro * 0.45f;
        ImVec2 outer[5], inner[5];
        for (int i = 0; i < 5; ++i) {
            // Starts at -90 degrees, which points up as y grows downwards; outer points are 72
            // degrees apart, inner ones 36 further on.
            float to = -1.5707963f + 6.2831853f * static_cast<float>(i) / 5.0f;
            float ti = to + 3.14159265f / 5.0f;
            outer[i] = ImVec2(c.x + std::cos(to) * ro.x, c.y + std::sin(to) * ro.y);
            inner[i] = ImVec2(c.x + std::cos(ti) * ri.x, c.y + std::sin(ti) * ri.y);
        }
        dl->AddConvexPolyFilled(inner, 5, col);
        // Each tip stands on the inner points either side of it; for i = 0 those are inner[4] and
        // inner[0].
        for (int i = 0; i < 5; ++i) dl->AddTriangleFilled(inner[(i + 4) % 5], outer[i], inner[i], col);
        if (outline) {
            for (int i = 0; i < 5; ++i) { pts.push_back(outer[i]); pts.push_back(inner[i]); }
            dl->AddPolyline(pts.Data, pts.Size, ocol, ImDrawFlags_Closed, line);
        }
        break;
    }
    case UISpriteShape::Texture: {
        void* tex = UITextureCache::Get(texture);
        if (tex) {
            // Texture coordinates are cut along with the rectangle so the image is not squeezed:
            // vertical fill 0.25 shows v from 0.75 to 1.
            float u = 1.0f, v = 1.0f;
            if (fill < 1.0f) {
                if (fillDirection == UIFillDirection::Horizontal) u = fill;
                else v = fill;
            }
            // Vertical fill grows from the bottom: the image's lower part shows first.
            ImVec2 uv0(0.0f, fillDirection == UIFillDirection::Vertical ? 1.0f - v : 0.0f);
            ImVec2 uv1(u, 1.0f);
            dl->AddImage(tex, V(a), V(b), uv0, uv1, col);
        } else {
            dl->AddRectFilled(V(a), V(b), col);  // no image (headless or missing file): its area
        }
        if (outline) dl->AddRect(V(a), V(b), ocol, 0.0f, 0, line);
        break;
    }
    }
}
