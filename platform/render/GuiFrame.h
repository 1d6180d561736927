// What the UI toolkit needs from the ImGui frame: the fonts by size and the display size.
#pragma once

#include <glm/glm.hpp>

struct ImFont;
struct ImDrawList;

namespace GuiFrame {
/// Creates the ImGui context with the fonts when none exists yet (headless runs and tests).
void EnsureContext();
/// DejaVu Sans loaded at the size nearest to `pixelSize`; draw it at any size with
/// ImDrawList::AddText(font, size, ...). Never null once a context exists.
ImFont* Font(float pixelSize);
/// Display size in pixels (the window's drawable size, or the virtual screen when headless);
/// creates the headless GUI frame when nothing has yet.
glm::vec2 DisplaySize();
/// True between the start and the end of the GUI pass (ImGui::NewFrame .. ImGui::Render).
bool InFrame();
/// The draw list the UI toolkit draws into (behind ImGui's own windows); valid in the frame.
ImDrawList* DrawList();
}  // namespace GuiFrame
