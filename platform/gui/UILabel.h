// A text label: font size in virtual pixels, colour, alignment, wrapping or shrinking to its
// rectangle, a shadow or outline, inline colour markup ("[ff0000]red[-]", "[ff000080]" with alpha,
// "[-]" back to the previous colour) and an optional localisation key that supplies the text.
#pragma once

#include <string>
#include <vector>

#include "platform/gui/UIWidget.h"

ENGINE_ENUM(UITextAlignment, Left, Center, Right);
ENGINE_ENUM(UITextVerticalAlignment, Top, Middle, Bottom);
ENGINE_ENUM(UILabelOverflow, Wrap, Shrink, Resize, Clip);
ENGINE_ENUM(UILabelEffect, None, Shadow, Outline);

class UILabel : public UIWidget {
    COMPONENT_CLASS(UILabel);

    std::string text;                    // what is shown (markup included)
    std::string key;                     // localisation key; when set it supplies `text`
    float fontSize = 24.0f;              // virtual pixels
    UITextAlignment alignment = UITextAlignment::Center;
    UITextVerticalAlignment verticalAlignment = UITextVerticalAlignment::Middle;
    UILabelOverflow overflow = UILabelOverflow::Wrap;  // Resize: the rectangle follows the text
    float lineSpacing = 1.2f;            // line height in font sizes
    bool supportMarkup = true;
    UILabelEffect effect = UILabelEffect::None;
    Color effectColor{0.0f, 0.0f, 0.0f, 0.6f};
    float effectDistance = 2.0f;         // virtual pixels

    /// Sets the text; it is laid out again before the next draw (or now with ProcessText).
    void SetText(const std::string& value);
    /// Lays the text out now: printedSize() and lineCount() are current on return.
    void ProcessText();
    /// Size of the laid-out text in virtual pixels.
    glm::vec2 printedSize() const { return printed_; }
    int lineCount() const { return static_cast<int>(lines_.size()); }
    /// The text without markup, as laid out.
    const std::string& plainText() const { return plain_; }
    /// Font size after shrinking to fit.
    float finalFontSize() const { return finalSize_; }

    void OnEnable() override;
    void Draw(const UIDrawContext& ctx) override;

private:
    struct Run {
        uint32_t begin = 0, end = 0;  // byte range in plain_
        int line = 0;
        float x = 0.0f;               // from the line start, virtual pixels at finalSize_
        Color color;
        bool customColor = false;
    };
    struct Line {
        float width = 0.0f;
    };
    void RefreshKey();
    bool NeedsLayout() const;
    void Layout(float size, float maxWidth);

    std::string laidOut_;           // text as last laid out
    std::string plain_;
    std::vector<Run> runs_;
    std::vector<Line> lines_;
    glm::vec2 printed_{0.0f};
    float finalSize_ = 24.0f;
    float laidFont_ = -1.0f, laidWidth_ = -1.0f, laidHeight_ = -1.0f;
    UILabelOverflow laidOverflow_ = UILabelOverflow::Wrap;
    bool laidMarkup_ = true;
    uint32_t keyVersion_ = 0;
    std::string laidKey_;
};
