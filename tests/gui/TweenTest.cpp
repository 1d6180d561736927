// Tween timing, styles and finished handlers; handler lists changed while they run.
#include <gtest/gtest.h>

#include "gui/UiTestSupport.h"
#include "platform/gui/TweenAlpha.h"
#include "platform/gui/TweenColor.h"
#include "platform/gui/TweenPosition.h"
#include "platform/gui/TweenRotation.h"
#include "platform/gui/TweenScale.h"
#include "platform/gui/UIPanel.h"
#include "platform/gui/UISprite.h"

namespace {

// Test frames last 0.05 s, so a 0.5 s tween moves by a tenth of its way per frame and the expected
// factors below can be counted in frames.
class TweenTest : public UiFixture {
protected:
    // Switches the component off before its values are set, so that frames leave it alone until a
    // test plays it. With a range of 0 to 2 the scale reads twice the factor: halfway is 1.
    TweenScale* MakeScale(float duration, UITweenStyle style = UITweenStyle::Once) {
        GameObject* go = Make("Tweened");
        auto* t = go->AddComponent<TweenScale>();
        t->SetEnabled(false);
        t->from = glm::vec3(0.0f);
        t->to = glm::vec3(2.0f);
        t->duration = duration;
        t->style = style;
        return t;
    }
    // dt 0.05 s: exact steps of a 0.5 s tween.
    void Run(int frames) { Step(frames, 0.05f); }
};

TEST_F(TweenTest, OnceTweenPlaysForwardFinishesOnceAndStops) {
    TweenScale* t = MakeScale(0.5f);
    GameObject* listener = Make("Listener");
    listener->AddComponent<UiMessageProbe>();
    // A binding names a target object and a message, so the finish has to reach the probe on
    // another object as well as the handler added in code.
    t->onFinishedBindings.push_back({listener, "OnClick", ""});
    int finished = 0;
    t->onFinished.Add([&] {
        ++finished;
        EXPECT_EQ(UITweener::current, t);
        EXPECT_FALSE(t->isPlaying());  // handlers see the tween stopped
    });
    t->ResetToBeginning();
    EXPECT_EQ(t->transform()->localScale(), glm::vec3(0.0f));
    t->PlayForward();
    // 5 x 0.05 s is 0.25 s, half the duration, hence a scale of 1.
    Run(5);
    EXPECT_NEAR(t->transform()->localScale().x, 1.0f, 1e-4);
    EXPECT_TRUE(t->isPlaying());
    Run(5);
    EXPECT_EQ(t->transform()->localScale(), glm::vec3(2.0f));
    EXPECT_FALSE(t->isPlaying());
    // Frames well past the end: a tween that kept running would raise its finish again and push
    // the count above 1.
    Run(10);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(listener->GetComponent<UiMessageProbe>()->got, std::vector<std::string>{"OnClick"});

    // Backward from the end: back to the start, finished again.
    t->PlayReverse();
    Run(10);
    EXPECT_EQ(t->transform()->localScale(), glm::vec3(0.0f));
    EXPECT_EQ(finished, 2);
}

TEST_F(TweenTest, LoopAndPingPongNeverFinish) {
    TweenScale* loop = MakeScale(0.5f, UITweenStyle::Loop);
    TweenScale* ping = MakeScale(0.5f, UITweenStyle::PingPong);
    int finished = 0;
    loop->onFinished.Add([&] { ++finished; });
    ping->onFinished.Add([&] { ++finished; });
    loop->PlayForward();
    ping->PlayForward();
    // 0.65 s over 0.5 s is 1.3 lengths. Loop wraps to 0.3; PingPong turns round at 1 and comes
    // back to 2 - 1.3 = 0.7, so its direction is -1.
    Run(13);  // 0.65 s
    EXPECT_NEAR(loop->tweenFactor(), 0.3f, 1e-4);
    EXPECT_NEAR(ping->tweenFactor(), 0.7f, 1e-4);
    EXPECT_EQ(ping->direction(), -1);
    Run(100);
    EXPECT_TRUE(loop->isPlaying());
    EXPECT_TRUE(ping->isPlaying());
    EXPECT_EQ(finished, 0);
}

TEST_F(TweenTest, ResetGoesBackToTheStartAndWaitsTheDelay) {
    TweenScale* t = MakeScale(0.5f);
    t->delay = 0.25f;
    t->ResetToBeginning();
    t->PlayForward();
    Run(5);  // 0.25 s of delay
    EXPECT_FLOAT_EQ(t->tweenFactor(), 0.0f);
    // Another 0.25 s, now counted after the delay: half the duration.
    Run(5);
    EXPECT_NEAR(t->tweenFactor(), 0.5f, 1e-4);
    t->ResetToBeginning();
    EXPECT_FLOAT_EQ(t->tweenFactor(), 0.0f);
    Run(5);  // the delay again
    EXPECT_FLOAT_EQ(t->tweenFactor(), 0.0f);

    // After running backward, a reset and a forward play start from the start value again.
    t->delay = 0.0f;
    t->PlayReverse();
    Run(20);
    // 7 lies outside the tween's range, so the zero read next must have been written by the reset
    // itself, without a frame in between.
    t->transform()->SetLocalScale(glm::vec3(7.0f));
    t->ResetToBeginning();
    EXPECT_EQ(t->transform()->localScale(), glm::vec3(0.0f));
    t->PlayForward();
    Run(1);
    EXPECT_TRUE(t->isPlaying());
    EXPECT_NEAR(t->tweenFactor(), 0.1f, 1e-4);
}

TEST_F(TweenTest, EachKindAppliesItsValue) {
    GameObject* go = Make("Thing");
    auto* sprite = go->AddComponent<UISprite>();
    auto* pos = go->AddComponent<TweenPosition>();
    pos->to = {100, -50, 0};
    auto* rot = go->AddComponent<TweenRotation>();
    rot->to = {0, 0, 90};
    auto* col = go->AddComponent<TweenColor>();
    col->from = {1, 0, 0, 1};
    col->to = {0, 0, 1, 1};
    auto* alpha = go->AddComponent<TweenAlpha>();
    alpha->from = 1;
    alpha->to = 0;
    GameObject* group = Make("Group");
    auto* panel = group->AddComponent<UIPanel>();
    auto* panelAlpha = group->AddComponent<TweenAlpha>();
    panelAlpha->to = 0.0f;
    // Sampling directly needs neither play nor frames, so each target must hold its halfway value
    // as soon as this loop ends.
    for (UITweener* t : std::vector<UITweener*>{pos, rot, col, alpha, panelAlpha}) t->Sample(0.5f, false);
    EXPECT_EQ(go->transform()->localPosition(), glm::vec3(50, -25, 0));
    EXPECT_NEAR(go->transform()->localEulerAngles().z, 45.0f, 1e-3);
    EXPECT_NEAR(sprite->color.r, 0.5f, 1e-6);
    EXPECT_NEAR(sprite->color.b, 0.5f, 1e-6);
    EXPECT_NEAR(sprite->alpha, 0.5f, 1e-6);
    EXPECT_NEAR(panel->alpha, 0.5f, 1e-6);
}

TEST(UIEventTest, HandlersMayRemoveThemselvesAndAddOthersWhileRunning) {
    UIEvent<> ev;
    std::vector<int> calls;
    int selfToken = 0;
    ev.Add([&] { calls.push_back(1); });
    // selfToken is captured by reference because it gets its value when Add returns, after the
    // lambda is made but before the first raise. The handler goes on using its captures after
    // Remove, so the event must keep a removed handler alive until its call returns.
    selfToken = ev.Add([&] {
        calls.push_back(2);
        ev.Remove(selfToken);
        ev.Add([&] { calls.push_back(4); });
    });
    ev.Add([&] { calls.push_back(3); });
    ev.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));  // the new one waits for the next raise
    calls.clear();
    // Handler 2 is gone, so no second 4 is added and the first one runs last, in order of adding.
    ev.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{1, 3, 4}));
    int owner = 0;
    ev.Add([&] { calls.push_back(5); }, &owner);
    // The address of owner is the key: handler 5 goes, while 1, 3 and 4, added without an owner,
    // stay.
    ev.RemoveOwner(&owner);
    EXPECT_EQ(ev.size(), 3u);
    UIEvent<> empty;
    empty.Invoke();  // nothing to call
}

}  // namespace
