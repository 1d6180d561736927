// Models drawn by the real OpenGL renderer on SDL's offscreen driver: vertex colours, paint on
// the Paint materials, the outside of a model facing the camera, a node drawn at its object.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <stb_image.h>

#include "app/WindowPlatform.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelLoader.h"
#include "platform/render/RenderModule.h"
#include "support/EngineFixture.h"

namespace {

// Renders one model per test into a small window and judges it by the pixel at the centre of a
// screenshot. The fixture opens the window and puts a camera ten units in front of the origin with
// a pure blue background, so blue at the centre means that nothing was drawn there. A test adds a
// renderer through Draw, changes its paint or transform, and calls Centre again, which runs a
// frame before it looks. Content written by a test has to be on disk, and the content root set,
// before Draw names it.
struct Rgb { int r, g, b; };

// A 4 x 4 m square in the x-y plane facing -z (towards a camera in front of it), its four corners
// coloured red through COLOR_0, material "PaintPanel" with a grey base colour.
const char* kPanel = R"({"asset":{"version":"2.0"},"scenes":[{"nodes":[0]}],"nodes":[{"name":"Panel","mesh":0}],
  "meshes":[{"primitives":[{"attributes":{"POSITION":0,"COLOR_0":1},"indices":2,"material":0}]}],
  "materials":[{"name":"PaintPanel","pbrMetallicRoughness":{"baseColorFactor":[0.5,0.5,0.5,1]}}],
  "buffers":[{"uri":"panel.bin","byteLength":120}],
  "bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":48},{"buffer":0,"byteOffset":48,"byteLength":64},
                 {"buffer":0,"byteOffset":112,"byteLength":8}],
  "accessors":[{"bufferView":0,"componentType":5126,"count":4,"type":"VEC3","min":[-2,-2,0],"max":[2,2,0]},
               {"bufferView":1,"componentType":5126,"count":4,"type":"VEC4"},
               {"bufferView":2,"componentType":5121,"count":6,"type":"SCALAR"}]})";

// Writes the panel's JSON and its buffer. The three blocks must keep the order and sizes that
// kPanel declares: 48 bytes of positions, 64 of colours and 8 of indices, 120 in total.
void WritePanel(const std::string& dir) {
    std::filesystem::create_directories(dir + "/models");
    std::ofstream(dir + "/models/Panel.gltf") << kPanel;
    // glTF's frame: seen from -z, counter-clockwise (right-hand normal toward -z).
    const float pos[12] = {-2, -2, 0, -2, 2, 0, 2, 2, 0, 2, -2, 0};
    const float col[16] = {1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1};
    // Six indices make the two triangles; the last two zeros only fill the view up to 8 bytes.
    const uint8_t idx[8] = {0, 1, 2, 0, 2, 3, 0, 0};
    std::ofstream bin(dir + "/models/panel.bin", std::ios::binary);
    bin.write(reinterpret_cast<const char*>(pos), sizeof pos);
    bin.write(reinterpret_cast<const char*>(col), sizeof col);
    bin.write(reinterpret_cast<const char*>(idx), sizeof idx);
}

class ModelFrame : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Has to be set before the window is opened, because SDL reads the variable when its video
        // part starts.
        if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
        HostConfig config;
        config.width = 320;
        config.height = 240;
        config.vsync = false;
        config.fps = 0;
        std::string error;
        // A fatal failure here skips the test body, but gtest still runs TearDown, so Shutdown is
        // also reached after a failed Init.
        ASSERT_TRUE(window_.Init(config, error)) << error;
        QualitySettings::SetQualityLevel(1);
        GameObject* cam = Make("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<Camera>()->backgroundColor = {0, 0, 1, 1};
        cam->transform()->SetPosition({0, 0, -10});
    }
    void TearDown() override {
        window_.Shutdown();
        EngineFixture::TearDown();
    }
    MeshRenderer* Draw(const std::string& model, const std::string& node = "") {
        auto* r = Make("Model")->AddComponent<MeshRenderer>();
        r->model = model;
        r->node = node;
        // Unlit keeps lighting out of the pixel, so the expected values are plain products of
        // colours.
        r->material.shader = MaterialShader::Unlit;
        return r;
    }
    Rgb Centre() {
        Step(1);
        std::string file = dataDir() + "/frame.png", error;
        EXPECT_TRUE(RenderModule::Get().Screenshot(file, error)) << error;
        int w = 0, h = 0, n = 0;
        unsigned char* px = stbi_load(file.c_str(), &w, &h, &n, 3);
        // The reported failure is what counts: -1 lies within ExpectNear's tolerance of 0, so the
        // returned value alone could pass for black.
        if (!px) { ADD_FAILURE() << "no screenshot"; return {-1, -1, -1}; }
        // Three bytes per pixel with no row padding: at 320 x 240 the centre starts at (120 * 320
        // + 160) * 3 = 115680.
        const unsigned char* p = px + (static_cast<size_t>(h / 2) * w + w / 2) * 3;
        Rgb c{p[0], p[1], p[2]};
        stbi_image_free(px);
        return c;
    }
    WindowPlatform window_;
};

void ExpectNear(Rgb got, Rgb want, const char* what) {
    EXPECT_NEAR(got.r, want.r, 3) << what;
    EXPECT_NEAR(got.g, want.g, 3) << what;
    EXPECT_NEAR(got.b, want.b, 3) << what;
}

}  // namespace

TEST_F(ModelFrame, VertexColoursAndPaintReachThePixelsOfTheSideFacingTheCamera) {
    WritePanel(dataDir());
    Resources::SetContentRoot(dataDir());
    ModelLoader::ClearCache();
    MeshRenderer* panel = Draw("models/Panel");
    // 0.5 * 1 * 255 is 127.5, hence 128 for red; green and blue are multiplied by zero.
    ExpectNear(Centre(), {128, 0, 0}, "grey base colour times red vertex colour");
    panel->paint = {0, 1, 0, 1};
    // Black, not the background's blue, shows that the panel was still drawn.
    ExpectNear(Centre(), {0, 0, 0}, "green paint times red vertex colour");
    panel->paint = {1, 1, 0, 1};
    // Full 255 shows that paint takes the place of the grey base colour; multiplied with it, red
    // would stay at 128.
    ExpectNear(Centre(), {255, 0, 0}, "yellow paint times red vertex colour");
    // Turned round, the panel shows its back, which is not drawn.
    panel->transform()->SetEulerAngles({0, 180, 0});
    ExpectNear(Centre(), {0, 0, 255}, "back face");
    // Keeps the panel from this test's directory out of the cache for tests that run later.
    ModelLoader::ClearCache();
}

TEST_F(ModelFrame, AWheelNodeIsDrawnAboutItsObject) {
    MeshRenderer* wheel = Draw("models/Sweeper_Titan", "Wheel_FR");
    wheel->transform()->SetEulerAngles({0, 90, 0});  // its outer face (+x) towards the camera
    Rgb hub = Centre();
    EXPECT_GT(hub.r + hub.g + hub.b, 30) << "something of the wheel at the centre";
    // The sum above would also accept the bare background (0 + 0 + 255), so this limit on blue is
    // what rules it out.
    EXPECT_LT(hub.b, 200);
    wheel->transform()->SetPosition({6, 0, 0});
    ExpectNear(Centre(), {0, 0, 255}, "moved away with its object");
}
