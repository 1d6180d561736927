/*
 * Turns label text into positioned, coloured runs and draws them. Draw first refreshes localised
 * text, then calls ProcessText if an input of the layout has changed. ProcessText picks the font
 * size and line width, and Layout strips the markup, breaks lines and fills plain_, runs_, lines_
 * and printed_. Runs are byte ranges into plain_, so these members must be rebuilt together.
 * Positions stay in virtual pixels until Draw maps them to the screen.
 */
#include "platform/gui/UILabel.h"

#include <cfloat>

#include <imgui.h>

#include "platform/gui/Localization.h"
#include "platform/gui/UIDrawContext.h"

REGISTER_COMPONENT(UILabel);

void UILabel::Bind(ClassBinder<UILabel>& b) {
    b.Inherit<UIWidget>();
    b.Field("text", &UILabel::text);
    b.Field("key", &UILabel::key);
    b.Field("fontSize", &UILabel::fontSize);
    b.Field("alignment", &UILabel::alignment);
    b.Field("verticalAlignment", &UILabel::verticalAlignment);
    b.Field("overflow", &UILabel::overflow);
    b.Field("lineSpacing", &UILabel::lineSpacing);
    b.Field("supportMarkup", &UILabel::supportMarkup);
    b.Field("effect", &UILabel::effect);
    b.Field("effectColor", &UILabel::effectColor);
    b.Field("effectDistance", &UILabel::effectDistance);
    b.Property("printedSize", &UILabel::printedSize);
    b.Property("plainText", &UILabel::plainText);
    b.Property("lineCount", &UILabel::lineCount);
    b.Message("ProcessText", &UILabel::ProcessText);
}

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "[rrggbb]" or "[rrggbbaa]" at `s`; the length of the tag, or 0.
size_t ParseColorTag(std::string_view s, Color& out) {
    if (s.size() < 8 || s[0] != '[') return 0;
    size_t digits = 0;
    while (digits < 8 && digits + 1 < s.size() && HexDigit(s[digits + 1]) >= 0) ++digits;
    // Only 6 or 8 digits followed by a bracket count; anything else returns 0, leaves `out`
    // untouched and is shown as ordinary text.
    if ((digits != 6 && digits != 8) || digits + 1 >= s.size() || s[digits + 1] != ']') return 0;
    // Two hex digits become 0..1: "80" is 128 / 255, about 0.5.
    auto byte = [&](size_t i) { return static_cast<float>(HexDigit(s[1 + i]) * 16 + HexDigit(s[2 + i])) / 255.0f; };
    out = {byte(0), byte(2), byte(4), digits == 8 ? byte(6) : 1.0f};
    return digits + 2;
}

float MeasureWidth(ImFont* font, float size, const char* b, const char* e) {
    if (b == e) return 0.0f;
    if (font) return font->CalcTextSizeA(size, FLT_MAX, 0.0f, b, e).x;
    // No font (no GUI context): an estimate of DejaVu Sans' average advance.
    int glyphs = 0;
    // UTF-8 continuation bytes (10xxxxxx) are skipped, so a two-byte letter counts as one glyph.
    for (const char* p = b; p < e; ++p) glyphs += ((static_cast<unsigned char>(*p) & 0xC0) != 0x80) ? 1 : 0;
    return static_cast<float>(glyphs) * size * 0.55f;
}

}  // namespace

void UILabel::SetText(const std::string& value) { text = value; }

void UILabel::OnEnable() { RefreshKey(); }

void UILabel::RefreshKey() {
    if (key.empty()) return;
    // The text is fetched again only when the key or the localisation version changes, so a text
    // set by hand stays until then.
    if (keyVersion_ == Localization::version() && laidKey_ == key) return;
    keyVersion_ = Localization::version();
    laidKey_ = key;
    text = Localization::Get(key);
}

// Alignment, colours and effects are read while drawing and need no new layout. In Resize mode the
// rectangle is a result of the layout, so its size is not compared.
bool UILabel::NeedsLayout() const {
    return laidOut_ != text || laidFont_ != fontSize || laidOverflow_ != overflow || laidMarkup_ != supportMarkup ||
           (overflow != UILabelOverflow::Resize && (laidWidth_ != size().x || laidHeight_ != size().y));
}

void UILabel::ProcessText() {
    RefreshKey();
    laidOut_ = text;
    laidFont_ = fontSize;
    const glm::vec2 box = size();
    laidWidth_ = box.x;
    laidHeight_ = box.y;
    laidOverflow_ = overflow;
    laidMarkup_ = supportMarkup;

    const bool wrap = overflow == UILabelOverflow::Wrap || overflow == UILabelOverflow::Shrink;
    float size = std::max(1.0f, fontSize);
    // Without wrapping the width is unlimited, and only '\n' starts a new line.
    Layout(size, wrap ? box.x : FLT_MAX);
    if (overflow == UILabelOverflow::Shrink) {
        // Smaller steps until the text fits the rectangle, or a legible minimum is reached.
        while (size > 6.0f && (printed_.y > box.y + 0.5f || printed_.x > box.x + 0.5f)) {
            // From 24 the sizes go 21.6, 19.44 and so on, never below 6. Each step lays out again,
            // because a smaller font may also change the line breaks. Width is tested too, since a
            // single long word is never split.
            size = std::max(6.0f, size * 0.9f);
            Layout(size, box.x);
        }
    }
    if (overflow == UILabelOverflow::Resize) {
        width = printed_.x;
        height = printed_.y;
        // Stores the new size as the laid-out one, so a later switch to another overflow mode
        // compares against the real rectangle.
        laidWidth_ = width;
        laidHeight_ = height;
    }
}

void UILabel::Layout(float size, float maxWidth) {
    finalSize_ = size;
    plain_.clear();
    runs_.clear();
    lines_.clear();
    ImFont* font = UIDrawContext::Font(size);

    // 1. Markup to plain text with coloured runs (not yet placed).
    struct Span { uint32_t begin, end; Color color; bool custom; };
    // Scratch buffers shared by all labels, emptied on each call to keep their capacity.
    static std::vector<Span> spans;
    static std::vector<Color> stack;
    spans.clear();
    stack.clear();
    std::string_view src = text;
    size_t i = 0;
    uint32_t spanStart = 0;
    // Must run before the colour stack changes, so the text collected so far keeps the colour that
    // applied to it. Adjacent tags produce no empty span.
    auto closeSpan = [&]() {
        uint32_t end = static_cast<uint32_t>(plain_.size());
        if (end > spanStart) spans.push_back({spanStart, end, stack.empty() ? Color{} : stack.back(), !stack.empty()});
        spanStart = end;
    };
    while (i < src.size()) {
        if (supportMarkup && src[i] == '[') {
            Color c;
            if (size_t n = ParseColorTag(src.substr(i), c)) {
                closeSpan();
                stack.push_back(c);
                i += n;
                continue;
            }
            if (src.substr(i, 3) == "[-]") {
                closeSpan();
                // A "[-]" without an open colour is still removed from the text.
                if (!stack.empty()) stack.pop_back();
                i += 3;
                continue;
            }
        }
        plain_.push_back(src[i]);
        ++i;
    }
    closeSpan();

    // 2. Words placed on lines, breaking at spaces (and at '\n') when a line would overflow.
    const char* base = plain_.data();
    lines_.push_back({});
    float x = 0.0f;
    // Space is held back until a word follows it on the same line. Trailing spaces and those at a
    // wrap therefore add no width, which keeps centred and right-aligned lines true, while leading
    // spaces still indent.
    float pendingSpace = 0.0f;
    bool lineHasWord = false;
    size_t s = 0;
    auto addRun = [&](uint32_t b, uint32_t e, const Span& sp, float at) {
        Run r;
        r.begin = b;
        r.end = e;
        r.line = static_cast<int>(lines_.size()) - 1;
        r.x = at;
        r.color = sp.color;
        r.customColor = sp.custom;
        runs_.push_back(r);
    };
    uint32_t pos = 0;
    const uint32_t total = static_cast<uint32_t>(plain_.size());
    while (pos < total) {
        char ch = plain_[pos];
        if (ch == '\n') {
            lines_.back().width = x;
            lines_.push_back({});
            x = 0.0f;
            pendingSpace = 0.0f;
            lineHasWord = false;
            ++pos;
            continue;
        }
        if (ch == ' ' || ch == '\t') {
            uint32_t e = pos;
            while (e < total && (plain_[e] == ' ' || plain_[e] == '\t')) ++e;
            pendingSpace += MeasureWidth(font, size, base + pos, base + e);
            pos = e;
            continue;
        }
        // A word: up to the next space or line break, possibly across colour spans.
        uint32_t e = pos;
        while (e < total && plain_[e] != ' ' && plain_[e] != '\t' && plain_[e] != '\n') ++e;
        float w = MeasureWidth(font, size, base + pos, base + e);
        // With a limit of 100, x at 70, a space of 5 and a word of 30 reach 105 and wrap. The
        // first word on a line is placed even if too wide; otherwise an empty line would precede
        // it.
        if (lineHasWord && x + pendingSpace + w > maxWidth) {
            lines_.back().width = x;
            lines_.push_back({});
            x = 0.0f;
        } else {
            x += pendingSpace;
        }
        pendingSpace = 0.0f;
        // Split the word into its colour spans.
        uint32_t p = pos;
        // Spans cover plain_ without gaps and words come in order, so `s` only moves forward and
        // stays valid. A word with two colours yields two runs on one line.
        while (p < e) {
            while (s < spans.size() && spans[s].end <= p) ++s;
            const Span& sp = spans[s];
            uint32_t pe = std::min(e, sp.end);
            addRun(p, pe, sp, x);
            x += MeasureWidth(font, size, base + p, base + pe);
            p = pe;
        }
        lineHasWord = true;
        pos = e;
    }
    lines_.back().width = x;
    float maxW = 0.0f;
    for (const Line& l : lines_) maxW = std::max(maxW, l.width);
    const bool empty = plain_.empty();
    // Three lines at size 24 and spacing 1.2 are 86.4 high; empty text has no size even though
    // lines_ holds one entry.
    printed_ = empty ? glm::vec2(0.0f) : glm::vec2(maxW, static_cast<float>(lines_.size()) * size * lineSpacing);
}

void UILabel::Draw(const UIDrawContext& ctx) {
    RefreshKey();
    if (NeedsLayout()) ProcessText();
    if (runs_.empty()) return;
    float px = finalSize_ * ctx.scale;
    if (px < 1.0f) return;
    // The font is chosen for the on-screen pixel size, while run offsets were measured at
    // finalSize_ and are scaled by ToScreen.
    ImFont* font = UIDrawContext::Font(px);
    if (!font) return;
    UIRect r = localRect();
    const float lineH = finalSize_ * lineSpacing;
    float blockH = static_cast<float>(lines_.size()) * lineH;
    // Local y points up, so lines go down from `top`. For Middle, a block 57.6 high around 0
    // starts at 28.8.
    float top = r.max.y;
    if (verticalAlignment == UITextVerticalAlignment::Middle) top = r.center().y + blockH * 0.5f;
    else if (verticalAlignment == UITextVerticalAlignment::Bottom) top = r.min.y + blockH;
    // Glyph boxes sit a little above the line's centre of the spacing: centre them in the line.
    float lead = (lineH - finalSize_) * 0.5f;
    Color base = finalColor();
    // Multiplied by the label's own alpha, so the effect fades together with the text.
    uint32_t shadow = ctx.Pack({effectColor.r, effectColor.g, effectColor.b, effectColor.a * base.a});
    ImDrawList* dl = ctx.drawList;
    const char* txt = plain_.data();
    // Pass 0 draws the effect for every run before pass 1 draws any text, so a shadow cannot cover
    // a neighbouring run. Without an effect, pass 0 is skipped.
    for (int pass = (effect == UILabelEffect::None ? 1 : 0); pass < 2; ++pass) {
        for (const Run& run : runs_) {
            float lw = lines_[run.line].width;
            float x0 = r.min.x;
            if (alignment == UITextAlignment::Center) x0 = r.center().x - lw * 0.5f;
            else if (alignment == UITextAlignment::Right) x0 = r.max.x - lw;
            glm::vec2 p = ctx.ToScreen({x0 + run.x, top - lead - static_cast<float>(run.line) * lineH});
            if (pass == 0) {
                float d = effectDistance * ctx.scale;
                if (effect == UILabelEffect::Shadow) {
                    // Draw-list y points down, so a positive distance moves the shadow right and
                    // down.
                    dl->AddText(font, px, ImVec2(p.x + d, p.y + d), shadow, txt + run.begin, txt + run.end);
                } else {
                    // The outline is eight copies of the text, one step in each direction around
                    // it.
                    static const float off[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
                    for (const auto& o : off)
                        dl->AddText(font, px, ImVec2(p.x + o[0] * d, p.y + o[1] * d), shadow, txt + run.begin, txt + run.end);
                }
                continue;
            }
            Color c = base;
            // Markup replaces the colour but multiplies the alpha: "[ff000080]" on a label at 0.5
            // gives about 0.25.
            if (run.customColor) c = {run.color.r, run.color.g, run.color.b, run.color.a * base.a};
            dl->AddText(font, px, ImVec2(p.x, p.y), ctx.Pack(c), txt + run.begin, txt + run.end);
        }
    }
}
