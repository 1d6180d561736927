// The ad handler against a scripted ad service: start-up requests, the interstitial frequency
// rule, the reward handshake, pending rewards, switching ads off and on, load failures.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "platform/ads/AdDisplay.h"
#include "platform/ads/AdService.h"
#include "platform/remoteconfig/RemoteConfig.h"
#include "services/AdsHandler.h"
#include "support/EngineFixture.h"

// A scene component that subscribes to rewards and may go away with its scene.
class RewardOwnerProbe : public Component {
    // Here the macro is followed directly by the body of Bind, whose parameter is b. The component
    // has no fields; it serves only as the owner of a subscription.
    COMPONENT_CLASS(RewardOwnerProbe) { b.Inherit<Component>(); }
};
REGISTER_COMPONENT(RewardOwnerProbe);

namespace {

// An ad service whose loads, closes and rewards happen when the test says so.
class ScriptedAds : public AdService {
public:
    // What the tests know about one ad. Exactly one of banner and ad is set, depending on the
    // kind, and neither owns its object: the record is a member of the ad it points to.
    struct Record {
        AdKind kind = AdKind::None;
        std::string unit;
        bool loaded = false, shown = false;
        BannerAd* banner = nullptr;
        FullScreenAd* ad = nullptr;
    };
    // The reward report of the video shown last; it may come after that video was closed and
    // destroyed, as a real service's report can.
    std::function<void(double)> shownVideoReward;
    // Ads that exist right now, in order of creation. They add themselves when constructed and
    // remove themselves when destroyed.
    std::vector<Record*> live;
    // Totals indexed by the AdKind value. Unlike the live list they do not drop when an ad is
    // destroyed, so they reveal repeated requests.
    int created[4] = {0, 0, 0, 0};
    int shows[4] = {0, 0, 0, 0};
    std::vector<std::function<void()>> inits;

    // Only stores the callback, so a test can look at the handler before the service is ready.
    void Initialize(std::function<void()> done) override { inits.push_back(std::move(done)); }
    std::unique_ptr<BannerAd> CreateBanner(const std::string& unit, AdSize, AdPosition) override;
    std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& unit) override;
    std::unique_ptr<RewardedAd> CreateRewarded(const std::string& unit) override;

    void CompleteInit() {
        // The list is moved out first: a callback that calls Initialize again adds to the emptied
        // list and does not disturb this loop.
        auto pending = std::move(inits);
        for (auto& f : pending) f();
    }
    Record* Latest(AdKind kind) {
        // Searched from the back, because a replacement may be created while an older ad of the
        // same kind still exists.
        for (auto it = live.rbegin(); it != live.rend(); ++it)
            if ((*it)->kind == kind) return *it;
        return nullptr;
    }
    int Live(AdKind kind) const {
        int n = 0;
        for (const Record* r : live) n += r->kind == kind;
        return n;
    }
    // Each callback is copied before the call: the handler destroys the ad inside some of them.
    void Load(AdKind kind) {
        Record* r = Latest(kind);
        ASSERT_TRUE(r);
        r->loaded = true;
        auto cb = r->ad ? r->ad->OnLoaded : r->banner->OnLoaded;
        if (cb) cb();
    }
    void Fail(AdKind kind, const std::string& message) {
        Record* r = Latest(kind);
        ASSERT_TRUE(r);
        auto cb = r->ad ? r->ad->OnLoadFailed : r->banner->OnLoadFailed;
        if (cb) cb(message);
    }
    void Close(AdKind kind) {
        Record* r = Latest(kind);
        // For full-screen kinds only, since a banner's record has no ad pointer. The record is
        // left as it is; destroying the closed ad is up to the handler's callback.
        ASSERT_TRUE(r && r->shown);
        auto cb = r->ad->OnClosed;
        if (cb) cb();
    }
    void Reward(double amount) {
        // Uses the saved callback and not Latest, which after a close would find the replacement
        // video instead of the one that was watched.
        ASSERT_TRUE(shownVideoReward);
        auto cb = shownVideoReward;
        cb(amount);
    }
};

// Common part of the three fake ads. Base decides at compile time whether the banner or the
// full-screen rules apply, and the record it carries is how the service drives it.
template <class Base>
class ScriptedAd : public Base {
public:
    ScriptedAd(ScriptedAds* svc, AdKind kind, const std::string& unit) : svc_(svc) {
        rec_.kind = kind;
        rec_.unit = unit;
        if constexpr (std::is_base_of_v<FullScreenAd, Base>) rec_.ad = this; else rec_.banner = this;
        // The list keeps the address of a member, so the object must stay where it was built; the
        // factories create it on the heap.
        svc_->live.push_back(&rec_);
        ++svc_->created[static_cast<int>(kind)];
    }
    ~ScriptedAd() override { std::erase(svc_->live, &rec_); }
    // Loading does nothing by itself: an ad becomes loaded when the test calls Load on the
    // service.
    void Load(const AdRequest&) override {}
    void Show() override {
        if constexpr (std::is_base_of_v<FullScreenAd, Base>) {
            // A full-screen ad can be shown once, and only after loading: the first call clears
            // loaded and sets shown, and a second one returns without counting. A banner skips
            // this test and shows before it has loaded.
            if (!rec_.loaded || rec_.shown) return;
            rec_.loaded = false;
        }
        rec_.shown = true;
        ++svc_->shows[static_cast<int>(rec_.kind)];
        // A copy is kept in the service, so the reward can still be reported after this ad has
        // been destroyed.
        if constexpr (std::is_same_v<Base, RewardedAd>) svc_->shownVideoReward = this->OnRewardEarned;
    }
    // Neither this nor IsLoaded is marked override, so the template also compiles for a base
    // without that function; the final classes below add the override where the base has it.
    void Hide() {}
    bool IsLoaded() const { return rec_.loaded; }

private:
    ScriptedAds* svc_;
    ScriptedAds::Record rec_;
};

class ScriptedBanner final : public ScriptedAd<BannerAd> {
public:
    using ScriptedAd::ScriptedAd;
    void Hide() override {}
};
class ScriptedInterstitial final : public ScriptedAd<InterstitialAd> {
public:
    using ScriptedAd::ScriptedAd;
    bool IsLoaded() const override { return ScriptedAd::IsLoaded(); }
};
class ScriptedRewarded final : public ScriptedAd<RewardedAd> {
public:
    using ScriptedAd::ScriptedAd;
    bool IsLoaded() const override { return ScriptedAd::IsLoaded(); }
};

// The factories are defined here because they need the complete ad classes. Size and position are
// ignored.
std::unique_ptr<BannerAd> ScriptedAds::CreateBanner(const std::string& unit, AdSize, AdPosition) {
    return std::make_unique<ScriptedBanner>(this, AdKind::Banner, unit);
}
std::unique_ptr<InterstitialAd> ScriptedAds::CreateInterstitial(const std::string& unit) {
    return std::make_unique<ScriptedInterstitial>(this, AdKind::Interstitial, unit);
}
std::unique_ptr<RewardedAd> ScriptedAds::CreateRewarded(const std::string& unit) {
    return std::make_unique<ScriptedRewarded>(this, AdKind::Rewarded, unit);
}

constexpr int kBanner = static_cast<int>(AdKind::Banner);
constexpr int kInterstitial = static_cast<int>(AdKind::Interstitial);
constexpr int kRewarded = static_cast<int>(AdKind::Rewarded);

class AdsHandlerTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Installed before a handler is built, so that the handler's start-up requests reach the
        // fake.
        AdService::Install(&ads);
    }
    void TearDown() override {
        // The engine goes first, while the fake is still installed: ads destroyed after it was
        // gone would have no list to remove themselves from.
        EngineFixture::TearDown();
        AdService::Install(nullptr);
    }
    AdsHandler* MakeHandler(const std::string& attributes =
                                "bannerAdUnitId=\"banner-1\" interstitialAdUnitId=\"inter-1\" rewardedAdUnitId=\"video-1\"") {
        GameObject* go = Build("<Prefab><GameObject name=\"AdsHandler\" tag=\"AdsHandler\"><AdsHandler " + attributes +
                               "/></GameObject></Prefab>");
        return go ? go->GetComponent<AdsHandler>() : nullptr;
    }
    // A started handler with its interstitial and video loaded.
    AdsHandler* Ready(const std::string& attributes = "bannerAdUnitId=\"banner-1\" interstitialAdUnitId=\"inter-1\" rewardedAdUnitId=\"video-1\"") {
        AdsHandler* h = MakeHandler(attributes);
        ads.CompleteInit();
        // With an empty unit id no ad was requested, and Load would then fail its assertion; hence
        // the checks.
        if (ads.Latest(AdKind::Interstitial)) ads.Load(AdKind::Interstitial);
        if (ads.Latest(AdKind::Rewarded)) ads.Load(AdKind::Rewarded);
        return h;
    }
    void SetRemote(const std::string& json) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // it is fetched.
        std::ofstream(dataDir() + "/remote_config.json") << json;
        RemoteConfig::Get().FetchAndActivate(nullptr);
        Step();
    }
    // The handler's own log lines ("ADS..."), without the analytics debug lines between them.
    static std::string AdsLines() {
        std::string out, line;
        std::istringstream in(Log::Captured());
        while (std::getline(in, line))
            if (line.rfind("ADS", 0) == 0) out += line + "\n";
        return out;
    }
    std::string AnalyticsText() {
        std::ifstream in(dataDir() + "/analytics.jsonl");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    ScriptedAds ads;
};

TEST_F(AdsHandlerTest, StartsTheServiceThenRequestsAllThreeAds) {
    AdsHandler* h = MakeHandler();
    ASSERT_EQ(AdsHandler::Instance(), h);
    // Nothing is requested until the service reports that it is ready.
    EXPECT_EQ(AdsLines(), "ADS: initialize\n");
    ads.CompleteInit();
    EXPECT_EQ(AdsLines(),
              "ADS: initialize\nADS Initialized\nADS: request banner\nADS: request interstitial\nADS: request rewarded\n");
    EXPECT_EQ(ads.Latest(AdKind::Banner)->unit, "banner-1");
    EXPECT_TRUE(ads.Latest(AdKind::Banner)->shown);
    EXPECT_FLOAT_EQ(h->bannerRefreshTimeLeft, 30.0f);
    ads.Load(AdKind::Interstitial);
    ads.Load(AdKind::Rewarded);
    EXPECT_TRUE(h->CanShowRewardedAd());
    EXPECT_NE(AdsLines().find("ADS: interstitial loaded\nADS: rewarded loaded\n"), std::string::npos);
    EXPECT_NE(AnalyticsText().find("\"name\":\"interstitial_req\""), std::string::npos);
    EXPECT_NE(AnalyticsText().find("\"name\":\"rewarded_req\""), std::string::npos);

    // A copy that a later scene brings along removes itself and starts nothing.
    Ref<GameObject> copy = Build("<Prefab><GameObject name=\"AdsHandler2\" tag=\"AdsHandler\"><AdsHandler bannerAdUnitId=\"x\"/></GameObject></Prefab>");
    Step();
    EXPECT_FALSE(copy);
    // CompleteInit emptied this list, so a start by the copy would show up as a new entry.
    EXPECT_TRUE(ads.inits.empty());
    EXPECT_EQ(AdsHandler::Instance(), h);
}

TEST_F(AdsHandlerTest, InterstitialNeverInTheFirstTenSecondsThenAtMostOncePerInterval) {
    AdsHandler* h = Ready();
    for (int s = 0; s < 10; ++s) {  // however often it is asked for, up to 9.83 s
        h->ShowInterstitial();
        Step(59, 1.0f / 60.0f);
    }
    h->ShowInterstitial();
    EXPECT_EQ(ads.shows[kInterstitial], 0);
    // 12 / 60 = 0.2 s more brings the total to about 10.03 s, just past the limit.
    Step(12, 1.0f / 60.0f);
    h->ShowInterstitial();
    EXPECT_EQ(ads.shows[kInterstitial], 1);
    EXPECT_NE(Log::Captured().find("ADS: show interstitial"), std::string::npos);
    EXPECT_FLOAT_EQ(h->interstitialDisplayTimeLeft, 40.0f);

    // 30 s later (the viewer closed it after 20 s and a new one has loaded): still too early.
    Step(40, 0.5f);
    ads.Close(AdKind::Interstitial);
    EXPECT_EQ(ads.Live(AdKind::Interstitial), 1);  // the shown one is gone, a new one requested
    ads.Load(AdKind::Interstitial);
    Step(20, 0.5f);
    // 30 s after the first showing but only 10 s after its close.
    h->ShowInterstitial();
    EXPECT_EQ(ads.shows[kInterstitial], 1);
    // The interval counts from the close: 40 s after it, one shows again.
    Step(59, 0.5f);
    // 10 + 29.5 = 39.5 s after the close, half a second short; the two half-second steps below
    // bring it to 40.5 s.
    h->ShowInterstitial();
    EXPECT_EQ(ads.shows[kInterstitial], 1);
    Step(2, 0.5f);
    h->ShowInterstitial();
    EXPECT_EQ(ads.shows[kInterstitial], 2);
}

TEST_F(AdsHandlerTest, RemoteFrequencyOfZeroRemovesTheInterval) {
    SetRemote("{\"interstitial_freq\": 0}");
    AdsHandler* h = Ready();
    // A frequency of zero removes only the interval; the first ten seconds still have to pass.
    Step(11, 1.0f);
    for (int i = 1; i <= 3; ++i) {
        h->ShowInterstitial();
        EXPECT_EQ(ads.shows[kInterstitial], i);
        ads.Close(AdKind::Interstitial);
        ads.Load(AdKind::Interstitial);
        Step();
    }
}

TEST_F(AdsHandlerTest, RewardHandshakeInEitherOrder) {
    // earnedAndClosed is how often the event must fire, and pending the reward then left waiting,
    // since no reward subscriber is added.
    struct Case { const char* order; int earnedAndClosed; double pending; };
    const Case cases[] = {
        {"reward,close", 1, 25.0},
        {"close,reward", 1, 25.0},
        {"close", 0, 0.0},
    };
    for (const Case& c : cases) {
        // Each case needs a fresh handler. The scripted service lives through all of them, which
        // is why its counters are cleared at the end of the loop.
        Engine::Get().Reset();
        Log::ClearCapture();
        AdsHandler* h = Ready();
        int fired = 0;
        h->OnRewardedEarnedAndClosed.Add([&] { ++fired; });
        h->ShowRewarded();
        ASSERT_EQ(ads.shows[kRewarded] > 0, true) << c.order;
        // The one loaded video has just been used up.
        EXPECT_FALSE(h->CanShowRewardedAd()) << c.order;
        const int requestsBefore = ads.created[kRewarded];
        const std::string order = c.order;
        if (order == "reward,close") { ads.Reward(25.0); ads.Close(AdKind::Rewarded); }
        if (order == "close,reward") { ads.Close(AdKind::Rewarded); ads.Reward(25.0); }
        if (order == "close") ads.Close(AdKind::Rewarded);
        // Closing requests the next video at once; the reward of a late report still counts.
        EXPECT_EQ(ads.created[kRewarded], requestsBefore + 1) << c.order;
        EXPECT_EQ(fired, c.earnedAndClosed) << c.order;
        EXPECT_EQ(h->pendingRewards, c.pending) << c.order;
        EXPECT_EQ(h->rewardedClosed, c.earnedAndClosed == 0) << c.order;  // an early close stays marked
        EXPECT_FALSE(h->rewardedEarned) << c.order;
        // A completed video also restarts the interstitial interval, so a full-screen ad does not
        // follow it directly.
        if (c.earnedAndClosed) { EXPECT_FLOAT_EQ(h->interstitialDisplayTimeLeft, 40.0f) << c.order; }
        std::fill(std::begin(ads.shows), std::end(ads.shows), 0);
        std::fill(std::begin(ads.created), std::end(ads.created), 0);
        // The saved callback belongs to this case's handler, which the next reset takes away.
        ads.shownVideoReward = nullptr;
    }
}

TEST_F(AdsHandlerTest, PendingRewardWaitsForAHandlerAndIsSummed) {
    AdsHandler* h = Ready();
    auto watch = [&](double amount) {
        h->ShowRewarded();
        ads.Reward(amount);
        ads.Close(AdKind::Rewarded);
        // Loads the replacement requested by the close, so that watch can be called again.
        ads.Load(AdKind::Rewarded);
    };
    watch(10.0);
    Step(3);
    EXPECT_EQ(h->pendingRewards, 10.0);
    watch(5.0);

    // A handler whose owner has gone (a scene component) is dropped, not called.
    std::vector<double> got;
    GameObject* owner = Make("SceneController");
    // Pushes the negated amount, so a wrong call could not be mistaken for the later, correct one.
    h->OnRewardEarnedEvent.Add(owner->AddComponent<RewardOwnerProbe>(), [&](double a) { got.push_back(-a); });
    DestroyImmediate(owner);
    Step();
    EXPECT_TRUE(got.empty());
    // 10 + 5: the second reward is added to the first, and the dropped subscriber consumed
    // nothing.
    EXPECT_EQ(h->pendingRewards, 15.0);

    // Not while ads are off.
    h->OnRewardEarnedEvent.Add([&](double a) { got.push_back(a); });
    h->SetAdsEnabled(false);
    Step();
    EXPECT_TRUE(got.empty());
    h->SetAdsEnabled(true);
    Step(2);
    // One call with the sum, not one for each video, after which nothing is left pending.
    EXPECT_EQ(got, std::vector<double>{15.0});
    EXPECT_EQ(h->pendingRewards, 0.0);
}

TEST_F(AdsHandlerTest, EmptyIdsRequestNothing) {
    AdsHandler* h = Ready("");
    // Runs on for a while, so that a request made later by a timer would be caught too.
    Step(120);
    EXPECT_EQ(ads.created[kBanner] + ads.created[kInterstitial] + ads.created[kRewarded], 0);
    EXPECT_EQ(Log::Captured().find("ADS: request"), std::string::npos);
    EXPECT_FALSE(h->CanShowRewardedAd());
    h->ShowInterstitial();
    h->ShowRewarded();
    EXPECT_EQ(Log::Captured().find("ADS: show"), std::string::npos);
}

TEST_F(AdsHandlerTest, SwitchingAdsOffAndOnRenewsBannerAndInterstitial) {
    AdsHandler* h = Ready();
    Log::ClearCapture();
    h->SetAdsEnabled(false);
    EXPECT_EQ(AdsLines(), "ADS disabled\n");
    EXPECT_EQ(ads.Live(AdKind::Banner), 0);
    EXPECT_EQ(ads.Live(AdKind::Interstitial), 0);
    EXPECT_EQ(ads.Live(AdKind::Rewarded), 1);  // the video stays
    EXPECT_FALSE(h->CanShowRewardedAd());
    // An explicit request is ignored as well while ads are off.
    h->RequestBannerAd();
    EXPECT_EQ(ads.Live(AdKind::Banner), 0);
    Log::ClearCapture();
    h->SetAdsEnabled(true);
    EXPECT_EQ(AdsLines(), "ADS enabled\nADS: request banner\nADS: request interstitial\n");
    EXPECT_EQ(ads.created[kBanner], 2);
    EXPECT_EQ(ads.created[kInterstitial], 2);
    // The video kept from before is still loaded, which is why switching on requests no new one.
    EXPECT_TRUE(h->CanShowRewardedAd());
}

TEST_F(AdsHandlerTest, BannerIsRenewedAndAFailedOneRetriedSoon) {
    AdsHandler* h = Ready();
    EXPECT_EQ(ads.created[kBanner], 1);
    // 59 * 0.5 = 29.5 s, just inside the 30 s refresh time; two more steps make it 30.5 s.
    Step(59, 0.5f);
    EXPECT_EQ(ads.created[kBanner], 1);
    Step(2, 0.5f);
    EXPECT_EQ(ads.created[kBanner], 2);
    ads.Fail(AdKind::Banner, "No fill");
    EXPECT_FLOAT_EQ(h->bannerRefreshTimeLeft, 5.0f);
    // 11 * 0.5 = 5.5 s, past the shorter 5 s wait set by the failure.
    Step(11, 0.5f);
    EXPECT_EQ(ads.created[kBanner], 3);
}

TEST_F(AdsHandlerTest, FullScreenLoadFailureIsReportedAndRetriedAfterFiveSecondsOfGameTime) {
    Ready();
    ads.Fail(AdKind::Rewarded, "Network error");
    // The quotes are there to check escaping: the log keeps them as they are, while the analytics
    // line must carry them with backslashes.
    ads.Fail(AdKind::Interstitial, "No \"fill\"");
    EXPECT_NE(Log::Captured().find("ADS: rewarded failed to load: Network error\n"), std::string::npos);
    EXPECT_NE(Log::Captured().find("ADS: interstitial failed to load: No \"fill\"\n"), std::string::npos);
    const std::string events = AnalyticsText();
    EXPECT_NE(events.find("\"name\":\"interstitial_failed\",\"parameter\":\"error_value\",\"value\":\"No \\\"fill\\\"\""),
              std::string::npos) << events;
    EXPECT_NE(events.find("\"name\":\"rewarded_failed\",\"parameter\":\"error_value\",\"value\":\"Network error\""),
              std::string::npos) << events;

    // Game time, not real time: a paused game does not retry.
    Time::SetTimeScale(0.0f);
    // A minute of unscaled time passes, far more than the retry delay, yet none of it counts.
    Step(600, 0.1f);
    EXPECT_EQ(ads.created[kInterstitial], 1);
    Time::SetTimeScale(1.0f);
    StepSeconds(4.9);
    EXPECT_EQ(ads.created[kInterstitial], 1);
    // 4.9 + 0.2 = 5.1 s of game time since the failures, so both retries are due.
    StepSeconds(0.2);
    EXPECT_EQ(ads.created[kInterstitial], 2);
    EXPECT_EQ(ads.created[kRewarded], 2);
    const std::string after = AnalyticsText();
    // Searching from the end finds the newest request. The first one came before the failure, so
    // this holds only if the retry was logged too.
    EXPECT_GT(after.rfind("\"name\":\"interstitial_req\""), after.find("interstitial_failed"));
}

}  // namespace
