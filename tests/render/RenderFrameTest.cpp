// Frames drawn by the real OpenGL renderer on SDL's offscreen driver (no display needed), read
// back through the screenshot path: projection and face winding, the transparent pass, culling,
// fog, and what the quality levels switch on.
#include <gtest/gtest.h>

#include <cstdlib>

#include <stb_image.h>

#include "app/WindowPlatform.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderModule.h"
#include "support/EngineFixture.h"

namespace {

// Opens a 320 by 240 window for each test, places a camera at z = -10 over a blue background, and
// compares single pixels and the renderer's statistics with what the scene should give. Box adds a
// mesh; Pixel draws a frame, saves it as an image and reads one colour back, so a change to the
// scene shows at the next Pixel or Step. RenderModule and QualitySettings are reached as global
// state, so SetUp puts the ceiling and level at known values before the scene is built.
struct Rgb { int r, g, b; };

class RenderFrame : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // SDL reads its driver choice when video starts, so this has to come before Init. The last
        // argument differs on purpose: 1 replaces a value already set, while the 0 for the sound
        // driver keeps it.
        if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("ALSOFT_DRIVERS", "null", 0);
        HostConfig config;
        config.width = 320;
        config.height = 240;
        config.vsync = false;
        // VARDELLO_TEST_GLES=1 runs every case on an OpenGL ES 3.0 context (ctest: render.gles).
        config.gles = std::getenv("VARDELLO_TEST_GLES") != nullptr;
        std::string error;
        // A fatal failure here makes googletest skip the test body but still run TearDown.
        ASSERT_TRUE(window_.Init(config, error)) << error;
        RenderModule::Get().SetQualityCeiling(5);  // every level, whatever this machine would pick
        // Level 1 draws without shadows or multisampling; tests that need them raise it
        // themselves.
        QualitySettings::SetQualityLevel(1);
        GameObject* cam = Make("Main Camera");
        cam->SetTag("MainCamera");
        camera_ = cam->AddComponent<Camera>();
        camera_->backgroundColor = {0, 0, 1, 1};
        cam->transform()->SetPosition({0, 0, -10});  // looking along +z at the origin
    }
    void TearDown() override {
        // The window goes first, while the engine that SetUp started before it is still up.
        window_.Shutdown();
        EngineFixture::TearDown();
    }
    // Unlit by default, so the pixel equals the material's colour with no light in the scene. At
    // the origin the 4-unit cube's front face lies at z = -2, 8 units from the camera.
    MeshRenderer* Box(glm::vec3 at, Color c, MaterialShader shader = MaterialShader::Unlit) {
        auto* r = Make("Box")->AddComponent<MeshRenderer>();
        r->transform()->SetPosition(at);
        r->size = {4, 4, 4};
        r->material.color = c;
        r->material.shader = shader;
        return r;
    }
    // Draws one frame and reads the pixel at (x, y) from the top-left.
    Rgb Pixel(int x, int y) {
        // Without a new frame the screenshot would not show what the test has just changed.
        Step(1);
        std::string file = dataDir() + "/frame.png", error;
        EXPECT_TRUE(RenderModule::Get().Screenshot(file, error)) << error;
        int w = 0, h = 0, n = 0;
        // The last argument asks for three channels whatever the file holds (n reports the file's
        // own count), so the offset below can step by 3 bytes.
        unsigned char* px = stbi_load(file.c_str(), &w, &h, &n, 3);
        if (!px) { ADD_FAILURE() << "no screenshot"; return {-1, -1, -1}; }
        EXPECT_EQ(w, 320);
        EXPECT_EQ(h, 240);
        // Rows run from the top: (160, 120) at width 320 is byte (120 * 320 + 160) * 3 = 115680.
        // The colour is copied out before the buffer is freed.
        const unsigned char* p = px + (static_cast<size_t>(y) * w + x) * 3;
        Rgb c{p[0], p[1], p[2]};
        stbi_image_free(px);
        return c;
    }
    Rgb Centre() { return Pixel(160, 120); }
    WindowPlatform window_;
    Camera* camera_ = nullptr;
};

void ExpectNear(Rgb got, Rgb want, int tolerance, const char* what) {
    EXPECT_NEAR(got.r, want.r, tolerance) << what;
    EXPECT_NEAR(got.g, want.g, tolerance) << what;
    EXPECT_NEAR(got.b, want.b, tolerance) << what;
}

}  // namespace

TEST_F(RenderFrame, FrontFacesOfAShapeAheadAreDrawnInItsColour) {
    for (MeshKind kind : {MeshKind::Box, MeshKind::Sphere, MeshKind::Cylinder, MeshKind::Cone}) {
        MeshRenderer* r = Box({0, 0, 0}, {1, 0, 0, 1});
        r->mesh = kind;
        ExpectNear(Centre(), {255, 0, 0}, 2, DescribeEnum(kind).NameOf(static_cast<int64_t>(kind)).c_str());
        EXPECT_EQ(RenderModule::Get().stats().meshes, 1);
        // Removed at once, so the next shape is alone in its frame and the mesh count of 1 holds
        // on each pass.
        DestroyImmediate(r->gameObject());
    }
    // Right of the centre in the world is right on screen.
    Box({3, 0, 0}, {0, 1, 0, 1})->size = {1, 1, 1};
    // The same distance on both sides of the centre: a mirrored picture would fail both checks.
    ExpectNear(Pixel(160 + 52, 120), {0, 255, 0}, 2, "box to the right");
    ExpectNear(Pixel(160 - 52, 120), {0, 0, 255}, 2, "nothing to the left");
}

TEST_F(RenderFrame, TransparentPassBlendsAndAFadedOutMeshIsSkipped) {
    MeshRenderer* r = Box({0, 0, 0}, {0, 1, 0, 0.5f});
    // Half of green plus half of the blue behind it: 0.5 * 255 is about 128 in each channel.
    ExpectNear(Centre(), {0, 128, 128}, 3, "half green over blue");
    EXPECT_EQ(RenderModule::Get().stats().transparent, 1);
    r->material.color.a = 0.0f;  // how garbage ends its fade
    ExpectNear(Centre(), {0, 0, 255}, 2, "faded out");
    EXPECT_EQ(RenderModule::Get().stats().meshes, 0);
    // An opaque box behind the glass shows through it.
    r->material.color = {1, 1, 1, 0.25f};
    // This box spans z = 3 to 7, behind the glass at -2 to 2. The red must be in the frame before
    // the glass blends over it: green and blue become 0.25 * 255 = 64, and red stays 0.25 * 255 +
    // 0.75 * 255 = 255.
    Box({0, 0, 5}, {1, 0, 0, 1});
    ExpectNear(Centre(), {255, 64, 64}, 3, "red through white glass");
}

TEST_F(RenderFrame, HiddenOrOutOfViewMeshesAreNotDrawn) {
    Box({0, 0, -20}, {1, 0, 0, 1});  // behind the camera
    Box({40, 0, 0}, {1, 0, 0, 1});   // far outside the view
    MeshRenderer* off = Box({0, 0, 0}, {1, 0, 0, 1});
    off->SetEnabled(false);
    MeshRenderer* inactive = Box({0, 0, 0}, {1, 0, 0, 1});
    inactive->gameObject()->SetActive(false);
    ExpectNear(Centre(), {0, 0, 255}, 2, "nothing drawn");
    // The first two boxes would miss the centre pixel even if they were submitted, so only this
    // count shows that they were culled.
    EXPECT_EQ(RenderModule::Get().stats().meshes, 0);
}

TEST_F(RenderFrame, FogTurnsFarMeshesIntoTheFogColour) {
    auto* light = Make("Sun")->AddComponent<Light>();
    light->fogColor = {1, 1, 0, 1};
    light->fogStart = 20;
    light->fogEnd = 60;
    MeshRenderer* near = Box({0, 0, 0}, {1, 0, 0, 1});
    ExpectNear(Centre(), {255, 0, 0}, 2, "inside the fog start");
    near->transform()->SetPosition({0, 0, 100});
    // With the front face now at z = 99.5, 109.5 units from the camera and past the fog end of 60,
    // the box is made larger so that it still covers the centre.
    near->size = {40, 40, 1};
    ExpectNear(Centre(), {255, 255, 0}, 2, "beyond the fog end");
    light->fog = false;
    // Red again proves that the yellow came from fog on this mesh, not from the mesh being absent.
    ExpectNear(Centre(), {255, 0, 0}, 2, "fog off");
}

TEST_F(RenderFrame, QualityLevelsSwitchShadowsAndMultisampling) {
    Make("Sun")->AddComponent<Light>()->transform()->SetEulerAngles({50, 30, 0});
    Box({0, 0, 0}, {1, 1, 1, 1}, MaterialShader::Lit);
    Step(1);
    EXPECT_FALSE(RenderModule::Get().stats().shadows);
    EXPECT_EQ(RenderModule::Get().stats().msaaSamples, 0);
    QualitySettings::SetQualityLevel(4);
    Step(1);
    EXPECT_TRUE(RenderModule::Get().stats().shadows);
    EXPECT_GT(RenderModule::Get().msaaSamples(), 0) << "the GL offers no multisampling";
    // The frame must report the very sample count the module settled on, not just some
    // multisampling.
    EXPECT_EQ(RenderModule::Get().stats().msaaSamples, RenderModule::Get().msaaSamples());
    QualitySettings::SetQualityLevel(1);
    Step(1);
    EXPECT_FALSE(RenderModule::Get().stats().shadows);
}

TEST_F(RenderFrame, QualityCeilingHoldsHigherLevelsAndFollowsTheMachine) {
    Make("Sun")->AddComponent<Light>()->transform()->SetEulerAngles({50, 30, 0});
    Box({0, 0, 0}, {1, 1, 1, 1}, MaterialShader::Lit);
    RenderModule& render = RenderModule::Get();
    render.SetQualityCeiling(1);
    QualitySettings::SetQualityLevel(4);
    Step(1);
    // The level in force is the lower of request and ceiling: 4 under a ceiling of 1 gives 1.
    EXPECT_EQ(render.qualityLevel(), 1);
    EXPECT_FALSE(render.stats().shadows);
    render.SetQualityCeiling(4);  // the request stands and is met once the ceiling allows it
    Step(1);
    EXPECT_EQ(render.qualityLevel(), 4);
    EXPECT_TRUE(render.stats().shadows);

    struct Case { const char* renderer; int cores; int ceiling; };
    // Both inputs matter: the two cases with 8 cores get 1 and 5, so the renderer's name can hold
    // the ceiling down, while 2 cores alone keep the third case at 1.
    const Case cases[] = {{"llvmpipe (LLVM 15.0.6, 256 bits)", 16, 1}, {"SwiftShader Device", 8, 1},
                          {"Mali-G52", 2, 1}, {"Adreno (TM) 610", 4, 3}, {"Mali-G78", 8, 5}};
    for (const Case& c : cases)
        EXPECT_EQ(RenderModule::AutomaticQualityCeiling(c.renderer, c.cores), c.ceiling) << c.renderer << " " << c.cores;
}

TEST_F(RenderFrame, ScaledThreeDViewFillsTheWindowAndTheSameSceneLooksTheSame) {
    Box({-3, 0, 0}, {1, 0, 0, 1});
    Box({3, 0, 0}, {0, 1, 0, 1});
    Rgb full[2] = {Pixel(60, 120), Pixel(260, 120)};
    // Equal limits pin the scale, so the size is exactly half of 320 by 240 instead of following
    // frame times.
    RenderModule::Get().SetRenderScaleLimits(0.5f, 0.5f);
    Rgb half[2] = {Pixel(60, 120), Pixel(260, 120)};
    EXPECT_EQ(RenderModule::Get().stats().sceneWidth, 160);
    EXPECT_EQ(RenderModule::Get().stats().sceneHeight, 120);
    for (int i = 0; i < 2; ++i) ExpectNear(half[i], full[i], 2, "a box inside the scaled view");
    // A half-size view copied without stretching would fail at the box positions or here in the
    // corner.
    ExpectNear(Pixel(4, 4), {0, 0, 255}, 2, "the corner is still the camera's background");
    // Scaled and multisampled: resolved at the 3D size first, then brought to the window's.
    QualitySettings::SetQualityLevel(4);
    ExpectNear(Pixel(260, 120), full[1], 2, "multisampled and scaled");
    // SetUp does not set the scale limits, so full size is put back here for whatever runs next.
    RenderModule::Get().SetRenderScaleLimits(1.0f, 1.0f);
}

TEST_F(RenderFrame, LostContextIsRebuiltWithTheSamePicture) {
    Make("Sun")->AddComponent<Light>()->transform()->SetEulerAngles({50, 30, 0});
    MeshRenderer* road = Box({-2, 0, 0}, {1, 1, 1, 1}, MaterialShader::Lit);
    road->material.texture = "road";  // a texture, a lit mesh and the GUI's font all come back
    Box({3, 1, 0}, {1, 0.5f, 0, 1});
    Build(R"(<Prefab><GameObject name="UI"><UIRoot virtualWidth="320" virtualHeight="240"/>
      <GameObject name="Text"><Transform position="0 -90 0"/><UILabel text="Sweep!" fontSize="32" width="200" height="40"/></GameObject>
    </GameObject></Prefab>)");
    QualitySettings::SetQualityLevel(4);
    // Returns the file's raw bytes. Pictures are compared whole, so nothing in the scene may move
    // between two shots.
    auto shot = [&](const char* name) {
        Step(1);
        std::string file = dataDir() + "/" + name, error, bytes;
        EXPECT_TRUE(RenderModule::Get().Screenshot(file, error)) << error;
        EXPECT_TRUE(ReadFile(file, bytes));
        return bytes;
    };
    // On the desktop's GL 3.3 context, then on GL ES 3.0 as a phone has it.
    for (bool es : {false, true}) {
        SCOPED_TRACE(es ? "OpenGL ES 3.0" : "OpenGL 3.3");
        if (es) {
            // Only the window is replaced; the objects built above stay and are drawn again by the
            // new context.
            window_.Shutdown();
            HostConfig config;
            config.width = 320;
            config.height = 240;
            config.vsync = false;
            config.gles = true;
            std::string error;
            ASSERT_TRUE(window_.Init(config, error)) << error;
            // Without this check the second pass could run on another desktop context and still
            // succeed.
            ASSERT_NE(Log::Captured().find("OpenGL ES"), std::string::npos) << "no ES context: " << Log::Captured();
            // Set again after Init, as in SetUp, so that level 4 is not held down by an automatic
            // ceiling.
            RenderModule::Get().SetQualityCeiling(5);
        }
        std::string before = shot("before.png");
        std::string error;
        int generation = RenderModule::Get().contextGeneration();
        ASSERT_TRUE(window_.RebuildContext(error)) << error;
        // The new generation proves that a rebuild took place; doing nothing would also leave the
        // picture unchanged.
        EXPECT_EQ(RenderModule::Get().contextGeneration(), generation + 1);
        std::string after = shot("after.png");
        // Two blank frames would compare equal, so the image must first be large enough to hold
        // real content.
        EXPECT_GT(before.size(), 2000u) << "the frame is nearly empty";
        EXPECT_TRUE(before == after) << "the picture changed when the GL context was rebuilt";
    }
    EXPECT_EQ(Log::Captured().find("[error]"), std::string::npos) << Log::Captured();
}

TEST_F(RenderFrame, ScreenshotToAnUnwritablePathFailsWithTheFileNameAndWhy) {
    struct Case { std::string file; const char* why; };
    // The reasons are the system's own texts for a missing parent folder and for opening a
    // directory as a file.
    const Case cases[] = {{dataDir() + "/no/such/folder/x.png", "No such file or directory"},
                          {dataDir(), "Is a directory"}};
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(RenderModule::Get().Screenshot(c.file, error)) << c.file;
        EXPECT_NE(error.find(c.file), std::string::npos) << error;
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
    EXPECT_TRUE(Engine::Get().screenshot);
}
