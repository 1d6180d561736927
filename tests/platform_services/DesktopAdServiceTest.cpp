// The desktop ad service: settings, load times and failures, the simulated viewer, and the
// rule that a destroyed ad never calls back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ads/AdDisplay.h"
#include "platform/ads/DesktopAdService.h"
#include "platform/engine/Application.h"

namespace {

// Drives the desktop ad service with hand-fed ticks instead of real time and checks which
// callbacks arrive and in what order. The settings parser is tested first; the ad tests then share
// one service instance, which the fixture resets around each test and gives known times. A test
// creates an ad, attaches a Recorder, calls Load and lets ticks pass before the ad can appear.
// What it checks is the Recorder's event list and the screen state the service reports.
TEST(DesktopAdSettings, ReadsInlineAndFileSyntax) {
    DesktopAdSettings s;
    std::string problem;
    // Commas and semicolons both separate entries and the blanks around them are dropped, but the
    // blank inside "Timed out" survives.
    ASSERT_TRUE(DesktopAdSettings::Parse("load=0.5, fail=0.25,video=7;view=0 , skip=2,reward=3,error=Timed out", s, problem))
        << problem;
    EXPECT_FLOAT_EQ(s.loadTime, 0.5f);
    EXPECT_FLOAT_EQ(s.failRate, 0.25f);
    EXPECT_FLOAT_EQ(s.videoLength, 7.0f);
    EXPECT_FLOAT_EQ(s.viewTime, 0.0f);
    EXPECT_FLOAT_EQ(s.skipAfter, 2.0f);
    EXPECT_DOUBLE_EQ(s.reward, 3.0);
    EXPECT_EQ(s.error, "Timed out");

    DesktopAdSettings f;
    ASSERT_TRUE(DesktopAdSettings::Parse("# test ads\nload = 2   # slow network\n\ninit=1\n", f, problem)) << problem;
    EXPECT_FLOAT_EQ(f.loadTime, 2.0f);
    EXPECT_FLOAT_EQ(f.initTime, 1.0f);
}

TEST(DesktopAdSettings, NamesTheBadEntryAndKeepsTheGoodOnes) {
    struct Case { const char* text; const char* problem; };
    const Case cases[] = {
        {"lod=1", "unknown setting \"lod\""},
        {"load=fast", "load=fast: expected a number"},
        {"fail=2", "fail=2: expected a number from 0 to 1"},
        {"video=-1", "video=-1: expected a number"},
        {"load", "\"load\" is not key=value"},
        {"video=3\nload=x", "line 2: load=x"},
    };
    for (const Case& c : cases) {
        DesktopAdSettings s;
        std::string problem;
        EXPECT_FALSE(DesktopAdSettings::Parse(c.text, s, problem)) << c.text;
        EXPECT_NE(problem.find(c.problem), std::string::npos) << c.text << " -> " << problem;
    }
    // Parse returns false here, yet the good entry before the bad one is in force.
    DesktopAdSettings s;
    std::string problem;
    EXPECT_FALSE(DesktopAdSettings::Parse("video=3,bogus=1", s, problem));
    EXPECT_FLOAT_EQ(s.videoLength, 3.0f);
}

// Records what an ad reports, in order.
struct Recorder {
    std::vector<std::string> events;
    // The callbacks hold a pointer to this Recorder, so it has to outlive the ads; the tests
    // declare it before them. Several ads may share one Recorder, and their events then mix in
    // order of arrival.
    template <class Ad> void Attach(Ad& ad) {
        ad.OnLoaded = [this] { events.push_back("loaded"); };
        ad.OnLoadFailed = [this](const std::string& e) { events.push_back("failed:" + e); };
        // Decided at compile time, so that an ad type without OnClosed or OnRewardEarned still
        // compiles.
        if constexpr (std::is_base_of_v<FullScreenAd, Ad>) ad.OnClosed = [this] { events.push_back("closed"); };
        if constexpr (std::is_same_v<Ad, RewardedAd>)
            ad.OnRewardEarned = [this](double a) { events.push_back("reward:" + std::to_string(static_cast<int>(a))); };
    }
};

class DesktopAds : public ::testing::Test {
protected:
    void SetUp() override {
        wasHeadless_ = Application::isHeadless();
        Application::SetHeadless(true);
        // The service is shared by the tests, so it is reset before the known settings go in and
        // again in TearDown.
        svc.OnReset();
        DesktopAdSettings s;
        s.loadTime = 1.0f;
        s.videoLength = 5.0f;
        s.viewTime = 2.0f;
        s.reward = 7.0;
        svc.SetSettings(s);
    }
    void TearDown() override {
        svc.OnReset();
        Application::SetHeadless(wasHeadless_);
    }
    void Run(float seconds, float step = 0.1f) {
        // The small margin stops a rounded sum from adding a tick: Run(1.0f) gives ten ticks of
        // 0.1 s. The last tick is not shortened, so Run(0.25f) would advance 0.3 s.
        for (float t = 0; t < seconds - 1e-4f; t += step) svc.Tick(step);
    }
    DesktopAdService& svc = DesktopAdService::Get();
    bool wasHeadless_ = false;
};

TEST_F(DesktopAds, LoadsAfterTheLoadTimeAndFailsAtTheConfiguredRate) {
    auto settings = svc.settings();
    settings.failRate = 0.5f;
    settings.error = "No fill";
    svc.SetSettings(settings);
    Recorder rec;
    std::vector<std::unique_ptr<InterstitialAd>> ads;
    for (int i = 0; i < 4; ++i) {
        ads.push_back(svc.CreateInterstitial("unit"));
        rec.Attach(*ads.back());
        ads.back()->Load(AdRequest{});
    }
    Run(0.9f);
    EXPECT_TRUE(rec.events.empty());
    EXPECT_FALSE(ads[0]->IsLoaded());
    Run(0.2f);
    // A rate of 0.5 fails every second load in a fixed pattern, not at random, so the order can be
    // checked exactly.
    EXPECT_EQ(rec.events, (std::vector<std::string>{"loaded", "failed:No fill", "loaded", "failed:No fill"}));
    EXPECT_TRUE(ads[0]->IsLoaded());
    EXPECT_FALSE(ads[1]->IsLoaded());
}

TEST_F(DesktopAds, HeadlessViewerWatchesTheVideoThenCloses) {
    Recorder rec;
    auto ad = svc.CreateRewarded("video");
    rec.Attach(*ad);
    ad->Load(AdRequest{});
    Run(1.0f);
    ad->Show();
    Run(3.0f);
    AdScreenState st = svc.State();
    EXPECT_EQ(st.fullScreen, AdKind::Rewarded);
    // 5 s of video less the 3 s already run.
    EXPECT_NEAR(st.secondsLeft, 2.0f, 0.05f);
    EXPECT_FALSE(ad->IsLoaded());  // a shown ad is used up
    // Now 5.1 s in: the reward has been paid, but the viewer stays for the 2 s view time, so the
    // close comes in the next run.
    Run(2.1f);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"loaded", "reward:7"}));
    EXPECT_TRUE(svc.State().rewardEarned);
    Run(2.0f);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"loaded", "reward:7", "closed"}));
    EXPECT_EQ(svc.State().fullScreen, AdKind::None);
}

TEST_F(DesktopAds, SkippedVideoClosesUnpaid) {
    Recorder rec;
    auto ad = svc.CreateRewarded("video");
    rec.Attach(*ad);
    ad->Load(AdRequest{});
    Run(1.0f);
    ad->Show();
    Run(1.0f);
    svc.Skip();
    // Runs well past the 5 s video, so a reward paid late would be caught.
    Run(10.0f);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"loaded", "closed"}));

    // The same through the settings: a headless viewer that leaves after 1 s.
    auto settings = svc.settings();
    settings.skipAfter = 1.0f;
    svc.SetSettings(settings);
    Recorder rec2;
    auto ad2 = svc.CreateRewarded("video");
    rec2.Attach(*ad2);
    ad2->Load(AdRequest{});
    Run(1.0f);
    ad2->Show();
    Run(10.0f);
    EXPECT_EQ(rec2.events, (std::vector<std::string>{"loaded", "closed"}));
}

TEST_F(DesktopAds, InterstitialClosesByButtonOrViewerAndBannerShowsOnceLoaded) {
    Recorder rec;
    auto banner = svc.CreateBanner("strip", AdSize{}, AdPosition::Top);
    rec.Attach(*banner);
    banner->Load(AdRequest{});
    // Show before the load is done is remembered: the banner appears once loading completes, with
    // no second call.
    banner->Show();
    EXPECT_FALSE(svc.State().bannerVisible);
    Run(1.0f);
    EXPECT_TRUE(svc.State().bannerVisible);
    EXPECT_EQ(svc.State().bannerAdUnit, "strip");

    auto ad = svc.CreateInterstitial("full");
    rec.Attach(*ad);
    ad->Load(AdRequest{});
    Run(1.0f);
    ad->Show();
    svc.Tick(0.1f);
    EXPECT_EQ(svc.State().fullScreen, AdKind::Interstitial);
    // Comes 0.1 s after Show, far short of the 2 s view time, so the close is the button's doing.
    // The event is looked for after a further tick.
    svc.Close();
    svc.Tick(0.1f);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"loaded", "loaded", "closed"}));

    auto ad2 = svc.CreateInterstitial("full");
    rec.Attach(*ad2);
    ad2->Load(AdRequest{});
    Run(1.0f);
    ad2->Show();
    Run(2.1f);  // the headless viewer closes it after the view time
    EXPECT_EQ(rec.events.back(), "closed");
    banner.reset();
    EXPECT_FALSE(svc.State().bannerVisible);
}

TEST_F(DesktopAds, WithAWindowThePlayerClosesAdsThatTheUiDraws) {
    Application::SetHeadless(false);
    Recorder rec;
    auto show = [&](bool drawEveryFrame) {
        auto ad = svc.CreateInterstitial("full");
        rec.Attach(*ad);
        ad->Load(AdRequest{});
        Run(1.0f);
        ad->Show();
        for (int i = 0; i < 100; ++i) {
            // Reading the state has an effect: the service takes it as a sign that a UI is drawing
            // the ad.
            if (drawEveryFrame) svc.State();
            svc.Tick(0.1f);
        }
        // The ad is handed back so that it lives on; destroying it would clear the screen.
        return ad;
    };
    auto undrawn = show(false);  // nobody draws it: the simulated viewer closes it
    EXPECT_EQ(rec.events.back(), "closed");
    EXPECT_TRUE(AdDisplay::Get() == &svc);

    auto drawn = show(true);     // a UI reads the state every frame: it stays up for the player
    EXPECT_EQ(rec.events.back(), "loaded");
    EXPECT_FALSE(svc.State().autoClose);
    svc.Close();
    svc.Tick(0.0f);
    EXPECT_EQ(rec.events.back(), "closed");

    svc.SetViewerPresent(true);  // or the UI says so once
    auto told = show(false);
    EXPECT_EQ(rec.events.back(), "loaded");
    svc.SetViewerPresent(false);
}

TEST_F(DesktopAds, DestroyedAdNeverCallsBack) {
    Recorder rec;
    auto ad = svc.CreateRewarded("video");
    rec.Attach(*ad);
    ad->Load(AdRequest{});
    Run(1.0f);
    ad->Show();
    ad.reset();  // destroyed while showing: the screen clears and nothing is reported
    EXPECT_EQ(svc.State().fullScreen, AdKind::None);
    Run(10.0f);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"loaded"}));

    // A callback that destroys another ad whose event is due in the same frame.
    std::unique_ptr<InterstitialAd> a = svc.CreateInterstitial("a"), b = svc.CreateInterstitial("b");
    int bLoaded = 0;
    // Both ads were loaded in the same frame and fall due in the same tick, so b is destroyed
    // while its own event is waiting. That event must be dropped.
    a->OnLoaded = [&] { b.reset(); };
    b->OnLoaded = [&] { ++bLoaded; };
    a->Load(AdRequest{});
    b->Load(AdRequest{});
    Run(1.0f);
    EXPECT_EQ(bLoaded, 0);
    EXPECT_EQ(svc.AdCount(), 1u);
}

TEST_F(DesktopAds, InitialisationCompletesInALaterTick) {
    int done = 0;
    svc.Initialize([&] { ++done; });
    EXPECT_EQ(done, 0);
    // A tick of zero seconds is enough; the callback must not run inside Initialize itself.
    svc.Tick(0.0f);
    EXPECT_EQ(done, 1);
}

}  // namespace
