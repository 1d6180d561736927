// Draws what the desktop ad service shows (a banner strip; a full-screen interstitial with a close
// button; a rewarded video with its countdown, Skip and Close) and takes the pointer while a
// full-screen ad covers the game. Nothing happens when another ad service is installed.
#pragma once

#include <glm/glm.hpp>

class UIAdOverlay {
public:
    /// Handles the pointer; true when an ad took it (the game's UI must not see it).
    static bool HandlePointer(bool down, bool up, glm::vec2 pointer, glm::vec2 screen);
    /// Draws the ads over the UI (inside the GUI frame).
    static void Draw(glm::vec2 screen);
    /// Screen rectangle (pixels, origin bottom-left) of the full-screen ad's button: Close, or
    /// Skip while a rewarded video still runs; false when no full-screen ad is shown.
    static bool ButtonRect(glm::vec2 screen, glm::vec2& min, glm::vec2& max);
};
