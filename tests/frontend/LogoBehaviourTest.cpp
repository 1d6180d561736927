// The title logo's two phases: spin, then a wobble that ends upright.
#include <gtest/gtest.h>

#include "frontend/LogoBehaviour.h"
#include "frontend/SpinLogoBehaviour.h"
#include "gui/UiTestSupport.h"

namespace {

// Builds a small logo with a resting and a spinning child and plays it in frames of 1/16 s. The
// behaviour on the parent switches between the children and cuts the wobble, while the spinner on
// its own child starts the spin tween. Tests show the logo by activating the parent, then run up
// to and past the two phase ends, at 1 s and 0.5 s later.
class LogoTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        logo = Make("Logo");
        // Kept inactive while it is built, so the behaviour has all its references before the logo
        // is first shown.
        logo->SetActive(false);
        GameObject* normalObj = Make("Normal", logo);
        normal = normalObj->AddComponent<UISprite>();
        wobble = normalObj->AddComponent<TweenRotation>();
        wobble->SetEnabled(false);
        wobble->from = {0, 0, -10};
        wobble->to = {0, 0, 10};
        wobble->style = UITweenStyle::PingPong;
        wobble->duration = 0.2f;
        GameObject* spinObj = Make("Spin", logo);
        spin = spinObj->AddComponent<UISprite>();
        spinRotation = spinObj->AddComponent<TweenRotation>();
        spinRotation->SetEnabled(false);
        spinRotation->to = {0, 0, 720};
        auto* spinner = spinObj->AddComponent<SpinLogoBehaviour>();
        spinner->spinTweenRotation = spinRotation;
        behaviour = logo->AddComponent<LogoBehaviour>();
        behaviour->sweeperLogoNormal = normal;
        behaviour->sweeperLogoSpin = spin;
        behaviour->normalLogoTween = wobble;
    }
    // 1/16 is exact in binary, so 16 frames add up to exactly 1 s and the phase changes fall on a
    // known frame.
    void Run(int frames) { Step(frames, 0.0625f); }
    // This reads the child's own flag, so it does not depend on whether the parent logo is active.
    bool NormalShown() const { return normal->gameObject()->activeSelf(); }
    bool SpinShown() const { return spin->gameObject()->activeSelf(); }

    GameObject* logo = nullptr;
    UISprite* normal = nullptr;
    UISprite* spin = nullptr;
    TweenRotation* wobble = nullptr;
    TweenRotation* spinRotation = nullptr;
    LogoBehaviour* behaviour = nullptr;
};

TEST_F(LogoTest, SpinsThenWobblesAndComesToRestUpright) {
    logo->SetActive(true);
    EXPECT_TRUE(SpinShown());
    EXPECT_FALSE(NormalShown());
    EXPECT_TRUE(spinRotation->isPlaying());  // the spinning logo starts its own tweens
    Run(15);
    EXPECT_TRUE(SpinShown());
    Run(1);  // 1 s: the resting logo takes over and wobbles
    EXPECT_FALSE(SpinShown());
    EXPECT_TRUE(NormalShown());
    EXPECT_TRUE(wobble->isPlaying());
    Run(8);  // the ping-pong wobble would go on forever: cut after 0.5 s
    EXPECT_FALSE(wobble->isPlaying());
    // The comparison is exact, so the rotation must be reset and not just left near the end of a
    // swing. The first number is w, making this the identity.
    EXPECT_EQ(normal->transform()->localRotation(), glm::quat(1, 0, 0, 0));
    EXPECT_FLOAT_EQ(behaviour->NormalLogoAnimationElapsedTime, 0.0f);
}

TEST_F(LogoTest, ShowingAgainRestartsTheSpinButNotTheWobbleTimer) {
    logo->SetActive(true);
    // Three frames, or 0.1875 s, into the wobble, well before its cut at 0.5 s.
    Run(16 + 3);  // into the wobble
    float wobbleTime = behaviour->NormalLogoAnimationElapsedTime;
    EXPECT_GT(wobbleTime, 0.0f);
    logo->SetActive(false);
    logo->SetActive(true);
    EXPECT_TRUE(SpinShown());
    EXPECT_FALSE(NormalShown());
    EXPECT_FLOAT_EQ(behaviour->SpinRotationDeltaTime, 0.0f);
    EXPECT_FLOAT_EQ(behaviour->NormalLogoAnimationElapsedTime, wobbleTime);
    // A full second is needed again because the spin timer went back to zero.
    Run(16);
    EXPECT_TRUE(NormalShown());
}

TEST_F(LogoTest, WithoutWobbleTheSpinStillEnds) {
    behaviour->normalLogoTween = nullptr;
    logo->SetActive(true);
    Run(16);
    EXPECT_TRUE(NormalShown());
    EXPECT_FALSE(SpinShown());
    // The tween component still sits on the resting logo, so this also checks that showing that
    // logo does not start it.
    EXPECT_FALSE(wobble->isPlaying());
}

}  // namespace
