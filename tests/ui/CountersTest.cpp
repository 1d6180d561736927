// Labels, the coin counter, the countdown, the frame-rate label, self-hiding and pager dots.
#include <gtest/gtest.h>

#include "gui/UiTestSupport.h"
#include "platform/audio/AudioSource.h"
#include "platform/gui/Localization.h"
#include "platform/gui/UILabel.h"
#include "ui/ButtonEventListener.h"
#include "ui/FlashinDurationBehaviour.h"
#include "ui/GridPagerHelper.h"
#include "ui/PagerItemHelper.h"
#include "ui/UICountCoinsLabel.h"
#include "ui/UIFPSMeasureLabel.h"
#include "ui/UILabelBehaviour.h"
#include "ui/UITimerDownLabel.h"

namespace {

// Checks the small display components by stepping time and reading what they show. Most of them
// write into a UILabel that the test assigns, and some also send a click message to a controller,
// which a probe records. Time moves only through Step and StepSeconds, so the tests can stop just
// before and just after a limit. The label behaviour and the pager are driven by named messages,
// whose argument is passed with an explicit type such as int32_t.
class CountersTest : public UiFixture {
protected:
    UILabel* MakeLabel(GameObject* parent = nullptr) { return Make("Label", parent)->AddComponent<UILabel>(); }
};

TEST_F(CountersTest, LabelBehaviourWritesTextsAndPrices) {
    GameObject* go = Make("Coins");
    auto* b = go->AddComponent<UILabelBehaviour>();
    static const MessageId kSetPrice("SetPriceValue"), kSetText("SetText");
    go->SendMessage(kSetPrice, int32_t{1500});  // no label: nothing happens
    UILabel* label = MakeLabel(go);
    b->uiLabel = label;
    go->SendMessage(kSetPrice, int32_t{1500});
    EXPECT_EQ(label->text, "1,500");  // the shipped "CURRENCY_FORMAT"
    EXPECT_EQ(label->plainText(), "1,500");  // laid out at once
    go->SendMessage(kSetText, std::string("Fuel 80%"));
    EXPECT_EQ(label->plainText(), "Fuel 80%");
}

TEST_F(CountersTest, HideItselfWaitsForTheDisableSound) {
    GameObject* quick = Make("Quick");
    // With no DisableSound set there is nothing to wait for, so the object is inactive before the
    // call returns.
    quick->AddComponent<UILabelBehaviour>()->HideItself();
    EXPECT_FALSE(quick->activeSelf());

    GameObject* go = Make("Message");
    auto* b = go->AddComponent<UILabelBehaviour>();
    auto* sound = Make("Sound")->AddComponent<AudioSource>();
    sound->clip = "click";
    b->DisableSound = sound;
    b->HideItself();
    EXPECT_TRUE(sound->isPlaying());
    // The two waits bracket the delay: the object is still active after 0.45 s and hidden by 0.55
    // s, so the hide falls between them.
    StepSeconds(0.45);
    EXPECT_TRUE(go->activeSelf());
    StepSeconds(0.1);
    EXPECT_FALSE(go->activeSelf());
}

TEST_F(CountersTest, CoinCounterStepsUpAndActsAsATapWhenItPassesTheTotal) {
    // The text is reduced to the bare placeholder, so the label shows just the number and the
    // steps can be compared as plain strings.
    Localization::LoadText("LABEL_TOTAL_COINS = {0}\n", "test.txt");
    GameObject* controller = Make("Controller");
    auto* probe = controller->AddComponent<UiMessageProbe>();
    GameObject* go = Make("Counter");
    auto* counter = go->AddComponent<UICountCoinsLabel>();
    auto* listener = go->AddComponent<ButtonEventListener>();
    listener->mButtonID = GAME_EVENT::BTN_CONTINUE;
    listener->mMessageListenerObject = controller;
    UILabel* label = MakeLabel();
    counter->uiLabel = label;

    struct Run { int total; std::vector<std::string> shown; int clicks; };
    // The counter moves in steps of 100. For 250 the step after 200 would reach 300, which passes
    // the total, so the label shows 250 and a click is sent. For 300 the last step lands on the
    // total itself and no click follows.
    const Run runs[] = {
        {250, {"0", "100", "200", "250"}, 1},
        {300, {"0", "100", "200", "300"}, 0},  // landing exactly on the total is no tap
    };
    for (const Run& run : runs) {
        probe->got.clear();
        counter->SetTotalCoin(run.total);
        // The label is read before the first frame, so "0" must be written inside SetTotalCoin. On
        // the second run this also shows that a finished counter starts again from zero.
        std::vector<std::string> shown{label->text};
        std::vector<double> at;
        double t0 = Time::time();
        for (int i = 0; i < 200; ++i) {
            Step();
            // Only changes are recorded, each with its time since the start. The check below then
            // expects them at 0.5 s, 1.0 s and 1.5 s, give or take a few frames.
            if (label->text != shown.back()) { shown.push_back(label->text); at.push_back(Time::time() - t0); }
        }
        EXPECT_EQ(shown, run.shown) << run.total;
        for (size_t i = 0; i < at.size(); ++i) EXPECT_NEAR(at[i], 0.5 * (i + 1), 0.06) << run.total;
        EXPECT_EQ(probe->got.size(), static_cast<size_t>(run.clicks)) << run.total;
    }
    // Stopping a finished count does nothing; stopping a running one jumps to the total and taps.
    counter->StopCoinCounting();
    // The last run sent no click and its probe was cleared beforehand, so a message here could
    // only come from stopping a finished count.
    EXPECT_TRUE(probe->got.empty());
    counter->SetTotalCoin(1000);
    // Forty frames are about two thirds of a second, enough for one step of 100, so the count is
    // well short of 1000 when it is stopped.
    Step(40);
    counter->StopCoinCounting();
    EXPECT_EQ(label->text, "1000");
    EXPECT_EQ(probe->got, std::vector<std::string>{"OnClick(BTN_CONTINUE)"});
}

TEST_F(CountersTest, CountdownRunsOnTheWallClockAndFiresOnce) {
    GameObject* controller = Make("Controller");
    auto* probe = controller->AddComponent<UiMessageProbe>();
    GameObject* go = Make("Countdown");
    auto* timer = go->AddComponent<UITimerDownLabel>();
    UILabel* label = MakeLabel();
    label->text = "--:--";
    timer->uiLabel = label;
    timer->mEventID = GAME_EVENT::BTN_WAIT_FOR_TANKER;
    timer->mMessageListenerObject = controller;
    Step(10);
    EXPECT_EQ(label->text, "--:--");  // not started: not running, label untouched
    // One frame later slightly less than 90 s remain. The label drops the fraction instead of
    // rounding it, so 89.98 s reads as 01:29.
    timer->SetCounterDownStartTime(TimeSpan::FromSeconds(90));
    Step();
    EXPECT_EQ(label->text, "01:29");
    // Together with the frame before, this leaves the countdown just short of 90 s. The next 0.2 s
    // carries it past the end, where the single message is due.
    StepSeconds(89.85);
    EXPECT_TRUE(probe->got.empty());
    StepSeconds(0.2);
    EXPECT_EQ(label->text, "00:00");
    EXPECT_EQ(probe->got, std::vector<std::string>{"OnClick(BTN_WAIT_FOR_TANKER)"});
    // The wait overshot the end by a few frames, so an exact zero shows that the remaining time is
    // held at zero and does not go negative.
    EXPECT_EQ(timer->curCounterDown.ticks, 0);
    // A restart runs again but does not send a second time.
    timer->SetCounterDownStartTime(TimeSpan::FromSeconds(1));
    StepSeconds(2);
    EXPECT_EQ(probe->got.size(), 1u);
}

TEST_F(CountersTest, FrameRateLabelReadsSixtyAtSixtyFrames) {
    GameObject* go = Make("FPS");
    auto* fps = go->AddComponent<UIFPSMeasureLabel>();
    EXPECT_EQ(fps->curFPSText, "FPS: 0.00");
    UILabel* label = MakeLabel();
    fps->uiLabel = label;
    // Fourteen frames at sixty per second are about 0.233 s, still short of the quarter-second
    // measuring period, so the starting text stays.
    Step(14);
    EXPECT_EQ(label->text, "FPS: 0.00");
    Step(2);  // just past a quarter second
    EXPECT_EQ(label->text, "FPS: 60.00");
}

TEST_F(CountersTest, FlashingObjectHidesAfterItsTime) {
    GameObject* go = Make("Flash");
    go->AddComponent<FlashinDurationBehaviour>();
    // A quarter second is exact in binary, so twelve frames add up to 3 s without rounding. The
    // limit must therefore be passed, not just reached, before the object hides.
    Step(12, 0.25f);  // exactly 3 s: still shown
    EXPECT_TRUE(go->activeSelf());
    Step(1, 0.25f);
    EXPECT_FALSE(go->activeSelf());
}

TEST_F(CountersTest, PagerShowsTheSelectedDot) {
    GameObject* pagerObject = Make("Pager");
    auto* pager = pagerObject->AddComponent<GridPagerHelper>();
    std::vector<PagerItemHelper*> dots;
    for (int i = 0; i < 4; ++i) {
        GameObject* dot = Make("Dot" + std::to_string(i), pagerObject);
        auto* item = dot->AddComponent<PagerItemHelper>();
        item->InactivePagerItem = Make("Off", dot);
        item->ActivePagerItem = Make("On", dot);
        pager->PagerObjectList.push_back(dot);
        dots.push_back(item);
    }
    pager->PagerObjectList.push_back(nullptr);  // an empty entry is skipped
    static const MessageId kSelect("SelectedPage");
    // Pages count from zero, so 2 selects the third dot. Each dot swaps two child objects, and the
    // loop checks both so that no dot shows both looks or neither.
    pagerObject->SendMessage(kSelect, int32_t{2});
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(dots[i]->ActivePagerItem->activeSelf(), i == 2) << i;
        EXPECT_EQ(dots[i]->InactivePagerItem->activeSelf(), i != 2) << i;
    }
}

}  // namespace
