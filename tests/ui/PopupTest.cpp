// Pop-up windows: open and close animations, the close-finished event, the pulse.
#include <gtest/gtest.h>

#include "gui/UiTestSupport.h"
#include "platform/gui/TweenPosition.h"
#include "platform/gui/TweenScale.h"
#include "ui/AccomplishWidgetPositioning.h"
#include "ui/BubbleWindowBehaviour.h"
#include "ui/UITweenController.h"

namespace {

class PopupTest : public UiFixture {
protected:
    TweenScale* AddTween(GameObject* go, float duration, UITweenStyle style = UITweenStyle::Once) {
        auto* t = go->AddComponent<TweenScale>();
        t->SetEnabled(false);
        t->duration = duration;
        t->style = style;
        return t;
    }
    // A panel built inactive, so its window component is created with its tweens in place.
    GameObject* MakePanel() {
        GameObject* panel = Make("Panel");
        panel->SetActive(false);
        return panel;
    }
    void Run(int frames) { Step(frames, 0.0625f); }  // exact sixteenths of a second
};

TEST_F(PopupTest, CloseWithoutTweenRaisesAtOnce) {
    GameObject* panel = Make("Panel");
    auto* c = panel->AddComponent<UITweenController>();
    auto* b = panel->AddComponent<BubbleWindowBehaviour>();
    int raised = 0;
    c->OnCloseEffectFinished.Add([&] { ++raised; });
    b->OnCloseEffectFinished.Add([&] { ++raised; });
    c->CloseWindow();
    EXPECT_EQ(raised, 1);  // inside the call
    b->CloseWindow();
    EXPECT_EQ(raised, 2);
}

TEST_F(PopupTest, SecondCloseWhileClosingIsIgnored) {
    GameObject* panel = MakePanel();
    TweenScale* open = AddTween(panel, 0.25f);
    TweenScale* close = AddTween(panel, 0.5f);
    close->from = glm::vec3(1.0f);
    close->to = glm::vec3(0.0f);
    auto* c = panel->AddComponent<UITweenController>();
    c->openScale = open;
    c->closeScale = close;
    int raised = 0;
    // The owner's pattern: the handler removes itself and hides the panel.
    int token = 0;
    token = c->OnCloseEffectFinished.Add([&] {
        ++raised;
        c->OnCloseEffectFinished.Remove(token);
        panel->SetActive(false);
    });
    panel->SetActive(true);
    EXPECT_TRUE(open->isPlaying());
    EXPECT_FALSE(close->isPlaying());
    Run(5);
    c->CloseWindow();
    Run(4);
    c->CloseWindow();  // ignored: the close tween is playing
    EXPECT_EQ(raised, 0);
    Run(6);
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(panel->transform()->localScale(), glm::vec3(0.0f));

    // Shown again: the close tween is reset (the open look) and the open tween plays again.
    panel->SetActive(true);
    EXPECT_FALSE(close->isPlaying());
    EXPECT_FLOAT_EQ(close->tweenFactor(), 0.0f);
    EXPECT_TRUE(open->isPlaying());
    c->CloseWindow();
    Run(11);
    EXPECT_EQ(raised, 1);  // the handler removed itself
}

TEST_F(PopupTest, BubblePulseStartsAfterOpeningAndStopsInTime) {
    GameObject* panel = MakePanel();
    TweenScale* open = AddTween(panel, 0.25f);
    TweenScale* pulse = AddTween(panel, 0.1f, UITweenStyle::PingPong);  // would run forever
    auto* b = panel->AddComponent<BubbleWindowBehaviour>();
    b->openScale = open;
    b->bubbleScale = pulse;
    panel->SetActive(true);
    Run(3);
    EXPECT_FALSE(pulse->isPlaying());
    Run(1);  // the open tween ends: the pulse starts
    EXPECT_TRUE(pulse->isPlaying());
    Run(2);
    EXPECT_TRUE(pulse->isPlaying());
    Run(1);  // 0.25 s of pulse: past the 0.2 s limit
    EXPECT_FALSE(pulse->isPlaying());
    EXPECT_FLOAT_EQ(b->BubbleEfectElapsedTime, 0.0f);

    // A pulse shorter than the limit ends by itself and leaves the elapsed time as it was.
    pulse->style = UITweenStyle::Once;
    pulse->duration = 0.1f;
    b->OpenScaleFinished();
    Run(4);
    EXPECT_FALSE(pulse->isPlaying());
    EXPECT_GT(b->BubbleEfectElapsedTime, 0.0f);
}

TEST_F(PopupTest, AccomplishPositioningNeedsTheProfile) {
    GameObject* panel = MakePanel();
    GameObject* buttons = Make("Buttons", panel);
    auto* t = buttons->AddComponent<TweenPosition>();
    t->SetEnabled(false);
    auto* a = panel->AddComponent<AccomplishWidgetPositioning>();
    a->ButtonContainer = buttons;
    panel->SetActive(true);  // no "GameData" object: nothing moves
    EXPECT_EQ(t->from, glm::vec3(0.0f));
    EXPECT_EQ(buttons->transform()->position(), glm::vec3(0.0f));
}

}  // namespace
