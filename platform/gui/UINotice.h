// A notice for the player drawn over everything for a few seconds: what the game must tell even
// when no panel of its own is open (progress that cannot be saved, and why). The text is also
// written to the log, so headless runs and tests see it.
#pragma once

#include <string>
#include <string_view>

#include <glm/glm.hpp>

class UINotice {
public:
    /// Shows `text` for `seconds` of real time, replacing a notice still shown.
    static void Show(std::string_view text, float seconds = 8.0f);
    /// The notice being shown ("" when none).
    static const std::string& Current();
    /// Forgets the notice (tests, a new run).
    static void Clear();
    /// Draws the notice at the top of the screen (inside the GUI frame).
    static void Draw(glm::vec2 screen);
};
