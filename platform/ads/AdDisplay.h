// What the desktop ad service is showing, for the UI layer that draws the banner and the
// full-screen ads, and the viewer's actions on them.
#pragma once

#include <string_view>

#include "platform/ads/AdService.h"

enum class AdKind { None, Banner, Interstitial, Rewarded };

/// A snapshot of the screen's ads; the texts stay valid until the next frame.
struct AdScreenState {
    bool bannerVisible = false;
    AdPosition bannerPosition = AdPosition::Top;
    std::string_view bannerAdUnit;

    AdKind fullScreen = AdKind::None;  // Interstitial or Rewarded while one covers the screen
    std::string_view fullScreenAdUnit;
    float shownSeconds = 0.0f;         // seconds since the full-screen ad appeared (real time)
    float videoSeconds = 0.0f;         // rewarded: length of the video
    float secondsLeft = 0.0f;          // rewarded: seconds until the reward is earned, 0 after
    bool rewardEarned = false;         // rewarded: the video has paid
    bool autoClose = false;            // a simulated viewer closes full-screen ads (headless, or no UI drawing them)
};

class AdDisplay {
public:
    virtual ~AdDisplay() = default;

    /// The desktop service's display (null when another ad service is installed).
    static AdDisplay* Get();

    virtual AdScreenState State() const = 0;
    /// The UI layer that draws the ads may say so once (true); reading State() every frame
    /// counts as drawing too. Without a drawing UI, and always in headless runs, a simulated
    /// viewer closes full-screen ads after their configured time, so a game never waits for a
    /// close that cannot come.
    virtual void SetViewerPresent(bool present) = 0;
    /// The viewer's close button: closes the full-screen ad; a rewarded video still playing
    /// closes unpaid, as with Skip.
    virtual void Close() = 0;
    /// The viewer leaves a rewarded video before its end: it closes without a reward.
    virtual void Skip() = 0;
};
