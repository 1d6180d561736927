// The UI toolkit with 100 widgets (sprites of every shape, labels with markup, buttons, a slider,
// playing tweens), headless: the whole frame, the layout alone, a hit test, and allocations per
// steady frame.
#include <benchmark/benchmark.h>

#include <string>

#include "AllocCounter.h"
#include "core/Format.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/gui/TweenRotation.h"
#include "platform/gui/TweenScale.h"
#include "platform/gui/UIButton.h"
#include "platform/gui/UILabel.h"
#include "platform/gui/UIPanel.h"
#include "platform/gui/UIRoot.h"
#include "platform/gui/UISlider.h"
#include "platform/gui/UISprite.h"
#include "platform/gui/UISystem.h"
#include "platform/render/GuiFrame.h"

namespace {

// 100 widgets: 10 rows of a button (sprite + label + tint), a rotating star, a label with colour
// markup and a scaling circle, plus one slider.
void BuildHundredWidgets() {
    // The engine is emptied and all global settings are made before the first object is created,
    // so no widget is built or laid out under what an earlier benchmark left behind.
    Engine::Get().Reset();
    Log::SetEcho(false);
    Application::SetHeadless(true);
    Resources::SetContentRoot(VARDELLO_SOURCE_CONTENT);
    Screen::SetSize(1280, 720);
    GuiFrame::EnsureContext();
    GameObject* root = GameObject::Create("UI Root");
    root->AddComponent<UIRoot>();
    // Counts by hand towards 100: ten rows of 5 make 50, the tiles bring it to 98, and the
    // slider's track and fill are the last two.
    int widgets = 0;
    for (int row = 0; row < 10; ++row) {
        GameObject* line = GameObject::Create("Row", root->transform());
        line->AddComponent<UIPanel>()->depth = row;
        // Rows lie 62 units apart, from y = 300 for row 0 down to 300 - 558 = -258 for row 9. The
        // hit test repeats this arithmetic, so change both together.
        line->transform()->SetLocalPosition({0.0f, 300.0f - 62.0f * row, 0.0f});
        GameObject* button = GameObject::Create("Button", line->transform());
        button->transform()->SetLocalPosition({-450, 0, 0});
        auto* s = button->AddComponent<UISprite>();
        s->shape = UISpriteShape::RoundedRectangle;
        s->width = 220;
        s->height = 52;
        button->AddComponent<UIButton>();
        auto* bl = GameObject::Create("Label", button->transform())->AddComponent<UILabel>();
        bl->text = "Button " + std::to_string(row);
        // The caption shares a panel with the button's sprite, so its order there is set by depth
        // rather than left to creation order.
        bl->depth = 1;
        GameObject* star = GameObject::Create("Star", line->transform());
        star->transform()->SetLocalPosition({-200, 0, 0});
        auto* ss = star->AddComponent<UISprite>();
        ss->shape = UISpriteShape::Star;
        ss->width = ss->height = 56;
        auto* spin = star->AddComponent<TweenRotation>();
        // 360 degrees is a full turn, so a loop that starts at zero begins again without a visible
        // jump.
        spin->to = {0, 0, 360};
        spin->style = UITweenStyle::Loop;
        auto* text = GameObject::Create("Text", line->transform())->AddComponent<UILabel>();
        text->transform()->SetLocalPosition({150, 0, 0});
        text->width = 420;
        text->height = 56;
        text->fontSize = 20;
        // Row 3 reads "Cargo 30% full, water low" with two coloured runs, which makes the label go
        // through the markup code twice per line.
        text->text = "Cargo [ffd040]" + std::to_string(row * 10) + "%[-] full, water [40c0ff]low[-]";
        GameObject* dot = GameObject::Create("Dot", line->transform());
        dot->transform()->SetLocalPosition({480, 0, 0});
        auto* ds = dot->AddComponent<UISprite>();
        ds->shape = (row % 2) ? UISpriteShape::Circle : UISpriteShape::Ring;
        ds->width = ds->height = 40;
        auto* pulse = dot->AddComponent<TweenScale>();
        // The scale swings between 0.8 and 1.2, so the 40-unit dot ranges from 32 to 48 and keeps
        // changing for as long as frames run.
        pulse->from = glm::vec3(0.8f);
        pulse->to = glm::vec3(1.2f);
        pulse->style = UITweenStyle::PingPong;
        widgets += 5;
    }
    // Fill up to 100 with a grid of small tiles and one slider.
    GameObject* tiles = GameObject::Create("Tiles", root->transform());
    tiles->transform()->SetLocalPosition({-600, -330, 0});
    // Runs from 50 up to 97, adding 48 tiles, and stops at 98 to leave room for the slider's two
    // sprites.
    while (widgets < 98) {
        GameObject* t = GameObject::Create("Tile", tiles->transform());
        // Tiles 20 wide at a pitch of 26 leave gaps of 6. The last offset is 26 * 47 = 1222, which
        // from the parent's -600 ends at x = 622, inside the half width of 640.
        t->transform()->SetLocalPosition({26.0f * (widgets - 50), 0, 0});
        auto* ts = t->AddComponent<UISprite>();
        ts->width = ts->height = 20;
        // Cycles through the enum values 0 to 6, starting at 50 % 7 = 1. The enum must keep at
        // least seven consecutive values from zero for this cast to name real shapes.
        ts->shape = static_cast<UISpriteShape>(widgets % 7);
        ++widgets;
    }
    GameObject* slider = GameObject::Create("Slider", root->transform());
    slider->transform()->SetLocalPosition({0, -290, 0});
    slider->AddComponent<UISprite>()->width = 400;
    GameObject* fill = GameObject::Create("Fill", slider->transform());
    auto* fs = fill->AddComponent<UISprite>();
    fs->width = 400;
    // The slider is handed the fill sprite's pointer, so that sprite has to exist first. Track and
    // fill are both 400 wide.
    slider->AddComponent<UISlider>()->foreground = fs;
}

// Input is advanced before the engine frame that may read it. Both GUI frame benchmarks come
// through here, so their times cover the same sequence and can be subtracted.
void RunFrame() {
    Input::BeginFrame();
    Engine::Get().RunFrame(1.0f / 60.0f);
}

void BM_GuiFrame100Widgets(benchmark::State& state) {
    BuildHundredWidgets();
    for (int i = 0; i < 10; ++i) RunFrame();
    uint64_t before = AllocCount();
    int64_t frames = 0;
    for (auto _ : state) {
        RunFrame();
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(AllocCount() - before) / static_cast<double>(frames);
    // Must be read before the Reset below, while the widgets of the last frame still exist. It
    // shows how many of the 100 were really drawn.
    state.counters["widgets_drawn"] = UISystem::Get().drawnWidgets();
    Engine::Get().Reset();
}
BENCHMARK(BM_GuiFrame100Widgets)->Unit(benchmark::kMicrosecond);

void BM_GuiLayout100Widgets(benchmark::State& state) {
    BuildHundredWidgets();
    // One full frame first, so the timed calls repeat the layout of a scene that has already been
    // set up. No frame runs inside the loop, so engine time stands still there.
    RunFrame();
    for (auto _ : state) UISystem::Get().UpdateLayout();
    Engine::Get().Reset();
}
BENCHMARK(BM_GuiLayout100Widgets)->Unit(benchmark::kMicrosecond);

void BM_GuiHitTest100Widgets(benchmark::State& state) {
    BuildHundredWidgets();
    RunFrame();
    // Screen centre (640, 360) plus the button's offsets gives (190, 102), with y growing upwards
    // as in the layout above.
    glm::vec2 p(640 - 450, 360 + 300 - 62 * 9);  // the bottom button: the last panel
    for (auto _ : state) benchmark::DoNotOptimize(UISystem::Get().HitTest(p));
    Engine::Get().Reset();
}
BENCHMARK(BM_GuiHitTest100Widgets)->Unit(benchmark::kNanosecond);

// The baseline: a root with nothing under it. Its time is the fixed cost contained in the
// 100-widget frame.
void BM_GuiFrameNoWidgets(benchmark::State& state) {
    Engine::Get().Reset();
    GuiFrame::EnsureContext();
    GameObject::Create("UI Root")->AddComponent<UIRoot>();
    for (int i = 0; i < 10; ++i) RunFrame();
    for (auto _ : state) RunFrame();
    Engine::Get().Reset();
}
BENCHMARK(BM_GuiFrameNoWidgets)->Unit(benchmark::kMicrosecond);

// The mission timer's text, written every GUI pass: into a reused string, and as a new string.
void BM_FormatTimerText(benchmark::State& state) {
    std::string out;
    const std::string format = "Time elapsed: [ff0000]{0:00}:{1:00}.{2:00}[-]";
    int i = 0;
    // Writes "Time elapsed: [ff0000]01:05.23[-]" once before counting, so the string already has
    // its capacity when the loop starts.
    FormatTo(out, format, 1, 5, 23);
    uint64_t before = AllocCount();
    for (auto _ : state) {
        // Every value stays below 100 and is padded to two digits, so the text keeps one length
        // and never outgrows the buffer. At i = 61 it shows 01:01.61.
        FormatTo(out, format, i % 60, (i / 60) % 60, i % 100);
        benchmark::DoNotOptimize(out.data());
        ++i;
    }
    state.counters["allocs_per_call"] = static_cast<double>(AllocCount() - before) / static_cast<double>(i);
}
BENCHMARK(BM_FormatTimerText)->Unit(benchmark::kNanosecond);

void BM_FormatNewString(benchmark::State& state) {
    int i = 0;
    uint64_t before = AllocCount();
    for (auto _ : state) {
        // The first pass gives "FPS: 59.94  coins 1,234,567", 27 characters, which is past the
        // usual short-string buffer. A fresh string therefore has to allocate, in contrast to the
        // reused one above.
        std::string s = Format("FPS: {0:##0.00}  coins {1:#,##0}", 59.94 + i % 3, 1234567 + i);
        benchmark::DoNotOptimize(s.data());
        ++i;
    }
    state.counters["allocs_per_call"] = static_cast<double>(AllocCount() - before) / static_cast<double>(i);
}
BENCHMARK(BM_FormatNewString)->Unit(benchmark::kNanosecond);

}  // namespace
