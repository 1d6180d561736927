/*
 * Draws the current ad state and routes the pointer by that same state, which both sides read
 * afresh from AdDisplay on each call. ButtonRect is the shared geometry: HandlePointer tests
 * against it and Draw paints it. Pointer and button coordinates have their origin at the bottom
 * left, while ImGui draws from the top left, so Draw flips y. Without an AdDisplay, all three
 * entry points do nothing and return false where they return a value.
 */
#include "platform/gui/UIAdOverlay.h"

#include <cmath>
#include <cstdio>
#include <string>

#include <imgui.h>

#include "platform/ads/AdDisplay.h"
#include "platform/engine/Application.h"
#include "platform/render/GuiFrame.h"

namespace {

// Pixels per layout unit, for a layout 720 units high: 1080 pixels give 1.5, and heights of 360 or
// less stay at 0.5.
float Unit(glm::vec2 screen) { return std::max(0.5f, screen.y / 720.0f); }

// Banner strip height in pixels.
float BannerHeight(glm::vec2 screen) { return std::round(60.0f * Unit(screen)); }

ImU32 Col(int r, int g, int b, int a = 255) { return IM_COL32(r, g, b, a); }

// Centres one line of text on a point. The huge width limit and the zero wrap width keep it from
// being cut or wrapped; without a font nothing is drawn.
void Text(ImDrawList* dl, float size, ImVec2 centre, ImU32 col, const char* text) {
    ImFont* font = GuiFrame::Font(size);
    if (!font) return;
    ImVec2 ts = font->CalcTextSizeA(size, 1e9f, 0.0f, text);
    dl->AddText(font, size, ImVec2(centre.x - ts.x * 0.5f, centre.y - ts.y * 0.5f), col, text);
}

}  // namespace

bool UIAdOverlay::ButtonRect(glm::vec2 screen, glm::vec2& min, glm::vec2& max) {
    AdDisplay* ads = AdDisplay::Get();
    if (!ads) return false;
    AdScreenState st = ads->State();
    if (st.fullScreen == AdKind::None) return false;
    float u = Unit(screen);
    glm::vec2 size(180.0f * u, 56.0f * u);
    // Bottom right of the card, which covers the middle 80% of the screen.
    glm::vec2 cardMax(screen.x * 0.9f, screen.y * 0.1f);
    // At 1280x720 the unit is 1 and cardMax is (1152, 72), so the button spans (948, 96) to (1128,
    // 152), 24 units in from the card's corner.
    min = {cardMax.x - size.x - 24.0f * u, cardMax.y + 24.0f * u};
    max = min + size;
    return true;
}

bool UIAdOverlay::HandlePointer(bool down, bool up, glm::vec2 pointer, glm::vec2 screen) {
    AdDisplay* ads = AdDisplay::Get();
    if (!ads) return false;
    AdScreenState st = ads->State();
    if (st.fullScreen != AdKind::None) {
        glm::vec2 a, b;
        // The button acts on release only, and only the release point is tested, not where the
        // press began.
        if (up && ButtonRect(screen, a, b) && pointer.x >= a.x && pointer.x <= b.x && pointer.y >= a.y && pointer.y <= b.y) {
            // This condition must match the one that picks the "Skip" label in Draw, or the button
            // would do something other than what it says.
            if (st.fullScreen == AdKind::Rewarded && !st.rewardEarned && st.secondsLeft > 0.0f) ads->Skip();
            else ads->Close();
        }
        return true;  // the whole screen belongs to the ad
    }
    if (st.bannerVisible && (down || up)) {
        float h = BannerHeight(screen);
        // With y pointing up, a 60-pixel strip on a 720-pixel screen covers y from 660 at the top,
        // or up to 60 at the bottom.
        bool inside = st.bannerPosition == AdPosition::Top ? pointer.y >= screen.y - h : pointer.y <= h;
        // Only a press on the strip is taken; a release there is passed on to the game's UI.
        return inside && down;
    }
    return false;
}

// The banner is painted first and the full-screen ad over it, matching HandlePointer, which checks
// the full-screen ad before the banner. The foreground list puts both above other ImGui windows.
void UIAdOverlay::Draw(glm::vec2 screen) {
    AdDisplay* ads = AdDisplay::Get();
    if (!ads || !GuiFrame::InFrame()) return;
    // With a window a person sees the ads and closes them; headless runs keep the simulated viewer.
    static bool told = false;
    if (!told && !Application::isHeadless()) {
        ads->SetViewerPresent(true);
        told = true;
    }
    AdScreenState st = ads->State();
    ImDrawList* dl = ImGui::GetForegroundDrawList();
    const float u = Unit(screen);
    const float W = screen.x, H = screen.y;
    if (st.bannerVisible) {
        float h = BannerHeight(screen);
        float y0 = st.bannerPosition == AdPosition::Top ? 0.0f : H - h;
        dl->AddRectFilledMultiColor(ImVec2(0, y0), ImVec2(W, y0 + h), Col(32, 92, 160), Col(32, 92, 160), Col(18, 54, 104), Col(18, 54, 104));
        dl->AddRectFilled(ImVec2(8 * u, y0 + h * 0.25f), ImVec2(44 * u, y0 + h * 0.75f), Col(255, 200, 40), 4 * u);
        Text(dl, 16 * u, ImVec2(26 * u, y0 + h * 0.5f), Col(30, 30, 30), "AD");
        Text(dl, 22 * u, ImVec2(W * 0.5f, y0 + h * 0.5f), Col(255, 255, 255), "Keep your city clean - play more Vardello missions!");
    }
    if (st.fullScreen == AdKind::None) return;
    // Only the dark backdrop fades in, over a quarter of a second: at 0.125 s its alpha is 100 of
    // 200. The card is opaque from the first frame.
    float fade = std::min(1.0f, st.shownSeconds / 0.25f);
    dl->AddRectFilled(ImVec2(0, 0), ImVec2(W, H), Col(0, 0, 0, static_cast<int>(200 * fade)));
    ImVec2 c0(W * 0.1f, H * 0.1f), c1(W * 0.9f, H * 0.9f);
    dl->AddRectFilled(c0, c1, Col(250, 246, 236), 18 * u);
    dl->AddRect(c0, c1, Col(255, 200, 40), 18 * u, 0, 4 * u);
    const bool rewarded = st.fullScreen == AdKind::Rewarded;
    Text(dl, 40 * u, ImVec2(W * 0.5f, H * 0.22f), Col(40, 60, 90), rewarded ? "Rewarded video" : "Advertisement");
    Text(dl, 26 * u, ImVec2(W * 0.5f, H * 0.33f), Col(70, 80, 90),
         rewarded ? "Watch to the end to earn your reward" : "The city's finest sweepers are waiting in the garage");
    // A simple animated picture: a sweeper's brush turning.
    ImVec2 pc(W * 0.5f, H * 0.53f);
    float r = 70 * u;
    dl->AddCircleFilled(pc, r, Col(255, 200, 40), 48);
    float t = st.shownSeconds * 4.0f;
    // Eight spokes, 45 degrees (0.785398 radians) apart, turn at 4 radians per second.
    for (int i = 0; i < 8; ++i) {
        float a = t + static_cast<float>(i) * 0.785398f;
        dl->AddLine(pc, ImVec2(pc.x + std::cos(a) * r, pc.y + std::sin(a) * r), Col(120, 80, 20), 4 * u);
    }
    if (rewarded) {
        // A 30-second video with 12 seconds left fills 0.6 of the bar. A length of zero counts as
        // complete, which avoids the division.
        float frac = st.videoSeconds > 0.0f ? 1.0f - st.secondsLeft / st.videoSeconds : 1.0f;
        frac = std::clamp(frac, 0.0f, 1.0f);
        ImVec2 b0(W * 0.2f, H * 0.70f), b1(W * 0.8f, H * 0.70f + 14 * u);
        dl->AddRectFilled(b0, b1, Col(210, 210, 210), 7 * u);
        dl->AddRectFilled(b0, ImVec2(b0.x + (b1.x - b0.x) * frac, b1.y), Col(60, 170, 90), 7 * u);
        char buf[64];
        if (st.rewardEarned || st.secondsLeft <= 0.0f) std::snprintf(buf, sizeof buf, "Reward earned!");
        else std::snprintf(buf, sizeof buf, "Reward in %d s", static_cast<int>(std::ceil(st.secondsLeft)));
        Text(dl, 24 * u, ImVec2(W * 0.5f, H * 0.76f), Col(40, 60, 90), buf);
    }
    glm::vec2 a, b;
    if (ButtonRect(screen, a, b)) {
        // Flips the rectangle to ImGui's downward y: the button's upper edge, b.y, becomes the
        // smaller coordinate.
        ImVec2 p0(a.x, H - b.y), p1(b.x, H - a.y);
        dl->AddRectFilled(p0, p1, Col(40, 120, 200), 10 * u);
        bool skip = rewarded && !st.rewardEarned && st.secondsLeft > 0.0f;
        Text(dl, 24 * u, ImVec2((p0.x + p1.x) * 0.5f, (p0.y + p1.y) * 0.5f), Col(255, 255, 255), skip ? "Skip" : "Close");
    }
}
