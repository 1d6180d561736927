// Hook order across creation, the first frame, deactivation, destruction and scene loads.
#include <algorithm>
#include <fstream>

#include "engine/Probe.h"
#include "support/EngineFixture.h"

namespace {
// Fixture for tests that compare the recorded hook calls with an expected list. The probes append
// to one shared log, which Take empties, so each comparison covers only what happened since the
// previous one.
class Lifecycle : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The log outlives a single test, so leftover entries would show up in the next test's
        // first comparison.
        ProbeEvents().clear();
        // Also shared between tests: a stale value could make the first keeper of the next test
        // take itself for a second copy.
        KeeperProbe::Instance = nullptr;
    }
    std::vector<std::string> Take() {
        std::vector<std::string> e;
        // Swapping hands over the entries and leaves the shared log empty in one step.
        e.swap(ProbeEvents());
        return e;
    }
};
using Events = std::vector<std::string>;

/// Asks for scene 1 as soon as it wakes.
class SceneHopper : public Component {
    COMPONENT_CLASS(SceneHopper);
    // Runs while its own scene is still being loaded, which makes this a load requested from
    // within a load.
    void Awake() override { SceneManager::LoadScene(1); }
};
// The registration lets scene text create this component by its element name.
REGISTER_COMPONENT(SceneHopper);
void SceneHopper::Bind(ClassBinder<SceneHopper>& b) { b.Inherit<Component>(); }
}  // namespace

TEST_F(Lifecycle, CreationFirstFrameAndDestroyInOrder) {
    GameObject* go = Make("A");
    go->AddComponent<Probe>();
    // Awake and OnEnable have run by the time AddComponent returns; Start waits for the first
    // frame.
    EXPECT_EQ(Take(), (Events{"A:Awake", "A:OnEnable"}));
    Step(1, 0.02f);  // exactly one physics step
    EXPECT_EQ(Take(), (Events{"A:Start", "A:FixedUpdate", "A:Update", "A:LateUpdate", "A:OnGUI"}));
    Destroy(go);
    EXPECT_TRUE(go->IsAlive()) << "Destroy waits for the end of the frame";
    // 0.001 s is too short for a physics step, so FixedUpdate is missing from the list. The object
    // still takes part in this whole frame and is disabled and destroyed only at its end.
    Step(1, 0.001f);
    EXPECT_EQ(Take(), (Events{"A:Update", "A:LateUpdate", "A:OnGUI", "A:OnDisable", "A:OnDestroy"}));
}

TEST_F(Lifecycle, InactiveObjectsWaitForActivation) {
    GameObject* parent = Make("P");
    parent->SetActive(false);
    GameObject* child = Make("C", parent);
    // Added under an inactive parent, so even Awake is held back.
    child->AddComponent<Probe>();
    Step(2);
    EXPECT_TRUE(Take().empty()) << "no hooks under an inactive parent";
    parent->SetActive(true);
    // Activation runs Awake and OnEnable at once, without a frame in between.
    EXPECT_EQ(Take(), (Events{"C:Awake", "C:OnEnable"}));
    Step(1, 0.001f);
    EXPECT_EQ(Take(), (Events{"C:Start", "C:Update", "C:LateUpdate", "C:OnGUI"}));
    parent->SetActive(false);
    EXPECT_EQ(Take(), (Events{"C:OnDisable"}));
    EXPECT_FALSE(child->activeInHierarchy());
    // The child's own flag is untouched; it is inactive only through its parent.
    EXPECT_TRUE(child->activeSelf());
}

TEST_F(Lifecycle, DisabledComponentAwakesButDoesNotStart) {
    GameObject* go = Build(R"(<Prefab><GameObject name="D"><Probe enabled="false"/></GameObject></Prefab>)");
    ASSERT_TRUE(go);
    Step(1, 0.001f);
    // Awake depends on the object being active, while OnEnable and Start also need the component
    // to be enabled.
    EXPECT_EQ(Take(), (Events{"D:Awake"}));
    go->GetComponent<Probe>()->SetEnabled(true);
    Step(1, 0.001f);
    EXPECT_EQ(Take(), (Events{"D:OnEnable", "D:Start", "D:Update", "D:LateUpdate", "D:OnGUI"}));
}

TEST_F(Lifecycle, DestroyImmediateIsGoneAtOnceAndHandlesReadNull) {
    GameObject* go = Make("X");
    Probe* p = go->AddComponent<Probe>();
    Ref<GameObject> ref(go);
    Ref<Probe> pref(p);
    // Noted now because the object must not be used after DestroyImmediate.
    const uint32_t refSlot = go->Slot();
    // Discards the creation events, so the next comparison sees only the destruction.
    Take();
    DestroyImmediate(go);
    EXPECT_EQ(Take(), (Events{"X:OnDisable", "X:OnDestroy"}));
    EXPECT_FALSE(ref);
    EXPECT_FALSE(pref);
    EXPECT_EQ(GameObject::Find("X"), nullptr);
    Step(1);
    EXPECT_TRUE(Take().empty());
    // The freed slots are used again by new objects; the old handles still read null.
    std::vector<GameObject*> fresh;
    // Several objects are made so that one of them lands in the freed slot. A handle that knew
    // only its slot number would then point to a stranger.
    for (int i = 0; i < 8; ++i) fresh.push_back(Make("Y"));
    EXPECT_FALSE(ref);
    EXPECT_FALSE(pref);
    EXPECT_TRUE(std::any_of(fresh.begin(), fresh.end(), [&](GameObject* g) { return g->Slot() == refSlot; }))
        << "the test reuses the slot it means to";
}

TEST_F(Lifecycle, SceneLoadKeepsSurvivorsAndDropsTheSecondCopy) {
    const char* scene = R"(<Scene name="S">
        <GameObject name="Keeper"><KeeperProbe/></GameObject>
        <GameObject name="Local"><Probe/></GameObject>
      </Scene>)";
    ASSERT_EQ(LoadScene(scene, 0), "");
    // This fixture call loads at once, as the index is checked without a Step; engine().LoadScene
    // further down waits for the end of the frame.
    ASSERT_EQ(LoadScene(scene, 1), "");  // the same objects again, as scene 1
    EXPECT_EQ(engine().loadedSceneIndex(), 1);
    Step(1, 0.001f);
    // The first Keeper survived both loads; the copies of the second load removed themselves.
    std::vector<GameObject*> keepers;
    for (GameObject* r : engine().roots())
        if (r->name() == "Keeper") keepers.push_back(r);
    ASSERT_EQ(keepers.size(), 1u);
    EXPECT_EQ(keepers[0]->GetComponent<KeeperProbe>(), KeeperProbe::Instance);
    // First Take of this test, so the counts below cover both loads together.
    Events e = Take();
    auto count = [&](const std::string& s) { return std::count(e.begin(), e.end(), s); };
    EXPECT_EQ(count("Keeper:KeeperAwake"), 1);
    EXPECT_EQ(count("Keeper:KeeperDuplicate"), 1);
    EXPECT_EQ(count("Local:OnDestroy"), 1) << "the first scene's Local went with its scene";
    // Both copies woke and one was destroyed, so the second scene's Local is still alive.
    EXPECT_EQ(count("Local:Awake"), 2);

    engine().LoadScene(0);
    EXPECT_EQ(engine().loadedSceneIndex(), 1) << "a load waits for the end of the frame";
    Step(1);
    EXPECT_EQ(engine().loadedSceneIndex(), 0);
}

TEST_F(Lifecycle, FindByTagInSceneOrderSkipsInactive) {
    ASSERT_EQ(LoadScene(R"(<Scene name="T">
        <GameObject name="First" tag="Point"><GameObject name="Inner" tag="Point"/></GameObject>
        <GameObject name="Hidden" tag="Point" active="false"/>
        <GameObject name="Last" tag="Point"/>
      </Scene>)"), "");
    std::vector<std::string> names;
    // The order is depth first: Inner comes directly after its parent First and before Last, the
    // next root.
    for (GameObject* g : GameObject::FindGameObjectsWithTag("Point")) names.push_back(g->name());
    EXPECT_EQ(names, (std::vector<std::string>{"First", "Inner", "Last"}));
    EXPECT_EQ(GameObject::FindWithTag("Point")->name(), "First");
    GameObject* root = GameObject::Find("First");
    std::vector<Transform*> all;
    EXPECT_EQ(GameObject::Find("Hidden"), nullptr) << "Find skips inactive objects";
    root->GetComponentsInChildren<Transform>(all);
    // The search includes the object it starts from: First and Inner make two.
    EXPECT_EQ(all.size(), 2u);
}

TEST_F(Lifecycle, ApplicationPauseReachesActiveComponents) {
    Make("A")->AddComponent<Probe>();
    GameObject* off = Make("B");
    off->AddComponent<Probe>();
    // B has woken before it is switched off, so its silence below comes from being inactive and
    // not from a missing Awake.
    off->SetActive(false);
    Take();
    engine().NotifyApplicationPause(true);
    engine().NotifyApplicationPause(true);  // repeated notifications are one
    engine().NotifyApplicationPause(false);
    // Only a change of state is passed on: true, true, false gives one Pause and one Resume.
    EXPECT_EQ(Take(), (Events{"A:Pause", "A:Resume"}));
}

TEST_F(Lifecycle, SceneLoadsAtTheEndOfTheFrameOnceAndLastRequestWins) {
    const std::string dir = dataDir();
    std::ofstream(dir + "/a.xml") << R"(<Scene name="A"><GameObject name="InA"><Probe/></GameObject></Scene>)";
    std::ofstream(dir + "/b.xml") << R"(<Scene name="B"><GameObject name="InB"><Probe/></GameObject></Scene>)";
    // engine().LoadScene takes an index, so each scene file is first registered under its number.
    engine().SetScenePath(0, dir + "/a.xml");
    engine().SetScenePath(1, dir + "/b.xml");
    // Loaded as scene 2, so neither of the two scenes requested later is the current one.
    ASSERT_EQ(LoadScene(R"(<Scene name="Start">
        <GameObject name="Keeper"><KeeperProbe/><GameObject name="Kid"><Probe/></GameObject></GameObject>
        <GameObject name="Doomed"><KeeperProbe/></GameObject>
      </Scene>)", 2), "");
    // "Doomed" is the second keeper and removes itself; "Keeper" survives with its child.
    GameObject* keeper = GameObject::Find("Keeper");
    ASSERT_TRUE(keeper);
    GameObject* extra = Make("Extra", keeper);
    DontDestroyOnLoad(extra);  // a child: its root is kept, with everything under it
    GameObject* queued = Make("Queued");
    DontDestroyOnLoad(queued);
    Destroy(queued);  // a destroy already asked for still happens although the object survives loads
    // Drops the events of the setup, so the counts below concern only the requested load.
    Take();

    engine().LoadScene(0);
    engine().LoadScene(1);  // the later request replaces the earlier one
    Step(1);
    Events e = Take();
    // Not even Awake ran for the replaced request, so scene 0 was never built.
    EXPECT_EQ(std::count(e.begin(), e.end(), "InA:Awake"), 0);
    EXPECT_EQ(std::count(e.begin(), e.end(), "InB:Awake"), 1);
    EXPECT_EQ(engine().loadedSceneIndex(), 1);
    EXPECT_TRUE(GameObject::Find("Keeper/Kid"));
    EXPECT_TRUE(GameObject::Find("Keeper/Extra"));
    EXPECT_FALSE(GameObject::Find("Queued"));
    EXPECT_FALSE(GameObject::Find("Doomed"));

    // A load asked for while a scene is being loaded (from an Awake) waits for the next frame.
    std::ofstream(dir + "/c.xml") << R"(<Scene name="C"><GameObject name="InC"><SceneHopper/></GameObject></Scene>)";
    // Points index 0 at a different file; the next load of scene 0 reads this one.
    engine().SetScenePath(0, dir + "/c.xml");
    engine().LoadScene(0);
    Step(1);
    EXPECT_EQ(engine().loadedSceneIndex(), 0);
    EXPECT_TRUE(GameObject::Find("InC"));
    // The hopper asked for scene 1 during the load, and the request is still waiting after the
    // frame. Carrying it out at once would replace a scene that is only half built.
    EXPECT_TRUE(engine().sceneLoadPending());
    Step(1);
    EXPECT_EQ(engine().loadedSceneIndex(), 1);
    EXPECT_TRUE(GameObject::Find("InB"));
    EXPECT_FALSE(engine().sceneLoadPending());
}

TEST_F(Lifecycle, ACopyThatRemovesItselfDuringASceneLoadNeverStarts) {
    // The label takes the place of the object's name in the log, so the entries read "kept:Awake".
    const char* scene = R"(<Scene name="S"><GameObject name="Keeper"><KeeperProbe/><Probe label="kept"/></GameObject></Scene>)";
    // The scene also becomes available under index 0, which the engine's own load below relies on.
    ASSERT_EQ(LoadScene(scene, 0), "");
    Step(1);
    engine().LoadScene(0);  // the same scene again: its Keeper is a second copy
    // The load happens at the end of the first of these frames; the second shows whether anything
    // of the copy is still running.
    Step(2);
    Events e = Take();
    auto count = [&](const std::string& s) { return std::count(e.begin(), e.end(), s); };
    // Awake runs during the load itself, so the copy gets that far before it is removed.
    EXPECT_EQ(count("kept:Awake"), 2);
    EXPECT_EQ(count("kept:Start"), 1) << "the copy is gone before the frame after the load";
    EXPECT_EQ(count("kept:OnDestroy"), 1);
    // One update comes from the first Step and two from the second, all by the original; a
    // surviving copy would raise the count.
    EXPECT_EQ(count("kept:Update"), 3) << "only the first Keeper's probe updates";
}
