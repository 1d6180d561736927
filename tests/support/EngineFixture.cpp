// Headless engine fixture.
#include "support/EngineFixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

// Puts the shared engine, input, log and application state into a known start before a test and
// gives tests the helpers to build objects and run frames by hand. SetUp resets the engine before
// it sets the virtual clock and scene paths, and points the data path at a fresh directory before
// it reloads the stored settings. TearDown resets the engine again and removes that directory.
void EngineFixture::SetUp() {
    Engine& e = Engine::Get();
    e.Reset();
    e.virtualClock = true;
    e.virtualClockStart = 639028656000000000LL;
    Log::SetEcho(false);
    Log::ClearCapture();
    Input::Reset();
    Application::ResetState();
    Application::SetHeadless(true);
    Application::SetOpenURLHandler([](const std::string&) {});
    char tmpl[] = "/tmp/vardello-test-XXXXXX";
    const char* dir = mkdtemp(tmpl);
    dataDir_ = dir ? dir : "/tmp";
    Application::SetPersistentDataPath(dataDir_);
    StoredSettings::Reload();
    Resources::SetContentRoot(VARDELLO_SOURCE_CONTENT);
    e.SetScenePath(0, std::string(VARDELLO_SOURCE_CONTENT) + "/scenes/Menu.xml");
    e.SetScenePath(1, std::string(VARDELLO_SOURCE_CONTENT) + "/scenes/Driving.xml");
}

void EngineFixture::TearDown() {
    Engine::Get().Reset();
    Application::ResetState();
    std::error_code ec;
    // When mkdtemp fails the data directory is plain "/tmp"; the prefix test keeps that from being
    // wiped.
    if (dataDir_.rfind("/tmp/vardello-test-", 0) == 0) std::filesystem::remove_all(dataDir_, ec);
}

void EngineFixture::Step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) {
        Input::BeginFrame();
        Engine::Get().RunFrame(dt);
    }
}

void EngineFixture::PressKey(KeyCode key) {
    Input::BeginFrame();
    Input::SetKey(key, true);
    Engine::Get().RunFrame(1.0f / 60.0f);
    Input::BeginFrame();
    Input::SetKey(key, false);
    Engine::Get().RunFrame(1.0f / 60.0f);
}

void EngineFixture::StepSeconds(double seconds, float dt) {
    // The end is fixed before the first frame, with a nanosecond of slack for rounding, so zero
    // seconds run no frame.
    double until = Engine::Get().time + seconds - 1e-9;
    while (Engine::Get().time < until) Step(1, dt);
}

GameObject* EngineFixture::Make(const std::string& name, GameObject* parent) {
    return GameObject::Create(name, parent ? parent->transform() : nullptr);
}

GameObject* EngineFixture::Build(const std::string& xml) {
    std::string error;
    auto prefab = Prefab::LoadString(xml, "test.xml", error);
    EXPECT_TRUE(prefab) << error;
    // EXPECT_TRUE records the failure but goes on, so callers can get null here.
    if (!prefab) return nullptr;
    GameObject* go = prefab->Instantiate(nullptr, error);
    EXPECT_TRUE(go) << error;
    return go;
}

std::string EngineFixture::LoadScene(const std::string& xml, int index) {
    std::string path = dataDir_ + "/scene" + std::to_string(index) + ".xml";
    std::ofstream(path) << xml;
    Engine::Get().SetScenePath(index, path);
    std::string error;
    // A failure without a text becomes "failed", since "" means success to the caller.
    if (!Engine::Get().LoadSceneNow(index, error)) return error.empty() ? "failed" : error;
    return "";
}
