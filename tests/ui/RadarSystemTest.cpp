// The radar: its size and range on different screens, where icons land, the range and rim rules,
// free play's hidden mission point, run-time changes, and garbage that drops off once swept.
#include <gtest/gtest.h>

#include <cmath>

#include "core/GameModeState.h"
#include "platform/gui/GuiPainter.h"
#include "platform/render/GuiFrame.h"
#include "support/EngineFixture.h"
#include "services/AdsHandler.h"
#include "ui/RadarIcon.h"
#include "ui/RadarPosition.h"
#include "ui/RadarSystem.h"

namespace {

/// A component that tells the radar whether to show its object.
class RadarIconProbe : public Component, public RadarIcon {
    COMPONENT_CLASS(RadarIconProbe);
    bool shown = true;
    bool IsShownOnRadar() const override { return shown; }
};
REGISTER_COMPONENT(RadarIconProbe);
void RadarIconProbe::Bind(ClassBinder<RadarIconProbe>& b) { b.Inherit<Component>(); }

class RadarSystemTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Resources::SetGeneratedRoot(VARDELLO_GENERATED_CONTENT);
        GameModeState::Active = GameMode::Mission;
        SetScreen(1024, 768);
        player = Make("Player");
        GameObject* camera = Make("Camera");
        radar = camera->AddComponent<RadarSystem>();
        radar->EnemyTag = {"MissionTrashPoint", "MissionPoint", "Mission_Garbage"};
        radar->Navtexture = {"textures/radar_trash", "textures/radar_missionpoint", "textures/radar_garbage"};
        radar->NavBG = "textures/radar_bg";
        radar->NavCompass = "textures/radar_compass";
        radar->Player = player;
        Step(2);
    }
    void TearDown() override {
        GameModeState::Active = GameMode::Mission;
        EngineFixture::TearDown();
    }
    void SetScreen(int w, int h) {
        Screen::SetSize(w, h);
        GuiFrame::EnsureContext();
        Step(2);  // the GUI frame takes the new size
    }
    GameObject* Target(const std::string& tag, glm::vec3 at) {
        GameObject* go = Make(tag);
        go->SetTag(tag);
        go->transform()->SetPosition(at);
        return go;
    }
    glm::vec2 Centre() const { return radar->inposition() + glm::vec2(radar->ActSize() * 0.5f); }
    const RadarBlip* BlipOf(GameObject* go) const {
        for (const RadarBlip& b : radar->drawnIcons())
            if (b.object == go) return &b;
        return nullptr;
    }
    static glm::vec2 Mid(const RadarBlip& b) { return glm::vec2(b.rect.x + b.rect.z * 0.5f, b.rect.y + b.rect.w * 0.5f); }

    GameObject* player = nullptr;
    RadarSystem* radar = nullptr;
};

TEST_F(RadarSystemTest, SizeRangeAndScaleFollowTheScreenWidth) {
    EXPECT_FLOAT_EQ(radar->ActSize(), 200.0f);
    EXPECT_FLOAT_EQ(radar->ActDistance(), 50.0f);
    EXPECT_FLOAT_EQ(radar->Scale(), 2.0f);
    GameObject* trash = Target("MissionTrashPoint", glm::vec3(0.0f, 0.0f, 20.0f));
    Step(40);  // a new object is seen within the radar's look-up period
    const RadarBlip* b = BlipOf(trash);
    ASSERT_TRUE(b);
    EXPECT_FLOAT_EQ(b->rect.z, 16.0f);  // a 32-pixel icon at Scale 2

    // A wide screen: half a world unit per pixel, icons at their own size times ScaleIndicator.
    SetScreen(4096, 1536);
    radar->ScaleIndicator = 1.5f;
    Step(2);
    EXPECT_FLOAT_EQ(radar->Scale(), 0.5f);
    EXPECT_FLOAT_EQ(radar->ActSize(), 800.0f);
    b = BlipOf(trash);
    ASSERT_TRUE(b);
    EXPECT_FLOAT_EQ(b->rect.z, 48.0f);
    EXPECT_FLOAT_EQ(b->rect.w, 48.0f);
}

TEST_F(RadarSystemTest, IconsSitByTheirOffsetAndRangeIsInclusive) {
    player->transform()->SetPosition(glm::vec3(500.0f, 3.0f, -200.0f));
    struct Case { glm::vec3 offset; bool drawn; glm::vec2 pixels; };
    const Case cases[] = {
        {{30, 0, 0}, true, {15, 0}},     // east is right
        {{0, 0, 40}, true, {0, -20}},    // forward (+z) is up
        {{-60, 0, -80}, true, {-30, 40}},  // exactly 100 units away: still in range
        {{0, 0, -101}, false, {0, 0}},
    };
    std::vector<GameObject*> targets;
    for (const Case& c : cases) targets.push_back(Target("MissionTrashPoint", player->transform()->position() + c.offset));
    Step(40);
    for (size_t i = 0; i < targets.size(); ++i) {
        const RadarBlip* b = BlipOf(targets[i]);
        ASSERT_EQ(b != nullptr, cases[i].drawn) << "case " << i;
        if (!b) continue;
        EXPECT_FALSE(b->onRim);
        const glm::vec2 d = Mid(*b) - Centre();
        EXPECT_NEAR(d.x, cases[i].pixels.x, 1e-3f) << "case " << i;
        EXPECT_NEAR(d.y, cases[i].pixels.y, 1e-3f) << "case " << i;
    }
    // ConvertToNavPosition is the same mapping, and without a player everything is at (0, 0).
    const glm::vec2 n = radar->ConvertToNavPosition(player->transform()->position() + glm::vec3(30, 0, 0));
    EXPECT_NEAR(n.x - Centre().x, 15.0f, 1e-3f);
    radar->Player = nullptr;
    EXPECT_EQ(radar->ConvertToNavPosition(glm::vec3(5, 0, 5)), glm::vec2(0.0f));
}

TEST_F(RadarSystemTest, AlignmentPlacesTheSquare) {
    struct Case { Alignment a; glm::vec2 offset; glm::vec2 at; };
    const Case cases[] = {
        {Alignment::RightBot, {-10, -10}, {819, 563}},
        {Alignment::None, {20, 40}, {10, 20}},
        {Alignment::LeftTop, {0, 0}, {0, 0}},
        {Alignment::RightTop, {0, 0}, {824, 0}},
        {Alignment::LeftBot, {0, 0}, {0, 568}},
        {Alignment::MiddleTop, {0, 0}, {412, 200}},  // one radar side below the top edge
        {Alignment::MiddleBot, {0, 0}, {412, 568}},
    };
    for (const Case& c : cases) {
        radar->PositionAlignment = c.a;
        radar->PositionOffset = c.offset;
        radar->CalculateScreenScale();
        Step();
        EXPECT_NEAR(radar->inposition().x, c.at.x, 1e-3f) << static_cast<int>(c.a);
        EXPECT_NEAR(radar->inposition().y, c.at.y, 1e-3f) << static_cast<int>(c.a);
    }
}

TEST_F(RadarSystemTest, RimRulesWithAndWithoutPinning) {
    radar->Distance = 250.0f;  // 125 pixels of range, more than the square's half side
    Step();
    GameObject* nearRim = Target("MissionTrashPoint", glm::vec3(0.0f, 0.0f, 180.0f));  // 90 px + half an icon > 100
    GameObject* beyond = Target("MissionTrashPoint", glm::vec3(-300.0f, 0.0f, -400.0f));
    GameObject* inside = Target("MissionTrashPoint", glm::vec3(100.0f, 0.0f, 0.0f));
    Step(40);
    EXPECT_FALSE(BlipOf(nearRim));
    EXPECT_FALSE(BlipOf(beyond));
    ASSERT_TRUE(BlipOf(inside));

    radar->ShowAlwaysAllNav = true;
    Step();
    const RadarBlip* a = BlipOf(nearRim);
    const RadarBlip* b = BlipOf(beyond);
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(a->onRim && b->onRim);
    EXPECT_FALSE(BlipOf(inside)->onRim);
    // On the rim in the object's direction, the rim radius shortened by the icon's width.
    const float r = (radar->ActSize() - a->rect.z) * 0.5f;
    EXPECT_NEAR(Mid(*a).x - Centre().x, 0.0f, 1e-3f);
    EXPECT_NEAR(Mid(*a).y - Centre().y, -r, 1e-3f);
    EXPECT_NEAR(Mid(*b).x - Centre().x, -0.6f * r, 1e-3f);
    EXPECT_NEAR(Mid(*b).y - Centre().y, 0.8f * r, 1e-3f);
}

TEST_F(RadarSystemTest, RunTimeChangesTakeEffectInTheNextLateStep) {
    GameObject* t = Target("MissionTrashPoint", glm::vec3(30.0f, 0.0f, 0.0f));
    Step(40);
    radar->defScale = 0.5f;  // twice the detail: 30 units are now 60 pixels
    radar->Distance = 200.0f;
    Step();
    EXPECT_FLOAT_EQ(radar->Scale(), 1.0f);
    EXPECT_FLOAT_EQ(radar->ActDistance(), 100.0f);
    ASSERT_TRUE(BlipOf(t));
    EXPECT_NEAR(Mid(*BlipOf(t)).x - Centre().x, 30.0f, 1e-3f);
    radar->ScaleIndicator = 2.0f;
    Step();
    EXPECT_FLOAT_EQ(BlipOf(t)->rect.z, 64.0f);
}

TEST_F(RadarSystemTest, FreePlayHidesTheMissionPointOnly) {
    GameObject* point = Target("MissionPoint", glm::vec3(10.0f, 0.0f, 10.0f));
    GameObject* trash = Target("MissionTrashPoint", glm::vec3(-10.0f, 0.0f, 10.0f));
    Step(40);
    EXPECT_TRUE(BlipOf(point));
    GameModeState::Active = GameMode::Freeplay;
    Step();
    EXPECT_FALSE(BlipOf(point));
    EXPECT_TRUE(BlipOf(trash));
    EXPECT_EQ(radar->DrawnIconsOfTag("MissionPoint"), 0);
}

TEST_F(RadarSystemTest, OnlyActiveObjectsStillTaggedAndShownAppear) {
    GameObject* blinking = Target("MissionTrashPoint", glm::vec3(0.0f, 0.0f, 10.0f));
    GameObject* garbage = Target("Mission_Garbage", glm::vec3(5.0f, 0.0f, 5.0f));
    RadarIconProbe* icon = garbage->AddComponent<RadarIconProbe>();
    Step(40);
    EXPECT_TRUE(BlipOf(blinking));
    EXPECT_TRUE(BlipOf(garbage));

    // A point switched off and on again (the radar's blinking) shows again at once.
    blinking->SetActive(false);
    Step();
    EXPECT_FALSE(BlipOf(blinking));
    Step(40);
    blinking->SetActive(true);
    Step();
    EXPECT_TRUE(BlipOf(blinking));

    icon->shown = false;  // swept up: the object stays, its icon goes
    Step();
    EXPECT_FALSE(BlipOf(garbage));
    EXPECT_EQ(radar->DrawnIconsOfTag("Mission_Garbage"), 0);

    blinking->SetTag("Untagged");  // re-tagged: no longer one of the radar's
    Step();
    EXPECT_FALSE(BlipOf(blinking));
    DestroyImmediate(garbage);
    Step(40);
    EXPECT_EQ(radar->drawnIconCount(), 0);

    radar->Show = false;
    Target("MissionTrashPoint", glm::vec3(0.0f, 0.0f, 5.0f));
    Step(40);
    EXPECT_EQ(radar->drawnIconCount(), 0);
}

TEST_F(RadarSystemTest, WithAdsOnTheRadarMovesOutOfTheBannersWay) {
    auto makeRadar = [&](const std::string& name) {
        GameObject* go = Build("<Prefab><GameObject name=\"" + name + "\"><RadarSystem PositionOffset=\"-20 20\"/>"
                               "<RadarPosition adsEnabledPosition=\"-20 160\"/></GameObject></Prefab>");
        return go ? go->GetComponent<RadarSystem>() : nullptr;
    };
    RadarSystem* noAds = makeRadar("Without ads");
    EXPECT_EQ(noAds->PositionOffset, glm::vec2(-20.0f, 20.0f));

    GameObject* handler = Make("AdsHandler");
    handler->SetTag("AdsHandler");
    handler->AddComponent<AdsHandler>()->SetAdsEnabled(true);
    RadarSystem* withAds = makeRadar("With ads");
    EXPECT_EQ(withAds->PositionOffset, glm::vec2(-20.0f, 160.0f));
    EXPECT_NEAR(withAds->ActPositionOffset().y, 80.0f, 1e-4f);  // scaled to the 768-pixel height
}

TEST_F(RadarSystemTest, PainterTurnsClockwiseAboutThePivot) {
    GuiPainter::ResetMatrix();
    GuiPainter::RotateAroundPivot(90.0f, glm::vec2(100.0f, 100.0f));
    const glm::vec2 right = GuiPainter::Transform(glm::vec2(110.0f, 100.0f));
    EXPECT_NEAR(right.x, 100.0f, 1e-4f);  // right of the pivot turns to below it (y down)
    EXPECT_NEAR(right.y, 110.0f, 1e-4f);
    GuiPainter::RotateAroundPivot(-90.0f, glm::vec2(100.0f, 100.0f));
    const glm::vec2 back = GuiPainter::Transform(glm::vec2(110.0f, 100.0f));
    EXPECT_NEAR(back.x, 110.0f, 1e-4f);
    EXPECT_NEAR(back.y, 100.0f, 1e-4f);
    GuiPainter::ResetMatrix();
}

}  // namespace
