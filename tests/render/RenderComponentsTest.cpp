// Drawing components as scene files declare them, the camera's projection, particles, and the
// headless GUI frame.
#include <gtest/gtest.h>

#include <imgui.h>

#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/GuiFrame.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderModule.h"
#include "support/EngineFixture.h"

using RenderComponents = EngineFixture;

// Builds objects from scene XML or by hand, steps the headless engine and checks what the drawing
// components hold and compute. Materials, camera and light are read back from a built scene,
// projected points are compared with known pixels, particles are followed through play, stop and
// clear, and a small module draws text into the GUI frame. The main camera and main light are
// looked up globally and depend on which components are active.
TEST_F(RenderComponents, SceneFileSetsMeshMaterialLightAndCamera) {
    GameObject* root = Build(R"(<Prefab><GameObject name="Root">
        <GameObject name="Cam" tag="MainCamera"><Camera fieldOfView="45" farClipPlane="300"/></GameObject>
        <GameObject name="Sun"><Light intensity="0.8" fogStart="10" fogEnd="90"/></GameObject>
        <GameObject name="Bin">
          <MeshRenderer mesh="Cylinder" size="1 2 1" segments="20">
            <material color="1 0 0 0.5" texture="bin" shader="Unlit" castShadows="false"/>
          </MeshRenderer>
        </GameObject>
        <GameObject name="Sign"><MeshRenderer mesh="Plane"><material shader="TextureOnly" texture="sign"/></MeshRenderer></GameObject>
      </GameObject></Prefab>)");
    ASSERT_NE(root, nullptr);
    auto* r = GameObject::Find("Bin")->GetComponent<MeshRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->mesh, MeshKind::Cylinder);
    EXPECT_EQ(r->segments, 20);
    EXPECT_EQ(r->material.texture, "bin");
    EXPECT_EQ(r->material.shader, MaterialShader::Unlit);
    EXPECT_FALSE(r->material.castShadows);
    // The scene does not mark the material as transparent; its alpha of 0.5 is enough.
    EXPECT_TRUE(r->GetMaterial().IsTransparent());

    // A texture-only material has no colour: the fade of garbage items cannot use it.
    Material& sign = GameObject::Find("Sign")->GetComponent<MeshRenderer>()->GetMaterial();
    EXPECT_FALSE(sign.HasColor());
    EXPECT_EQ(sign.DisplayName(), "TextureOnly");
    // An alpha of 0 would make a coloured material transparent; here it changes nothing.
    sign.SetColor({0, 0, 0, 0});
    EXPECT_FALSE(sign.IsTransparent());

    Material& m = r->GetMaterial();
    m.SetColor({1, 0, 0, 1});
    EXPECT_FALSE(m.IsTransparent());
    // The flag forces transparency even at full alpha.
    m.transparent = true;
    EXPECT_TRUE(m.IsTransparent());

    ASSERT_NE(Camera::main(), nullptr);
    EXPECT_FLOAT_EQ(Camera::main()->fieldOfView, 45.0f);
    ASSERT_NE(Light::main(), nullptr);
    EXPECT_FLOAT_EQ(Light::main()->fogEnd, 90.0f);
    GameObject::Find("Sun")->SetActive(false);
    EXPECT_EQ(Light::main(), nullptr);
}

TEST_F(RenderComponents, CameraProjectsInTheLeftHandedFrame) {
    Screen::SetSize(1280, 720);
    GameObject* go = Make("Cam");
    auto* cam = go->AddComponent<Camera>();
    go->transform()->SetPosition({0, 0, -10});  // looking along +z
    // x and y are pixels, so the middle of 1280 by 720 is (640, 360); z is the distance ahead of
    // the camera, 0 - (-10) = 10.
    glm::vec3 centre = cam->WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(centre.x, 640.0f, 0.01f);
    EXPECT_NEAR(centre.y, 360.0f, 0.01f);
    EXPECT_NEAR(centre.z, 10.0f, 1e-4f);
    glm::vec3 right = cam->WorldToScreenPoint({2, 1, 0});  // +x is right, +y is up
    EXPECT_GT(right.x, 640.0f);
    EXPECT_GT(right.y, 360.0f);
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, -20}).z, 0.0f);  // behind the camera

    go->transform()->SetEulerAngles({0, 90, 0});  // yaw right: now looking along +x
    // From (0, 0, -10) this point lies 10 units along +x, straight ahead after the turn, so it
    // lands in the middle column again.
    glm::vec3 ahead = cam->WorldToScreenPoint({10, 0, -10});
    EXPECT_NEAR(ahead.x, 640.0f, 0.01f);
    EXPECT_NEAR(ahead.z, 10.0f, 1e-3f);

    // The main camera falls back to any camera when none is tagged, and is gone when disabled.
    EXPECT_EQ(Camera::main(), cam);
    cam->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(RenderComponents, ParticlesEmitFlyAndDieOut) {
    GameObject* go = Build(R"(<Prefab><GameObject name="Brush">
        <ParticleSystem preset="WaterSpray" maxParticles="30"/></GameObject></Prefab>)");
    ASSERT_NE(go, nullptr);
    auto* ps = go->GetComponent<ParticleSystem>();
    EXPECT_FLOAT_EQ(ps->emissionRate, 120.0f);  // the preset's values
    EXPECT_FALSE(ps->isPlaying());
    // No particles come out before Play is called, even though the engine runs.
    Step(10);
    EXPECT_EQ(ps->particleCount(), 0);

    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    Step(30);
    EXPECT_EQ(ps->particleCount(), 30);  // capped
    // Particles past their lifetime are removed, so those still listed must be younger than it.
    for (const auto& p : ps->particles()) EXPECT_LT(p.age, p.lifetime);
    float startAlpha = ps->startColor.a;
    const auto& p0 = ps->particles().front();
    EXPECT_LT(ps->ColorOf(p0).a, startAlpha);

    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_GT(ps->particleCount(), 0);  // already emitted ones fly on
    // One second outlasts the particles still in flight, and none are added after Stop.
    StepSeconds(1.0);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(RenderComponents, NonLoopingSystemStopsAfterItsDuration) {
    auto* ps = Make("Puff")->AddComponent<ParticleSystem>();
    ps->preset = ParticlePreset::Custom;
    ps->loop = false;
    ps->duration = 0.5f;
    ps->emissionRate = 10.0f;
    ps->Play();
    StepSeconds(0.4);
    EXPECT_TRUE(ps->isPlaying());
    StepSeconds(0.2);
    EXPECT_FALSE(ps->isPlaying());
    // 0.5 s at 10 per second is 5 particles; asking for 4 allows for frame timing.
    EXPECT_GE(ps->particleCount(), 4);
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);
}

// A module that draws into the GUI frame the way the UI toolkit does.
struct GuiProbe : EngineModule {
    bool sawFrame = false;
    ImDrawList* list = nullptr;
    void OnGUIPass() override {
        sawFrame = GuiFrame::InFrame();
        list = GuiFrame::DrawList();
        // The text leaves vertices in the frame, which the test later counts in ImGui's draw data.
        if (list) list->AddText(GuiFrame::Font(24.0f), 24.0f, ImVec2(10, 10), IM_COL32_WHITE, "Coins 120");
    }
};

TEST_F(RenderComponents, HeadlessGuiFrameRunsWithFontsAndNoScreenshot) {
    Screen::SetSize(800, 600);
    GuiFrame::EnsureContext();
    ImFont* small = GuiFrame::Font(12.0f);
    ImFont* big = GuiFrame::Font(40.0f);
    ASSERT_NE(small, nullptr);
    ASSERT_NE(big, nullptr);
    EXPECT_LT(small->FontSize, big->FontSize);
    EXPECT_GE(big->FontSize, 40.0f);
    // Sizes beyond the largest font get that same font, so the pointers are equal.
    EXPECT_EQ(GuiFrame::Font(500.0f), GuiFrame::Font(100.0f));  // the largest one

    GuiProbe probe;
    // The engine is given a pointer to a local object, so the probe has to be removed before the
    // test returns.
    engine().AddModule(&probe);
    Step(2);
    engine().RemoveModule(&probe);
    EXPECT_TRUE(probe.sawFrame);
    ASSERT_NE(probe.list, nullptr);
    EXPECT_FALSE(GuiFrame::InFrame());
    EXPECT_EQ(GuiFrame::DisplaySize(), glm::vec2(800, 600));
    ASSERT_NE(ImGui::GetDrawData(), nullptr);
    EXPECT_GT(ImGui::GetDrawData()->TotalVtxCount, 0);

    std::string error;
    // There is no picture to save without a window, so the call has to fail with a reason and not
    // report success.
    EXPECT_FALSE(RenderModule::Get().Screenshot(dataDir() + "/x.png", error));
    EXPECT_NE(error.find("headless"), std::string::npos) << error;
}
