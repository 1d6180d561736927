// Invokes and routines run on game time and stop with their component.
#include <algorithm>

#include "engine/Probe.h"
#include "support/EngineFixture.h"

namespace {
// Steps the engine by set frame lengths and checks what has run at given moments of game time:
// invokes, routines, fixed steps and delayed destroys. Probe components put their calls in a list
// that outlives a single test, so set-up empties it. Routines write their wake times into a vector
// owned by the test. A test first starts the work, then steps time to just before and just past
// the moment it is due.
class Scheduling : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ProbeEvents().clear();
    }
};

// The first entry is written before any wait, so the vector holds one entry more than the waits
// completed. The routine keeps the bare pointer while suspended, so the vector must outlive it.
Routine Waiter(std::vector<double>* wakes) {
    wakes->push_back(Time::time());
    co_await WaitForSeconds{0.5f};
    wakes->push_back(Time::time());
    co_await NextFrame{};
    wakes->push_back(Time::time());
    co_await WaitForSeconds{1.0f};
    wakes->push_back(Time::time());
}
}  // namespace

// Frame times are binary fractions so game time adds up exactly.
TEST_F(Scheduling, InvokeFiresOnceGameTimeReachesTheDelay) {
    GameObject* go = Make("I");
    Probe* p = go->AddComponent<Probe>();
    p->Invoke("Ping", 1.0f);
    EXPECT_TRUE(p->IsInvoking("Ping"));
    Time::SetTimeScale(0.5f);
    Step(15, 0.125f);  // 0.9375 s of game time
    EXPECT_EQ(p->count, 0);
    Step(1, 0.125f);  // 1.0 s of game time after 2.0 s of frames at half speed
    EXPECT_EQ(p->count, 1);
    EXPECT_DOUBLE_EQ(Time::time(), 1.0);
    Step(16, 0.125f);
    EXPECT_EQ(p->count, 1);
    EXPECT_FALSE(p->IsInvoking("Ping"));

    Time::SetTimeScale(1.0f);
    p->InvokeRepeating("Ping", 0.0f, 0.25f);  // at 2.0, then every 0.25 s
    Step(8, 0.125f);                          // up to 3.0
    // Pings at 2.0, 2.25, 2.5, 2.75 and 3.0 make five, on top of the one from the plain invoke.
    EXPECT_EQ(p->count, 1 + 5);
    p->CancelInvoke("Ping");
    Step(10, 0.125f);
    EXPECT_EQ(p->count, 6);
}

TEST_F(Scheduling, InvokeStopsWhenTheComponentIsDestroyed) {
    GameObject* go = Make("I");
    go->AddComponent<Probe>()->Invoke("Ping", 0.1f);
    Destroy(go);
    Step(30);
    EXPECT_TRUE(std::find(ProbeEvents().begin(), ProbeEvents().end(), "I:Ping") == ProbeEvents().end());
}

TEST_F(Scheduling, RoutinesWaitGameSecondsAndFrames) {
    GameObject* go = Make("R");
    Probe* p = go->AddComponent<Probe>();
    std::vector<double> wakes;
    p->StartCoroutine(Waiter(&wakes));
    ASSERT_EQ(wakes.size(), 1u) << "a routine runs at once up to its first wait";
    // Three frames make 0.375 s, short of the 0.5 s wait; the fourth reaches it exactly.
    Step(3, 0.125f);
    EXPECT_EQ(wakes.size(), 1u);
    Step(1, 0.125f);
    ASSERT_EQ(wakes.size(), 2u);
    EXPECT_DOUBLE_EQ(wakes[1], 0.5);
    Step(1, 0.125f);
    ASSERT_EQ(wakes.size(), 3u);
    EXPECT_DOUBLE_EQ(wakes[2], 0.625);
    Time::SetTimeScale(0.0f);
    Step(100, 0.125f);
    EXPECT_EQ(wakes.size(), 3u) << "a stopped game clock holds the routine";
    Time::SetTimeScale(1.0f);
    // The last wait began at 0.625, so seven frames bring the clock to 1.5 and the eighth to
    // 1.625, when its full second is over.
    Step(7, 0.125f);
    EXPECT_EQ(wakes.size(), 3u);
    Step(1, 0.125f);
    EXPECT_EQ(wakes.size(), 4u);
}

TEST_F(Scheduling, RoutinesStopWithTheirObject) {
    GameObject* go = Make("R");
    std::vector<double> wakes;
    go->AddComponent<Probe>()->StartCoroutine(Waiter(&wakes));
    go->SetActive(false);
    StepSeconds(3.0, 0.1f);
    EXPECT_EQ(wakes.size(), 1u);
    GameObject* other = Make("S");
    other->AddComponent<Probe>()->StartCoroutine(Waiter(&wakes));
    DestroyImmediate(other);
    StepSeconds(3.0, 0.1f);
    // Both routines share the vector: one entry from each start, and none from the 3 s that would
    // have covered all their waits.
    EXPECT_EQ(wakes.size(), 2u);
}

TEST_F(Scheduling, FixedStepsFollowGameTime) {
    GameObject* go = Make("F");
    go->AddComponent<Probe>();
    ProbeEvents().clear();
    Step(3, 0.05f);  // 0.15 s: 7 steps of 0.02 s
    auto fixed = std::count(ProbeEvents().begin(), ProbeEvents().end(), "F:FixedUpdate");
    // 0.15 / 0.02 is 7.5, so the total lies half a step away from 7 and from 8, and rounding
    // cannot change the count.
    EXPECT_EQ(fixed, 7);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
    // The subtraction comes before the cast because a double of this size cannot hold single
    // ticks, which the tolerance of 1.0 needs.
    EXPECT_NEAR(static_cast<double>(Time::NowTicks() - 639028656000000000LL), 0.15e7, 1.0)
        << "the virtual wall clock advances with the frames";
}

TEST_F(Scheduling, DelayedDestroyRunsOnGameTimeAndALaterPlainDestroyStillEndsTheFrame) {
    GameObject* later = Make("Later");
    Destroy(later, 0.5f);
    Step(3, 0.125f);
    EXPECT_TRUE(GameObject::Find("Later"));
    Step(1, 0.125f);
    EXPECT_FALSE(GameObject::Find("Later"));

    GameObject* now = Make("Now");
    Destroy(now, 10.0f);
    Destroy(now);  // the plain destroy is not swallowed by the delayed one
    Step(1);
    EXPECT_FALSE(GameObject::Find("Now"));
}

TEST_F(Scheduling, RealtimeWaitsRunWhileGameTimeStandsStill) {
    GameObject* go = Make("R");
    Probe* p = go->AddComponent<Probe>();
    std::vector<double> wakes;
    // The vector is passed as a parameter, which is copied into the coroutine's frame. A capture
    // would live in the lambda object and dangle if that went first.
    auto body = [](std::vector<double>* w) -> Routine {
        co_await WaitForSecondsRealtime{0.5f};
        w->push_back(Time::unscaledTime());
        co_await WaitForSeconds{0.5f};
        w->push_back(Time::unscaledTime());
    };
    p->StartCoroutine(body(&wakes));
    p->Invoke("Ping", 0.25f);
    Time::SetTimeScale(0.0f);
    Step(4, 0.125f);
    ASSERT_EQ(wakes.size(), 1u) << "the realtime wait ends on the unscaled clock";
    EXPECT_DOUBLE_EQ(wakes[0], 0.5);
    Step(20, 0.125f);
    EXPECT_EQ(wakes.size(), 1u) << "the game-time wait holds";
    EXPECT_EQ(p->count, 0) << "so does the invoke";
    Time::SetTimeScale(1.0f);
    Step(4, 0.125f);
    EXPECT_EQ(wakes.size(), 2u);
    EXPECT_EQ(p->count, 1);
}
