#include "platform/render/GuiFonts.h"

#include <string>
#include <vector>

#include <imgui.h>

#include "platform/engine/FileReader.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

namespace {
// Shipped with the game (content/fonts, with its licence), so a phone has it too.
constexpr const char* kFontFile = "fonts/DejaVuSans.ttf";
constexpr float kSizes[] = {14.0f, 18.0f, 24.0f, 32.0f, 48.0f};
// Latin-1, Latin Extended-A, general punctuation (dashes, quotes, ellipsis), euro sign.
constexpr ImWchar kRanges[] = {0x0020, 0x00FF, 0x0100, 0x017F, 0x2010, 0x2026, 0x20AC, 0x20AC, 0};

struct Loaded { float size; ImFont* font; };
std::vector<Loaded>& Fonts() { static std::vector<Loaded> f; return f; }
// The font file's bytes; the atlas reads them while it builds and keeps no copy of its own.
std::string& FontBytes() { static std::string bytes; return bytes; }
}  // namespace

void GuiFonts::Load() {
    ImGuiIO& io = ImGui::GetIO();
    Fonts().clear();
    std::string path = Resources::ContentFile(kFontFile), error;
    std::string& bytes = FontBytes();
    if (bytes.empty() && !FileReader::Read(path.empty() ? Resources::ContentRoot() + "/" + kFontFile : path, bytes, &error))
        bytes.clear();
    if (!bytes.empty()) {
        for (float size : kSizes) {
            ImFontConfig cfg;
            cfg.OversampleH = 2;
            cfg.OversampleV = 1;
            cfg.FontDataOwnedByAtlas = false;
            if (ImFont* font = io.Fonts->AddFontFromMemoryTTF(bytes.data(), static_cast<int>(bytes.size()), size, &cfg, kRanges))
                Fonts().push_back({size, font});
        }
    }
    if (Fonts().empty()) {
        Log::Warning("GUI: " + (error.empty() ? std::string(kFontFile) + " is not a font" : error) + "; using the built-in font");
        Fonts().push_back({13.0f, io.Fonts->AddFontDefault()});
    }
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
