// DejaVu Sans in the ImGui font atlas at a few pixel sizes.
#pragma once

struct ImFont;

namespace GuiFonts {
/// Adds the sizes to the current ImGui context's atlas (ImGui's own font when the file is missing).
void Load();
/// Drops the font handles (the ImGui context that owned them is going away).
void Forget();
/// The loaded size nearest above `pixelSize` (the largest when none is).
ImFont* Nearest(float pixelSize);
}  // namespace GuiFonts
