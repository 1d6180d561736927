/*
 * Gives UI code its fonts, display size and draw list, starting the render module headless if
 * nothing has initialized it. Font and DisplaySize trigger that start. InFrame and DrawList only
 * look at the current state, so DrawList is null outside the GUI pass.
 */
#include "platform/render/GuiFrame.h"

#include <imgui.h>

#include "platform/engine/Application.h"
#include "platform/render/GuiFonts.h"
#include "platform/render/RenderModule.h"

namespace GuiFrame {

void EnsureContext() {
    RenderModule& m = RenderModule::Get();
    // Width and height fall back separately: 0 x 600 becomes 1280 x 600.
    if (!m.initialized()) m.InitHeadless(Screen::width() > 0 ? Screen::width() : 1280,
                                         Screen::height() > 0 ? Screen::height() : 720);
}

ImFont* Font(float pixelSize) {
    EnsureContext();
    return GuiFonts::Nearest(pixelSize);
}

glm::vec2 DisplaySize() {
    EnsureContext();  // the UI asks for the size first: headless runs get their GUI frame from here on
    if (ImGui::GetCurrentContext()) {
        ImVec2 s = ImGui::GetIO().DisplaySize;
        if (s.x > 0 && s.y > 0) return {s.x, s.y};
    }
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

bool InFrame() { return RenderModule::Get().guiFrameOpen(); }

ImDrawList* DrawList() { return InFrame() ? ImGui::GetBackgroundDrawList() : nullptr; }

}  // namespace GuiFrame
