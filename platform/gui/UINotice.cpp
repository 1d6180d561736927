/*
 * Holds a single message with its expiry time and paints it as a centred box near the top of the
 * screen. There is no timer: reading the text through Current, as Draw does each time, is what
 * drops an expired message.
 */
#include "platform/gui/UINotice.h"

#include <algorithm>
#include <cmath>

#include <imgui.h>

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/render/GuiFrame.h"

namespace {
struct State {
    std::string text;
    double until = 0.0;  // real time at which it goes
};
State& S() {
    static State s;
    return s;
}
}  // namespace

void UINotice::Show(std::string_view text, float seconds) {
    S().text = std::string(text);
    // A duration below half a second, zero or negative included, is raised to 0.5.
    S().until = Time::realtimeSinceStartup() + std::max(0.5f, seconds);
    Log::Warning("Notice: " + S().text);
}

const std::string& UINotice::Current() {
    if (!S().text.empty() && Time::realtimeSinceStartup() >= S().until) S().text.clear();
    return S().text;
}

void UINotice::Clear() { S() = State{}; }

void UINotice::Draw(glm::vec2 screen) {
    const std::string& text = Current();
    if (text.empty() || !GuiFrame::InFrame()) return;
    // Sizes are made for a screen 720 high: 1440 gives u = 2 and 48-pixel text, while 300 gives
    // 0.5, the lower limit, instead of 0.42.
    const float u = std::max(0.5f, screen.y / 720.0f);
    const float size = 24.0f * u, pad = 14.0f * u;
    ImFont* font = GuiFrame::Font(size);
    if (!font) return;
    ImDrawList* dl = ImGui::GetForegroundDrawList();
    const ImVec2 ts = font->CalcTextSizeA(size, screen.x * 0.8f, screen.x * 0.8f, text.c_str());
    const ImVec2 c0(screen.x * 0.5f - ts.x * 0.5f - pad, 24.0f * u);
    const ImVec2 c1(screen.x * 0.5f + ts.x * 0.5f + pad, 24.0f * u + ts.y + 2.0f * pad);
    dl->AddRectFilled(c0, c1, IM_COL32(120, 24, 24, 235), 10.0f * u);
    dl->AddRect(c0, c1, IM_COL32(255, 210, 90, 255), 10.0f * u, 0, 3.0f * u);
    dl->AddText(font, size, ImVec2(c0.x + pad, c0.y + pad), IM_COL32(255, 255, 255, 255), text.c_str(), nullptr,
                screen.x * 0.8f);
}
