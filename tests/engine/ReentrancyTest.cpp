// Hooks that change the scene while the engine walks it: activation, deactivation, destruction,
// copies and re-parenting from inside Awake, OnEnable, OnDisable, OnDestroy and Update.
#include <algorithm>
#include <functional>

#include "engine/Probe.h"
#include "support/EngineFixture.h"

namespace {
/// A probe whose hooks run a test's code.
class Meddler : public Component {
    COMPONENT_CLASS(Meddler);
    // An empty function means the hook is only recorded. Tests may set or clear these at any time
    // between events.
    std::function<void(Meddler*)> onAwake, onEnable, onDisable, onDestroy, onUpdate;
    void Awake() override { Note("Awake", onAwake); }
    void OnEnable() override { Note("OnEnable", onEnable); }
    void OnDisable() override { Note("OnDisable", onDisable); }
    void OnDestroy() override { Note("OnDestroy", onDestroy); }
    void Update() override { Note("Update", onUpdate); }
    // Records before calling f, so the hook's own event stands ahead of those its callback causes.
    // The call comes last because f may destroy this component.
    void Note(const char* hook, const std::function<void(Meddler*)>& f) {
        ProbeEvents().push_back(name() + ":M" + hook);
        if (f) f(this);
    }
};
REGISTER_COMPONENT(Meddler);
void Meddler::Bind(ClassBinder<Meddler>& b) { b.Inherit<Component>(); }

class Reentrancy : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ProbeEvents().clear();
    }
    // Hands over everything recorded since the last call and leaves the shared list empty, so each
    // comparison covers one action only.
    std::vector<std::string> Take() {
        std::vector<std::string> e;
        e.swap(ProbeEvents());
        return e;
    }
    /// An inactive object with a Meddler and then a Probe, so hooks can be set before Awake.
    GameObject* Pair(const std::string& name, GameObject* parent = nullptr) {
        GameObject* go = Make(name, parent);
        go->SetActive(false);
        // The Meddler goes in before the Probe, so walks in component order reach it first and its
        // callback can act on a neighbour still waiting for its turn.
        go->AddComponent<Meddler>();
        go->AddComponent<Probe>();
        return go;
    }
};
using Events = std::vector<std::string>;
}  // namespace

// The Meddler's Awake switches its own object off in the middle of the activation. Its own
// OnEnable, the Probe and the child must all be left untouched.
TEST_F(Reentrancy, DeactivatingDuringAwakeStopsTheActivation) {
    GameObject* go = Pair("A");
    Make("Child", go)->AddComponent<Probe>();
    go->GetComponent<Meddler>()->onAwake = [](Meddler* m) { m->gameObject()->SetActive(false); };
    go->SetActive(true);
    EXPECT_EQ(Take(), (Events{"A:MAwake"})) << "nothing else wakes on an object that went inactive";
    EXPECT_FALSE(go->activeInHierarchy());
    EXPECT_FALSE(GameObject::Find("A/Child")->activeInHierarchy());
    // A frame must not deliver the skipped hooks late either.
    Step(1);
    EXPECT_TRUE(Take().empty());

    go->GetComponent<Meddler>()->onAwake = nullptr;
    go->SetActive(true);
    // The Meddler woke in the first attempt and Awake runs once per component, so it gets OnEnable
    // alone. The Probe and the child never woke, so they now get both hooks.
    EXPECT_EQ(Take(), (Events{"A:MOnEnable", "A:Awake", "A:OnEnable", "Child:Awake", "Child:OnEnable"}));
}

TEST_F(Reentrancy, DeactivatingDuringOnEnableReachesNoLaterComponentOrChild) {
    GameObject* go = Pair("A");
    Make("Child", go)->AddComponent<Probe>();
    go->GetComponent<Meddler>()->onEnable = [](Meddler* m) { m->gameObject()->SetActive(false); };
    go->SetActive(true);
    // The Meddler was already enabled and therefore gets a matching OnDisable. The Probe never
    // woke and gets neither.
    EXPECT_EQ(Take(), (Events{"A:MAwake", "A:MOnEnable", "A:MOnDisable"}));
    Step(1);
    EXPECT_TRUE(Take().empty());
}

TEST_F(Reentrancy, ComponentsRemovedDuringAWalkDoNotHideTheirNeighbours) {
    struct Case {
        const char* what;
        std::function<void(GameObject*)> setUp;
        std::function<void(GameObject*)> act;
        const char* expected;  // an event the walk must not skip
    };
    // In each case the Meddler removes itself while standing just before the Probe. A walk by
    // index over the live list would then step over the Probe as it moves into the free place, so
    // the expected event is always the Probe's.
    const Case cases[] = {
        {"a component that removes itself in OnDisable",
         [](GameObject* go) { go->GetComponent<Meddler>()->onDisable = [](Meddler* m) { DestroyImmediate(m); }; },
         [](GameObject* go) { go->SetActive(false); }, "A:OnDisable"},
        {"a component that removes itself in OnEnable",
         [](GameObject* go) { go->GetComponent<Meddler>()->onEnable = [](Meddler* m) { DestroyImmediate(m); }; },
         [](GameObject* go) { go->SetActive(false); go->SetActive(true); }, "A:OnEnable"},
        {"a component that removes itself in OnDestroy",
         [](GameObject* go) { go->GetComponent<Meddler>()->onDestroy = [](Meddler* m) { DestroyImmediate(m); }; },
         [](GameObject* go) { DestroyImmediate(go); }, "A:OnDestroy"},
    };
    for (const Case& c : cases) {
        GameObject* go = Pair("A");
        go->SetActive(true);
        // Callbacks are set after the first activation and the events so far are dropped, so only
        // act can produce the expected event. The OnEnable case therefore has to switch the object
        // off and on again.
        c.setUp(go);
        Take();
        c.act(go);
        Events e = Take();
        EXPECT_NE(std::find(e.begin(), e.end(), c.expected), e.end()) << c.what;
        // The last case has already destroyed the object. IsAlive is asked before the next Step,
        // while the memory can still be read.
        if (go->IsAlive()) DestroyImmediate(go);
        Step(1);
        Take();
    }
}

TEST_F(Reentrancy, ChildrenCreatedOrDestroyedDuringActivationAreHandledOnce) {
    GameObject* root = Make("Root");
    root->SetActive(false);
    // Root is inactive, so this only sets each child's own flag. Nothing wakes until Root itself
    // is activated.
    for (int i = 0; i < 4; ++i) Pair("C" + std::to_string(i), root)->SetActive(true);
    // The first child's OnEnable adds siblings and removes the last one: the walk over the
    // children must survive the list changing under it.
    Meddler* first = root->transform()->GetChild(0)->gameObject()->GetComponent<Meddler>();
    // Forty additions are enough to make a growing list move its storage during the walk. New
    // children go to the end, so index 3 is still C3, which dies before its turn.
    first->onEnable = [root](Meddler*) {
        for (int i = 0; i < 40; ++i) GameObject::Create("New", root->transform());
        DestroyImmediate(root->transform()->GetChild(3)->gameObject());
    };
    root->SetActive(true);
    Events e = Take();
    for (const char* name : {"C0", "C1", "C2"})
        EXPECT_EQ(std::count(e.begin(), e.end(), std::string(name) + ":OnEnable"), 1) << name;
    EXPECT_EQ(std::count(e.begin(), e.end(), "C3:OnEnable"), 0);
    // Four children less C3, plus the forty new ones.
    EXPECT_EQ(root->transform()->childCount(), 3 + 40);
    root->SetActive(false);
    e = Take();
    EXPECT_EQ(std::count(e.begin(), e.end(), "C2:OnDisable"), 1);
}

TEST_F(Reentrancy, AnObjectCreatedUnderADyingParentGoesWithIt) {
    GameObject* parent = Pair("P");
    parent->SetActive(true);
    Ref<GameObject> late;
    // The new object is hung under a parent whose destruction is already running, so a list of
    // children taken beforehand would miss it.
    parent->GetComponent<Meddler>()->onDestroy = [&late](Meddler* m) {
        late.Reset(GameObject::Create("Late", m->transform()));
        late->AddComponent<Probe>();
    };
    DestroyImmediate(parent);
    Step(2);
    // The reference tests false once its object is destroyed. The loop below also rules out that
    // Late survived by becoming a root.
    EXPECT_FALSE(late) << "no object may hang under a freed parent";
    for (GameObject* r : engine().roots()) EXPECT_NE(r->name(), "Late");
}

TEST_F(Reentrancy, ReparentingFollowsTheNewParentsActiveState) {
    GameObject* on = Make("On");
    GameObject* off = Make("Off");
    off->SetActive(false);
    GameObject* child = Make("Child", on);
    child->AddComponent<Probe>();
    // Drops the Awake and OnEnable caused by adding the Probe.
    Take();
    // The child's own flag stays on throughout; only the parent's state decides. Moving from On to
    // the root changes nothing in effect, so the last move must record no event.
    child->transform()->SetParent(off->transform());
    EXPECT_EQ(Take(), (Events{"Child:OnDisable"}));
    child->transform()->SetParent(on->transform());
    EXPECT_EQ(Take(), (Events{"Child:OnEnable"}));
    child->transform()->SetParent(nullptr);
    EXPECT_TRUE(Take().empty());
    EXPECT_TRUE(child->activeInHierarchy());
}

TEST_F(Reentrancy, CopyingAnObjectUnderItselfCopiesTheOriginalTreeOnly) {
    GameObject* a = Build(R"(<Prefab><GameObject name="Tree"><Probe target="Branch/Leaf"/>
        <GameObject name="Branch"><GameObject name="Leaf"/></GameObject></GameObject></Prefab>)");
    ASSERT_TRUE(a);
    // The copy becomes a child of its own source. Copying from the live child list would find the
    // copy in there, so its single child has to be Branch, while the source ends up with Branch
    // and the copy.
    GameObject* copy = Instantiate(a, a->transform());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->transform()->parent(), a->transform());
    EXPECT_EQ(copy->transform()->childCount(), 1) << "the copy does not contain itself";
    EXPECT_EQ(a->transform()->childCount(), 2);
    ASSERT_TRUE(copy->transform()->Find("Branch/Leaf"));
    // A reference inside the copied tree must lead to the copy's own Leaf, not to the original
    // one.
    EXPECT_EQ(copy->GetComponent<Probe>()->target.Get(), copy->transform()->Find("Branch/Leaf")->gameObject());

    // This copy hangs under the original Branch, which afterwards holds Leaf and the copy. The
    // Branch inside the copy must hold Leaf alone.
    GameObject* deep = Instantiate(a, a->transform()->Find("Branch"));
    ASSERT_TRUE(deep);
    EXPECT_EQ(deep->transform()->Find("Branch")->childCount(), 1);
}

TEST_F(Reentrancy, RoutinesOnlyRunOnActiveObjects) {
    GameObject* go = Make("R");
    Probe* p = go->AddComponent<Probe>();
    go->SetActive(false);
    int steps = 0;
    // Counts once before and once after the wait, so a routine that did start would reach 2 within
    // three steps. The counter is a parameter because parameters are kept in the coroutine's
    // frame, while captures stay in the lambda.
    auto body = [](int* n) -> Routine {
        ++*n;
        co_await NextFrame{};
        ++*n;
    };
    p->StartCoroutine(body(&steps));
    Step(3);
    EXPECT_EQ(steps, 0) << "a routine is not started on an inactive object";
    EXPECT_NE(Log::Captured().find("StartCoroutine"), std::string::npos);
}

TEST_F(Reentrancy, LoadingASceneDuringAFrameKeepsRunningHooksSafe) {
    // A component that loads a scene at once from Update: its own object is destroyed while its
    // Update is still on the stack; the memory must outlive the frame.
    const char* scene = R"(<Scene name="S"><GameObject name="Other"><Probe/></GameObject></Scene>)";
    ASSERT_EQ(LoadScene(scene, 0), "");
    // Made after the first load, so that the load from Update is the one that destroys it.
    GameObject* go = Make("Loader");
    bool loaded = false;
    go->AddComponent<Meddler>()->onUpdate = [&loaded](Meddler* m) {
        if (loaded) return;
        // Set before loading, so the hook cannot start a second load.
        loaded = true;
        std::string error;
        EXPECT_TRUE(Engine::Get().LoadSceneNow(0, error)) << error;
        EXPECT_FALSE(m->IsAlive());
        EXPECT_EQ(m->name(), "Loader") << "the object is still readable until the frame ends";
    };
    Step(2);
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(GameObject::Find("Other"));
}

TEST_F(Reentrancy, UpdatesThatDestroyAndCreateLeaveTheRestOfTheFrameIntact) {
    std::vector<GameObject*> objects;
    for (const char* n : {"A", "B", "C"}) {
        objects.push_back(Make(n));
        objects.back()->AddComponent<Meddler>();
    }
    Step(1);
    bool once = false;
    // The guard matters because objects keeps raw pointers: a second run would destroy B through
    // one that is no longer valid. A destroys itself last, after the other changes are made.
    objects[0]->GetComponent<Meddler>()->onUpdate = [&](Meddler* m) {
        if (once) return;
        once = true;
        DestroyImmediate(objects[1]);  // later in this frame's list
        GameObject::Create("D")->AddComponent<Meddler>();
        DestroyImmediate(m->gameObject());  // itself, while its Update runs
    };
    Take();
    Step(1);
    Events e = Take();
    // Keeps only update events, since creating D also records its Awake and OnEnable.
    auto updates = [](const Events& ev) {
        Events u;
        for (const std::string& s : ev)
            if (s.find(":MUpdate") != std::string::npos) u.push_back(s);
        return u;
    };
    EXPECT_EQ(updates(e), (Events{"A:MUpdate", "C:MUpdate"})) << "B is gone, D starts next frame";
    Step(1);
    // By now A and B are gone and D has joined behind C.
    EXPECT_EQ(updates(Take()), (Events{"C:MUpdate", "D:MUpdate"}));
}
