// The advertising service the game talks to: a banner, an interstitial and a rewarded video,
// each an object that is created per request and destroyed by dropping it. A service delivers
// every callback on the main thread, never from inside the call that caused it (the desktop
// service delivers them in the frame's module pass); a destroyed ad never calls back.
// The game destroys a rewarded video inside its close callback, as it requests the next one at
// once. A service whose platform may report a video's reward after its close must not lose that
// reward: it delivers it through the callback it copied when the video was shown (the game counts
// a reward in either order), or holds the close back until the reward has come or cannot come.
#pragma once

#include <functional>
#include <memory>
#include <string>

/// Where a banner sits on the screen.
enum class AdPosition { Top, Bottom };

/// Size of a banner; the default is the adaptive full-width banner of the current orientation.
struct AdSize {
    bool adaptiveFullWidth = true;
    int width = 0, height = 0;  // pixels, when not adaptive
};

/// Targeting options of a load; the game always sends an empty request.
struct AdRequest {};

class BannerAd {
public:
    virtual ~BannerAd() = default;  // destroys the banner
    virtual void Load(const AdRequest& request) = 0;
    /// Shows the banner once it has loaded (at once when it has).
    virtual void Show() = 0;
    virtual void Hide() = 0;

    std::function<void()> OnLoaded;
    std::function<void(const std::string& error)> OnLoadFailed;
};

/// An ad that covers the screen until the viewer closes it.
class FullScreenAd {
public:
    virtual ~FullScreenAd() = default;  // destroys the ad
    virtual void Load(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    /// Shows a loaded ad; does nothing when it is not loaded or is already showing.
    virtual void Show() = 0;

    std::function<void()> OnLoaded;
    std::function<void(const std::string& error)> OnLoadFailed;
    std::function<void()> OnClosed;
};

class InterstitialAd : public FullScreenAd {};

class RewardedAd : public FullScreenAd {
public:
    /// The viewer has watched enough to be paid; the amount is the ad unit's reward.
    std::function<void(double amount)> OnRewardEarned;
};

class AdService {
public:
    virtual ~AdService() = default;

    /// Starts the service; `onComplete` runs once it is ready.
    virtual void Initialize(std::function<void()> onComplete) = 0;
    virtual std::unique_ptr<BannerAd> CreateBanner(const std::string& adUnitId, AdSize size, AdPosition position) = 0;
    virtual std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) = 0;
    virtual std::unique_ptr<RewardedAd> CreateRewarded(const std::string& adUnitId) = 0;

    /// The service in use: the one installed, else the desktop service.
    static AdService& Current();
    /// Installs a service (tests, other platforms); null returns to the desktop service.
    static void Install(AdService* service);
};
