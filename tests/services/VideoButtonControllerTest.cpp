// The rewarded-video button: shown only while a video can be shown, labelled with the remote
// coin amount through the localised currency format.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/gui/Localization.h"
#include "platform/gui/UILabel.h"
#include "platform/remoteconfig/RemoteConfig.h"
#include "services/AdsHandler.h"
#include "services/VideoButtonController.h"
#include "support/EngineFixture.h"

namespace {

// Checks a controller on the menu object that keeps a child button and its label up to date as
// frames run: the button's active state follows the availability of a video, and the label text
// follows the remote amount and the currency format. Objects come from prefab text, an option
// string sets the ad timing, and stepping frames moves the loading and viewing along.
class VideoButtonTest : public EngineFixture {
protected:
    // Drops the currency format and the ad option a test may have set, before the base fixture
    // resets the engine.
    void TearDown() override {
        Application::SetOption("ads", "");
        Localization::Reset();
        EngineFixture::TearDown();
    }
    GameObject* MakeMenu() {
        return Build(R"(<Prefab><GameObject name="Menu">
            <VideoButtonController videoButton="VideoButton" rewardLabel="VideoButton/Label"/>
            <GameObject name="VideoButton"><GameObject name="Label"><UILabel text="?"/></GameObject></GameObject>
          </GameObject></Prefab>)");
    }
    void MakeAds() {
        Build(R"(<Prefab><GameObject name="AdsHandler" tag="AdsHandler">
            <AdsHandler rewardedAdUnitId="video"/></GameObject></Prefab>)");
    }
};

TEST_F(VideoButtonTest, ShownExactlyWhileAVideoCanBeShown) {
    Application::SetOption("ads", "load=0.5,video=1,view=0.5");
    GameObject* menu = MakeMenu();
    GameObject* button = GameObject::Find("Menu/VideoButton");
    ASSERT_TRUE(menu && button);
    Step();
    EXPECT_FALSE(button->activeSelf());  // no ads handler at all

    MakeAds();
    // Ten frames are about 0.17 s, short of the 0.5 s load time. The 0.5 s that follow bring the
    // total to about 0.67 s and past it.
    Step(10);
    EXPECT_FALSE(button->activeSelf());  // still loading
    StepSeconds(0.5);
    EXPECT_TRUE(button->activeSelf());
    AdsHandler::Instance()->ShowRewarded();
    Step();
    EXPECT_FALSE(button->activeSelf());  // playing; the next one loads after the close
    // Covers 0.5 s of viewing and 0.5 s of loading the next video, with time to spare.
    StepSeconds(2.2);
    EXPECT_TRUE(button->activeSelf());
    AdsHandler::Instance()->SetAdsEnabled(false);
    Step();
    EXPECT_FALSE(button->activeSelf());
}

TEST_F(VideoButtonTest, LabelShowsTheRemoteAmountInTheCurrencyFormat) {
    std::ofstream(dataDir() + "/remote_config.json") << "{\"rewarded_amount\": 5000}";
    GameObject* menu = MakeMenu();
    UILabel* label = GameObject::Find("Menu/VideoButton/Label")->GetComponent<UILabel>();
    Step();
    EXPECT_EQ(label->text, "GET 2,500 COINS");  // the default before any fetch
    RemoteConfig::Get().FetchAndActivate(nullptr);
    // The values activate in one frame, and the second gives the label a full frame to pick them
    // up.
    Step(2);
    EXPECT_EQ(label->text, "GET 5,000 COINS");
    Localization::Set("CURRENCY_FORMAT", "[ffd700]{0}[-] gold");
    Step();
    // The format receives the plain number, so the thousands separator of the default text is
    // gone: 5000, not 5,000.
    EXPECT_EQ(label->text, "GET [ffd700]5000[-] gold COINS");
    // Text written by other code lasts only until the controller refreshes the label in the next
    // frame.
    label->SetText("changed elsewhere");
    Step();
    EXPECT_EQ(label->text, "GET [ffd700]5000[-] gold COINS");
    (void)menu;
}

TEST_F(VideoButtonTest, ControllerOnTheButtonItselfIsReported) {
    // A controller that switched off its own object would stop updating and could not switch it on
    // again. There is no ads handler here, which would normally hide the button, yet it must stay
    // active.
    Build(R"(<Prefab><GameObject name="VideoButton"><VideoButtonController videoButton="."/></GameObject></Prefab>)");
    Step(3);
    EXPECT_NE(Log::Captured().find("VideoButtonController on 'VideoButton': videoButton 'VideoButton' is this object"),
              std::string::npos) << Log::Captured();
    EXPECT_TRUE(GameObject::Find("VideoButton")->activeSelf());
}

}  // namespace
