// Banner, interstitial and rewarded video with the frequency rule and the reward handshake.
#include "services/AdsHandler.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "services/Analytics.h"
#include "services/Database.h"

REGISTER_COMPONENT(AdsHandler);

void AdsHandler::Bind(ClassBinder<AdsHandler>& b) {
    b.Inherit<Component>();
    b.Field("bannerAdUnitId", &AdsHandler::bannerAdUnitId);
    b.Field("interstitialAdUnitId", &AdsHandler::interstitialAdUnitId);
    b.Field("rewardedAdUnitId", &AdsHandler::rewardedAdUnitId);
    b.Property("AdsEnabled", &AdsHandler::AdsEnabled, &AdsHandler::SetAdsEnabled);
    b.Field("adRefreshTime", &AdsHandler::adRefreshTime);
    b.Field("bannerRefreshTimeLeft", &AdsHandler::bannerRefreshTimeLeft);
    b.Field("interstitialDisplayTimeLeft", &AdsHandler::interstitialDisplayTimeLeft);
    b.Field("pendingRewards", &AdsHandler::pendingRewards);
    b.Field("extensiveLogging", &AdsHandler::extensiveLogging);
    b.Field("rewardedClosed", &AdsHandler::rewardedClosed);
    b.Field("rewardedEarned", &AdsHandler::rewardedEarned);
    b.Property("CanShowRewardedAd", &AdsHandler::CanShowRewardedAd);
    b.Message("ShowInterstitial", &AdsHandler::ShowInterstitial);
    b.Message("ShowRewarded", &AdsHandler::ShowRewarded);
    b.Message("RequestBannerAd", &AdsHandler::RequestBannerAd);
    b.Message("RequestInterstitialAd", &AdsHandler::RequestInterstitialAd);
    b.Message("RequestRewardedAd", &AdsHandler::RequestRewardedAd);
    b.Message("Unbind", &AdsHandler::Unbind);
    b.Message("SetAdsEnabled", &AdsHandler::SetAdsEnabled);
}

namespace {
// Reads as null once the handler is destroyed, so a later one can take its place.
Ref<AdsHandler> gInstance;
}

AdsHandler* AdsHandler::Instance() { return gInstance.Get(); }

void AdsHandler::AdsLog(const std::string& text) const {
    if (extensiveLogging) Log::Info("ADS: " + text);
}

// Looked up at each use, so a newly fetched value applies the next time the wait is restarted, not
// to one already running.
float AdsHandler::InterstitialFrequency() const {
    return static_cast<float>(Database::GetValue("interstitial_freq").AsDouble());
}

void AdsHandler::Awake() {
    if (gInstance) {
        Destroy(gameObject());  // a later scene's copy removes itself
        return;
    }
    gInstance = this;
    // A duplicate returns above with this still false, so Update does nothing on it should it get
    // a frame before it goes.
    isInstance_ = true;
    DontDestroyOnLoad(gameObject());
    AdsLog("initialize");
    // Initialization may finish after this object is gone, hence the Ref. The ad callbacks below
    // capture plain `this` because the handler owns the ads and drops them in OnDestroy.
    Ref<AdsHandler> self(this);
    AdService::Current().Initialize([self] {
        if (AdsHandler* h = self.Get()) h->OnInitializationComplete();
    });
}

void AdsHandler::OnInitializationComplete() {
    Log::Info("ADS Initialized");
    RequestBannerAd();
    RequestInterstitialAd();
    RequestRewardedAd();
}

void AdsHandler::SetAdsEnabled(bool value) {
    adsEnabled_ = value;
    if (!awakeCalled()) return;  // a value from the scene file: no side effects before the start
    if (value) {
        Log::Info("ADS enabled");
        if (!bannerView) RequestBannerAd();
        if (!interstitialAd) RequestInterstitialAd();
    } else {
        Log::Info("ADS disabled");
        // Nothing brings these back while ads are off: Update returns early, and a retry still
        // waiting is turned away by the check at the top of its request method.
        bannerView.reset();
        interstitialAd.reset();
    }
}

// Turning ads off keeps the rewarded video, so the flag has to be tested as well as the ad.
bool AdsHandler::CanShowRewardedAd() const { return adsEnabled_ && rewardedAd && rewardedAd->IsLoaded(); }

void AdsHandler::RequestBannerAd() {
    // With an empty id the countdown is never restarted, so Update calls this every frame and it
    // ends here.
    if (!adsEnabled_ || bannerAdUnitId.empty()) return;
    AdsLog("request banner");
    // Destroys the old banner before the new one is created; the assignment alone would have both
    // alive for a moment.
    bannerView.reset();
    bannerView = AdService::Current().CreateBanner(bannerAdUnitId, AdSize{}, AdPosition::Top);
    bannerView->Load(AdRequest{});
    bannerView->OnLoadFailed = [this](const std::string&) { bannerRefreshTimeLeft = 5.0f; };
    bannerView->Show();
    bannerRefreshTimeLeft = adRefreshTime;
}

void AdsHandler::RequestInterstitialAd() {
    if (!adsEnabled_ || interstitialAdUnitId.empty()) return;
    AdsLog("request interstitial");
    Analytics::Log("interstitial_req");
    interstitialAd.reset();
    interstitialAd = AdService::Current().CreateInterstitial(interstitialAdUnitId);
    interstitialAd->OnLoaded = [this] { AdsLog("interstitial loaded"); };
    interstitialAd->OnLoadFailed = [this](const std::string& message) {
        AdsLog("interstitial failed to load: " + message);
        Analytics::Log("interstitial_failed", "error_value", message);
        // The pause keeps a device without a connection from requesting in a tight loop. There is
        // no limit on attempts: each failure schedules the next one.
        WaitAndDo(5.0f, [this] { RequestInterstitialAd(); });
    };
    interstitialAd->OnClosed = [this] { OnInterstitialClosed(); };
    // Loading comes after the callbacks are attached, so even an outcome reported during this call
    // reaches them.
    interstitialAd->Load(AdRequest{});
}

void AdsHandler::RequestRewardedAd() {
    if (!adsEnabled_ || rewardedAdUnitId.empty()) return;
    AdsLog("request rewarded");
    Analytics::Log("rewarded_req");
    rewardedAd.reset();
    rewardedAd = AdService::Current().CreateRewarded(rewardedAdUnitId);
    rewardedAd->OnLoaded = [this] { AdsLog("rewarded loaded"); };
    rewardedAd->OnLoadFailed = [this](const std::string& message) {
        AdsLog("rewarded failed to load: " + message);
        Analytics::Log("rewarded_failed", "error_value", message);
        WaitAndDo(5.0f, [this] { RequestRewardedAd(); });
    };
    rewardedAd->OnClosed = [this] { OnRewardedClosed(); };
    rewardedAd->OnRewardEarned = [this](double amount) { OnRewardEarned(amount); };
    rewardedAd->Load(AdRequest{});
}

void AdsHandler::Update() {
    if (!isInstance_ || !adsEnabled_) return;
    // Unscaled time keeps both countdowns running while the game is slowed or stopped, unlike
    // WaitAndDo, which waits in game time.
    const float dt = Time::unscaledDeltaTime();
    // The banner is replaced on the first frame that finds the countdown used up, so adRefreshTime
    // must be positive: at zero, a new banner would be requested every frame.
    if (bannerRefreshTimeLeft > 0.0f) bannerRefreshTimeLeft -= dt;
    else RequestBannerAd();
    if (interstitialDisplayTimeLeft > 0.0f) interstitialDisplayTimeLeft -= dt;
    // Rewards wait here until somebody listens, and add up meanwhile: two rewards of 50 earned
    // without a listener arrive later as a single 100.
    if (pendingRewards > 0.0 && !OnRewardEarnedEvent.Empty()) {
        const double amount = pendingRewards;
        // Cleared before the call, so that a reward added by a listener during it is kept for the
        // next frame instead of being wiped.
        pendingRewards = 0.0;
        OnRewardEarnedEvent.Raise(amount);
    }
}

void AdsHandler::ShowInterstitial() {
    if (!adsEnabled_ || !interstitialAd || !interstitialAd->IsLoaded() || interstitialDisplayTimeLeft > 0.0f) return;
    AdsLog("show interstitial");
    Analytics::Log("interstitial_show");
    // Starts the wait at the moment of showing; OnInterstitialClosed starts it afresh, so the full
    // interval counts from the end of the ad however long it stayed up.
    interstitialDisplayTimeLeft = InterstitialFrequency();
    interstitialAd->Show();
}

void AdsHandler::OnInterstitialClosed() {
    interstitialAd.reset();  // the service copied this callback before calling it
    interstitialDisplayTimeLeft = InterstitialFrequency();
    RequestInterstitialAd();
}

void AdsHandler::ShowRewarded() {
    if (!adsEnabled_ || !rewardedAd || !rewardedAd->IsLoaded()) return;
    AdsLog("show rewarded");
    Analytics::Log("rewarded_show");
    // A video closed without a reward leaves rewardedClosed set. Without this reset, the next
    // video's reward would complete the pair while that video is still on screen.
    rewardedClosed = false;
    rewardedEarned = false;
    rewardedAd->Show();
}

// Only stores the amount; Update hands it out on a later frame. When the video closes before that
// frame, OnRewardedEarnedAndClosed is raised ahead of OnRewardEarnedEvent, so its listeners must
// not count on the coins having arrived.
void AdsHandler::OnRewardEarned(double amount) {
    pendingRewards += amount;
    rewardedEarned = true;
    interstitialDisplayTimeLeft = InterstitialFrequency();
    CheckRewardedEarnedAndClosed();
}

void AdsHandler::OnRewardedClosed() {
    RequestRewardedAd();  // the next video starts loading at once
    rewardedClosed = true;
    CheckRewardedEarnedAndClosed();
}

// Called from both callbacks, so the order of reward and closing does not matter: the first call
// finds one flag missing and returns, the second raises the event.
void AdsHandler::CheckRewardedEarnedAndClosed() {
    if (!rewardedClosed || !rewardedEarned) return;
    // Both flags are cleared before raising, so one video raises the event once and a listener
    // that shows another video starts with a fresh pair.
    rewardedClosed = false;
    rewardedEarned = false;
    interstitialDisplayTimeLeft = InterstitialFrequency();
    OnRewardedEarnedAndClosed.Raise();
}

// Leaves adsEnabled_ as it is, so a handler that lives on requests a new banner when its countdown
// ends.
void AdsHandler::Unbind() {
    bannerView.reset();
    interstitialAd.reset();
    rewardedAd.reset();
}

// The parameters are taken by value because the coroutine outlives the call that started it;
// references could dangle by the time the wait is over.
Routine AdsHandler::WaitAndDoRoutine(float seconds, std::function<void()> action) {
    co_await WaitForSeconds{seconds};
    action();
}

void AdsHandler::WaitAndDo(float seconds, std::function<void()> action) {
    StartCoroutine(WaitAndDoRoutine(seconds, std::move(action)));
}

// Releases only this object's own ads and leaves gInstance alone, so a duplicate that removes
// itself does not disturb the surviving handler.
void AdsHandler::OnDestroy() {
    // The ads call back into this handler: they go with it.
    Unbind();
}
