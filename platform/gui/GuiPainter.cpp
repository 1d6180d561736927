#include "platform/gui/GuiPainter.h"

#include <cmath>

#include <imgui.h>

#include "platform/gui/UITextureCache.h"
#include "platform/render/GuiFrame.h"

namespace {

struct PainterState {
    Color tint;
    // Rows of the 2D affine turn: x' = a.x * x + a.y * y + a.z, y' = b.x * x + b.y * y + b.z.
    glm::vec3 a{1.0f, 0.0f, 0.0f};
    glm::vec3 b{0.0f, 1.0f, 0.0f};
};

PainterState& State() {
    static PainterState state;
    return state;
}

ImU32 Pack(const Color& c) {
    auto ch = [](float v) { return static_cast<int>(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255.0f)); };
    return IM_COL32(ch(c.r), ch(c.g), ch(c.b), ch(c.a));
}

}  // namespace

void GuiPainter::SetColor(const Color& tint) { State().tint = tint; }

const Color& GuiPainter::color() { return State().tint; }

void GuiPainter::RotateAroundPivot(float degrees, const glm::vec2& pivot) {
    // New turn R about the pivot applied after the current one M: M' = T(p) R T(-p) M.
    const float r = glm::radians(degrees);
    const float c = std::cos(r), s = std::sin(r);
    PainterState& st = State();
    const glm::vec3 a = st.a, b = st.b;
    // Rows of T(p) R T(-p): (c, -s, px - c px + s py), (s, c, py - s px - c py); y points down,
    // so a positive angle turns clockwise on screen.
    const glm::vec3 ra(c, -s, pivot.x - c * pivot.x + s * pivot.y);
    const glm::vec3 rb(s, c, pivot.y - s * pivot.x - c * pivot.y);
    st.a = glm::vec3(ra.x * a.x + ra.y * b.x, ra.x * a.y + ra.y * b.y, ra.x * a.z + ra.y * b.z + ra.z);
    st.b = glm::vec3(rb.x * a.x + rb.y * b.x, rb.x * a.y + rb.y * b.y, rb.x * a.z + rb.y * b.z + rb.z);
}

void GuiPainter::ResetMatrix() {
    State().a = glm::vec3(1.0f, 0.0f, 0.0f);
    State().b = glm::vec3(0.0f, 1.0f, 0.0f);
}

glm::vec2 GuiPainter::Transform(const glm::vec2& p) {
    const PainterState& st = State();
    return {st.a.x * p.x + st.a.y * p.y + st.a.z, st.b.x * p.x + st.b.y * p.y + st.b.z};
}

void GuiPainter::DrawTexture(const glm::vec4& rect, const std::string& texture) {
    ImDrawList* dl = GuiFrame::DrawList();
    if (!dl) return;
    auto V = [](glm::vec2 p) { return ImVec2(p.x, p.y); };
    const ImVec2 p0 = V(Transform({rect.x, rect.y}));
    const ImVec2 p1 = V(Transform({rect.x + rect.z, rect.y}));
    const ImVec2 p2 = V(Transform({rect.x + rect.z, rect.y + rect.w}));
    const ImVec2 p3 = V(Transform({rect.x, rect.y + rect.w}));
    const ImU32 col = Pack(State().tint);
    if (void* tex = UITextureCache::Get(texture)) {
        dl->AddImageQuad(tex, p0, p1, p2, p3, ImVec2(0, 0), ImVec2(1, 0), ImVec2(1, 1), ImVec2(0, 1), col);
    } else {
        dl->AddQuadFilled(p0, p1, p2, p3, col);
    }
}

bool GuiPainter::TextureSize(const std::string& texture, int& width, int& height) {
    return UITextureCache::Size(texture, width, height);
}
