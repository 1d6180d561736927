// The game's single contact with the ad service: a banner renewed every adRefreshTime seconds,
// one interstitial and one rewarded video kept loaded, interstitials no more often than the
// remote "interstitial_freq" allows, and rewards handed to whoever asked for the video.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ads/AdService.h"
#include "platform/engine/Component.h"
#include "services/HandlerList.h"

class AdsHandler : public Component {
    COMPONENT_CLASS(AdsHandler);

    // Set per scene object. An empty ad-unit id means that kind of ad is never requested.
    std::string bannerAdUnitId;
    std::string interstitialAdUnitId;
    std::string rewardedAdUnitId;
    float adRefreshTime = 30.0f;                // seconds a banner lives before it is replaced
    float bannerRefreshTimeLeft = 0.0f;         // seconds to the next banner request
    float interstitialDisplayTimeLeft = 10.0f;  // seconds during which no interstitial may show

    // Run-time state.
    std::unique_ptr<BannerAd> bannerView;
    std::unique_ptr<InterstitialAd> interstitialAd;
    std::unique_ptr<RewardedAd> rewardedAd;
    double pendingRewards = 0.0;   // reward reported by the service and not yet handed on
    bool extensiveLogging = true;  // the "ADS: " lines
    bool rewardedClosed = false;
    bool rewardedEarned = false;
    /// Receives reward amounts, from the per-frame update.
    HandlerList<double> OnRewardEarnedEvent;
    /// Told once a rewarded video has both paid and closed.
    HandlerList<> OnRewardedEarnedAndClosed;

    /// The living handler, or null.
    static AdsHandler* Instance();

    bool AdsEnabled() const { return adsEnabled_; }
    /// On: requests a banner and an interstitial where there is none. Off: drops both (the
    /// rewarded video stays).
    void SetAdsEnabled(bool value);
    /// Ads are on and a rewarded video is loaded.
    bool CanShowRewardedAd() const;

    /// Shows the interstitial when one is loaded and the minimum interval has passed.
    void ShowInterstitial();
    /// Shows the rewarded video when ads are on and it is loaded.
    void ShowRewarded();
    void RequestBannerAd();
    void RequestInterstitialAd();
    void RequestRewardedAd();
    /// Destroys all three ads (the application is quitting).
    void Unbind();
    /// Runs `action` once after `seconds` of game time.
    void WaitAndDo(float seconds, std::function<void()> action);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void AdsLog(const std::string& text) const;
    void OnInitializationComplete();
    void OnInterstitialClosed();
    void OnRewardedClosed();
    void OnRewardEarned(double amount);
    void CheckRewardedEarnedAndClosed();
    float InterstitialFrequency() const;
    Routine WaitAndDoRoutine(float seconds, std::function<void()> action);

    bool adsEnabled_ = true;
    bool isInstance_ = false;
};
