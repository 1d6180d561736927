/*
 * Loads one typeface at several pixel sizes into the current ImGui atlas and answers size requests
 * from a shared static list of handles. Load needs a current ImGui context and fills the list,
 * Nearest searches it, and Forget empties it before the handles go stale.
 */
#include "platform/render/GuiFonts.h"

#include <cstdio>
#include <vector>

#include <imgui.h>

#include "platform/engine/Log.h"

namespace {
constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr float kSizes[] = {14.0f, 18.0f, 24.0f, 32.0f, 48.0f};
// Latin-1, Latin Extended-A, general punctuation (dashes, quotes, ellipsis), euro sign.
constexpr ImWchar kRanges[] = {0x0020, 0x00FF, 0x0100, 0x017F, 0x2010, 0x2026, 0x20AC, 0x20AC, 0};

struct Loaded { float size; ImFont* font; };
std::vector<Loaded>& Fonts() { static std::vector<Loaded> f; return f; }
}  // namespace

void GuiFonts::Load() {
    ImGuiIO& io = ImGui::GetIO();
    Fonts().clear();
    // ImGui asserts on a missing font file in debug builds, so the file is probed first.
    if (std::FILE* f = std::fopen(kFontFile, "rb")) {
        std::fclose(f);
        for (float size : kSizes) {
            ImFontConfig cfg;
            cfg.OversampleH = 2;
            cfg.OversampleV = 1;
            if (ImFont* font = io.Fonts->AddFontFromFileTTF(kFontFile, size, &cfg, kRanges))
                Fonts().push_back({size, font});
        }
    }
    if (Fonts().empty()) {
        Log::Warning(std::string("GUI: font ") + kFontFile + " not found (package fonts-dejavu-core); using the built-in font");
        Fonts().push_back({13.0f, io.Fonts->AddFontDefault()});
    }
    // Index 1 is the 18 px font when every size loaded; the built-in fallback leaves only index 0.
    io.FontDefault = Fonts().size() > 1 ? Fonts()[1].font : Fonts()[0].font;
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);  // builds the atlas now, headless runs included
}

void GuiFonts::Forget() { Fonts().clear(); }

ImFont* GuiFonts::Nearest(float pixelSize) {
    auto& fonts = Fonts();
    if (fonts.empty()) return ImGui::GetCurrentContext() ? ImGui::GetFont() : nullptr;
    // Relies on the sizes being in ascending order: 20 picks 24, while 60 matches nothing and gets
    // 48.
    for (const Loaded& l : fonts) if (l.size >= pixelSize) return l.font;
    return fonts.back().font;
}
