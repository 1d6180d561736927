// The UI gallery scene, driven headless like a person with a mouse: buttons, the pop-up, the
// scroll view with its centring and page dots, a slider.
#include <gtest/gtest.h>

#include "gui/UiTestSupport.h"
#include "platform/gui/UICenterOnChild.h"
#include "platform/gui/UILabel.h"
#include "platform/gui/UISlider.h"
#include "platform/gui/UISystem.h"

namespace {

class GalleryTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        std::string error;
        ASSERT_TRUE(Engine::Get().LoadSceneFileNow(std::string(VARDELLO_SOURCE_CONTENT) + "/scenes/Gallery.xml", error)) << error;
        Step(5);
    }
    GameObject* Find(const std::string& path) {
        GameObject* go = GameObject::Find(path);
        EXPECT_TRUE(go) << path;
        return go;
    }
    glm::vec2 Where(GameObject* go) {
        glm::vec2 p(0.0f);
        EXPECT_TRUE(Engine::Get().locateUI(go, p));
        return p;
    }
};

TEST_F(GalleryTest, TapButtonChangesItsLabelAndThePopupOpensAndCloses) {
    UILabel* label = Find("/UI Root/Right/TapLabel")->GetComponent<UILabel>();
    EXPECT_EQ(label->plainText(), "Not tapped yet");
    ASSERT_TRUE(Tap(Find("/UI Root/Right/TapButton")));
    EXPECT_EQ(label->plainText(), "Button tapped!");

    GameObject* popup = Find("/UI Root/Popup");
    EXPECT_FALSE(popup->activeSelf());
    ASSERT_TRUE(Tap(Find("/UI Root/Right/OpenPopup")));
    EXPECT_TRUE(popup->activeSelf());
    StepSeconds(1.0);
    // The dimmed background takes taps meant for the buttons beneath.
    label->SetText("again");
    TapAt(Where(Find("/UI Root/Right/TapButton")));
    EXPECT_EQ(label->text, "again");
    ASSERT_TRUE(Tap(Find("/UI Root/Popup/Window/Opener/Pulse/Close")));
    StepSeconds(0.5);
    EXPECT_FALSE(popup->activeSelf());
    // Open again: it opens at full size (the close tween put itself back).
    ASSERT_TRUE(Tap(Find("/UI Root/Right/OpenPopup")));
    StepSeconds(1.0);
    EXPECT_EQ(Find("/UI Root/Popup/Window")->transform()->localScale(), glm::vec3(1.0f));
}

TEST_F(GalleryTest, DraggingTheCardsCentresOneAndMovesThePageDot) {
    GameObject* card2 = Find("/UI Root/Cards/Grid/Card 2");
    auto* centre = Find("/UI Root/Cards/Grid")->GetComponent<UICenterOnChild>();
    StepSeconds(0.5);
    EXPECT_EQ(centre->centeredIndex(), 0);
    EXPECT_TRUE(Find("/UI Root/Pager/Dot1/On")->activeSelf());

    // Press on the second card and drag left by nearly two cards.
    glm::vec2 start = Where(card2);
    PointerFrame(true, start);
    for (int i = 1; i <= 10; ++i) PointerFrame(true, start - glm::vec2(34.0f * i, 0.0f));
    PointerFrame(false, start - glm::vec2(340.0f, 0.0f));
    StepSeconds(1.5);
    EXPECT_EQ(centre->centeredIndex(), 2);  // the third card is nearest the middle
    EXPECT_TRUE(Find("/UI Root/Pager/Dot3/On")->activeSelf());
    EXPECT_FALSE(Find("/UI Root/Pager/Dot1/On")->activeSelf());
    EXPECT_NEAR(Find("/UI Root/Cards/Grid")->transform()->localPosition().x, -380.0f, 0.6f);

    // A card outside the clipped view cannot be tapped there.
    GameObject* card6 = Find("/UI Root/Cards/Grid/Card 6");
    glm::vec2 p = Where(card6);
    EXPECT_GT(p.x, 640.0f + 280.0f);
    EXPECT_NE(UISystem::Get().HitTest(p), card6);
}

TEST_F(GalleryTest, SliderFollowsTheMouse) {
    GameObject* go = Find("/UI Root/Left/MusicSlider");
    auto* slider = go->GetComponent<UISlider>();
    glm::vec2 c = Where(go);
    PointerFrame(true, c + glm::vec2(-150.0f, 0.0f));
    EXPECT_NEAR(slider->value(), 0.0f, 1e-3);
    PointerFrame(true, c + glm::vec2(75.0f, 0.0f));
    PointerFrame(false, c + glm::vec2(75.0f, 0.0f));
    EXPECT_NEAR(slider->value(), 0.75f, 1e-3);
}

}  // namespace
