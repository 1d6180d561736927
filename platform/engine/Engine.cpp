// The frame loop, object lifecycle, end-of-frame destruction, scene loads, invokes and routines.
#include "platform/engine/Engine.h"

#include <algorithm>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneFile.h"
#include "platform/engine/Transform.h"

// The engine's positions of a component in its hook lists, kept on the component.
struct EngineHookSlots {
    // Component names this struct as a friend, which lets the free functions below reach the
    // private hookIndex_.
    static int32_t& Of(Component* c, int which) { return c->hookIndex_[which]; }
};

namespace {
// The values double as indices into Component::hookIndex_, which has four entries; another hook
// needs a larger array there.
enum Hook { kUpdate = 0, kLateUpdate = 1, kFixedUpdate = 2, kOnGUI = 3 };
}

Engine& Engine::Get() {
    // Never destroyed: objects still alive at exit are not torn down after the statics they use.
    static Engine* engine = new Engine();
    return *engine;
}

// The reserved sizes only avoid early regrowth; none of them is a limit.
Engine::Engine() {
    update_.items.reserve(1024);
    lateUpdate_.items.reserve(256);
    fixedUpdate_.items.reserve(256);
    onGUI_.items.reserve(64);
    pendingStart_.reserve(256);
    invokes_.reserve(64);
    routines_.reserve(64);
    destroyQueue_.reserve(64);
}

// ---- hook lists ----

Engine::HookList* Engine::HookFor(int which) {
    switch (which) {
    case kUpdate: return &update_;
    case kLateUpdate: return &lateUpdate_;
    case kFixedUpdate: return &fixedUpdate_;
    default: return &onGUI_;
    }
}


namespace {
// Records the position on the component so that removal needs no search.
void AddToHook(std::vector<Component*>& items, Component* c, int which) {
    EngineHookSlots::Of(c, which) = static_cast<int32_t>(items.size());
    items.push_back(c);
}
// Leaves a null in place of the component instead of erasing it. The frame loops walk these lists
// by index while hooks run, and erasing would shift later components under them.
void RemoveFromHook(std::vector<Component*>& items, size_t& nulls, Component* c, int which) {
    int32_t i = EngineHookSlots::Of(c, which);
    if (i < 0) return;
    if (static_cast<size_t>(i) < items.size() && items[i] == c) {
        items[i] = nullptr;
        ++nulls;
    }
    EngineHookSlots::Of(c, which) = -1;
}
// Closes the gaps while keeping the order: [A, null, B] becomes [A, B] and B's stored position
// goes from 2 to 1. Must not run while a loop is walking the list.
void CompactHook(std::vector<Component*>& items, size_t& nulls, int which) {
    if (nulls == 0) return;
    size_t w = 0;
    for (size_t r = 0; r < items.size(); ++r) {
        if (!items[r]) continue;
        items[w] = items[r];
        EngineHookSlots::Of(items[w], which) = static_cast<int32_t>(w);
        ++w;
    }
    items.resize(w);
    nulls = 0;
}
}  // namespace

// Adding a module twice has no effect. Modules are called in the order they were added, and the
// engine does not own them.
void Engine::AddModule(EngineModule* module) {
    if (std::find(modules_.begin(), modules_.end(), module) == modules_.end()) modules_.push_back(module);
}
void Engine::RemoveModule(EngineModule* module) {
    modules_.erase(std::remove(modules_.begin(), modules_.end(), module), modules_.end());
}

// ---- lifecycle ----

void Engine::RegisterObject(GameObject* go, Transform* parent) {
    // The position lets DestroyObjectTree take the object out of owned_ without a search.
    go->ownedIndex_ = owned_.size();
    owned_.emplace_back(go);
    go->sceneHandle_ = sceneHandle_;
    Transform* t = go->transform_;
    if (parent && parent->gameObject()->IsBeingDestroyed()) {
        // Its parent is already on the way out: the new object would hang under freed memory.
        Log::Error("GameObject " + go->name_ + " created under " + parent->gameObject()->name() +
                   " while that is being destroyed; it is destroyed too");
        parent = nullptr;
        // Still registered as a root for now, so the end-of-frame pass can destroy it like any
        // other object.
        QueueDestroy(go, 0.0f);
    }
    if (parent) {
        t->parent_ = parent;
        parent->children_.push_back(t);
    } else {
        roots_.push_back(go);
    }
    bool parentActive = parent ? parent->gameObject()->activeInHierarchy() : true;
    go->activeInHierarchy_ = parentActive && go->activeSelf_;
    // While activation is suspended nothing wakes here; ResumeActivation walks the new trees
    // later.
    if (go->activeInHierarchy_ && !activationSuspended()) ActivateComponent(t);
}

void Engine::ComponentAdded(Component* c) {
    if (c->gameObject()->activeInHierarchy() && !activationSuspended()) ActivateComponent(c);
}

// Brings a component to life in steps: Awake once in its lifetime, even when disabled, then
// OnEnable, then its place in the hook lists and the Start queue. Each hook can run code that
// disables or destroys the component, so its state is checked again after each one.
void Engine::ActivateComponent(Component* c) {
    GameObject* go = c->gameObject();
    // An earlier component's hook may have deactivated or destroyed the object on the way here.
    if (c->IsBeingDestroyed() || !go->activeInHierarchy()) return;
    if (!c->awakeCalled_) {
        c->awakeCalled_ = true;
        c->Awake();
        if (c->IsBeingDestroyed() || !go->activeInHierarchy()) return;
    }
    if (!c->enabled_ || c->enabledCalled_) return;
    // Set before the hook runs, so that disabling the component from inside OnEnable finds it
    // enabled and gives it the matching OnDisable.
    c->enabledCalled_ = true;
    c->OnEnable();
    // A component that switched itself off in OnEnable must not enter the hook lists.
    if (c->IsBeingDestroyed() || !c->enabledCalled_) return;
    const ClassInfo* cls = c->GetClassInfo();
    if (cls->hasUpdate) AddToHook(update_.items, c, kUpdate);
    if (cls->hasLateUpdate) AddToHook(lateUpdate_.items, c, kLateUpdate);
    if (cls->hasFixedUpdate) AddToHook(fixedUpdate_.items, c, kFixedUpdate);
    if (cls->hasOnGUI) AddToHook(onGUI_.items, c, kOnGUI);
    // Enabling, disabling and enabling again before the first frame queues it twice; RunStarts
    // skips the second entry.
    if (!c->startCalled_) pendingStart_.emplace_back(c);
}

void Engine::DeactivateComponent(Component* c) {
    if (!c->enabledCalled_) return;
    // Cleared before OnDisable, so a nested deactivation from that hook returns at once.
    c->enabledCalled_ = false;
    RemoveFromHook(update_.items, update_.nulls, c, kUpdate);
    RemoveFromHook(lateUpdate_.items, lateUpdate_.nulls, c, kLateUpdate);
    RemoveFromHook(fixedUpdate_.items, fixedUpdate_.nulls, c, kFixedUpdate);
    RemoveFromHook(onGUI_.items, onGUI_.nulls, c, kOnGUI);
    // Disabling only the component keeps its routines running; an inactive object stops them.
    if (!c->gameObject()->activeInHierarchy()) StopRoutines(c);
    c->OnDisable();
}

void Engine::ActivateTree(GameObject* go) {
    // Handed to both walks, since a hook may destroy or deactivate the object partway through.
    auto live = [go] { return go->IsAlive() && go->activeInHierarchy(); };
    WalkComponents(go, live, [this](Component* c) { ActivateComponent(c); });
    WalkChildren(go, live, [this](GameObject* g) { ActivateTree(g); });
}

void Engine::DeactivateTree(GameObject* go) {
    // No early end here: the object may already be marked inactive, and its components still need
    // their OnDisable.
    auto always = [] { return true; };
    WalkComponents(go, always, [this](Component* c) { DeactivateComponent(c); });
    WalkChildren(go, always, [this](GameObject* g) { DeactivateTree(g); });
}

// Suspensions nest: with suspended_ at 2 this call lowers it to 1 and returns, and only the call
// that reaches 0 activates its roots.
void Engine::ResumeActivation(const std::vector<GameObject*>& newRoots) {
    if (suspended_ > 0) --suspended_;
    if (suspended_ > 0) return;
    // Weak references, because waking one root may destroy another further down the list.
    std::vector<Ref<GameObject>> refs(newRoots.begin(), newRoots.end());
    for (auto& r : refs)
        if (GameObject* g = r.Get()) ActivateTree(g);
}

// Takes the queue in rounds, so a component enabled by one Start is started in the next round.
// After 16 rounds the rest stays queued for the next call, which keeps components that go on
// creating others from hanging the frame.
void Engine::RunStarts() {
    // Starts may enable further components; they start in the same pass.
    for (int guard = 0; guard < 16 && !pendingStart_.empty(); ++guard) {
        startScratch_.clear();
        for (auto& r : pendingStart_)
            if (Component* c = r.Get()) startScratch_.push_back(c);
        pendingStart_.clear();
        for (size_t i = 0; i < startScratch_.size(); ++i) {
            Component* c = startScratch_[i];
            // An earlier Start in this round may have destroyed c. Its memory is still readable,
            // as destroyed objects wait in graveyard_ until the end of the frame.
            if (!Object::Resolve(c->Slot(), c->Generation()) || c->destroyed_) continue;
            if (c->startCalled_) continue;
            // ActivateComponent queues it again when it is next enabled, because startCalled_ is
            // still false.
            if (!c->enabledCalled_) {
                continue;  // disabled again before its first frame: starts when enabled
            }
            c->startCalled_ = true;
            c->Start();
        }
    }
}

// ---- destruction ----

void Engine::QueueDestroy(Object* o, float delay) {
    if (o->destroyed_) return;
    if (delay <= 0) {
        // One end-of-frame entry is enough; a delayed one queued earlier does not count.
        if (o->destroyQueued_) return;
        o->destroyQueued_ = true;
    }
    // Due times are in game time: at time 10 a delay of 2.5 is due at 12.5, and a timeScale of 0
    // holds it back. A zero or negative delay is due at the next pass.
    destroyQueue_.push_back({Ref<Object>(o), time + (delay > 0 ? delay : 0)});
}

void Engine::DestroyNow(Object* o) {
    if (!o || o->destroyed_) return;
    if (auto* go = dynamic_cast<GameObject*>(o)) {
        DestroyObjectTree(go);
    } else if (auto* c = dynamic_cast<Component*>(o)) {
        if (dynamic_cast<Transform*>(c)) {
            Log::Error("Destroying a Transform is not allowed; destroy its GameObject");
            return;
        }
        // The object lives on, so the component also has to leave its list.
        DestroyComponent(c, true);
    }
}

// Runs OnDisable, then OnDestroy, and only then marks the component destroyed, so both hooks still
// see it as an existing one.
void Engine::DestroyComponent(Component* c, bool removeFromObject) {
    // A DestroyImmediate from its own OnDisable or OnDestroy finds it already on the way out.
    if (c->destroyed_ || c->destroying_) return;
    c->destroying_ = true;
    DeactivateComponent(c);
    // Pairs with Awake: a component that never woke gets no OnDestroy.
    if (c->awakeCalled_) c->OnDestroy();
    c->destroyed_ = true;
    StopRoutines(c);
    CancelInvokes(c, nullptr);
    if (removeFromObject) {
        auto& list = c->gameObject()->components_;
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i].get() == c) {
                // Ownership moves to the graveyard and nothing is freed yet, since one of the
                // component's own methods may be on the call stack.
                graveyard_.push_back(std::move(list[i]));
                list.erase(list.begin() + static_cast<long>(i));
                break;
            }
        }
    }
}

// Disables the tree, lists it, destroys its components and then moves its objects to the
// graveyard. Memory is released later by FreeDestroyed.
void Engine::DestroyObjectTree(GameObject* go) {
    if (go->destroyed_ || go->destroying_) return;
    go->destroying_ = true;
    // OnDisable for the whole tree first, then OnDestroy, parents before children.
    if (go->activeInHierarchy_) DeactivateTree(go);
    std::vector<GameObject*> tree;
    std::vector<GameObject*> stack{go};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        tree.push_back(g);
        g->destroying_ = true;  // nothing new is parented under it from here on
        Transform* t = g->transform_;
        // Pushed in reverse so that the first child is popped first: a root with children A and B
        // is listed as root, A, A's descendants, B.
        for (size_t i = t->children_.size(); i-- > 0;) stack.push_back(t->children_[i]->gameObject());
    }
    for (GameObject* g : tree) {
        g->destroyed_ = true;
        g->activeInHierarchy_ = false;
        // The components stay in their object's list and are freed together with it.
        WalkComponents(g, [] { return true; }, [this](Component* c) { DestroyComponent(c, false); });
    }
    // Only the top of the tree is unlinked; the objects below it go together and keep their links
    // to each other.
    Transform* t = go->transform_;
    if (t->parent_) {
        auto& s = t->parent_->children_;
        s.erase(std::remove(s.begin(), s.end(), t), s.end());
        t->parent_ = nullptr;
    } else if (batchDepth_ == 0) {
        roots_.erase(std::remove(roots_.begin(), roots_.end(), go), roots_.end());
    } else {
        rootsDirty_ = true;  // dropped in one pass when the batch ends
    }
    for (GameObject* g : tree) {
        size_t idx = g->ownedIndex_;
        // Fills the gap with the last object instead of shifting the rest: removing index 1 of 4
        // moves the object at 3 to 1 and updates its ownedIndex_. The order of owned_ therefore
        // means nothing.
        if (idx < owned_.size() && owned_[idx].get() == g) {
            graveyard_.push_back(std::move(owned_[idx]));
            if (idx != owned_.size() - 1) {
                owned_[idx] = std::move(owned_.back());
                owned_[idx]->ownedIndex_ = idx;
            }
            owned_.pop_back();
        }
    }
}

void Engine::ProcessDestroyQueue() {
    if (destroyQueue_.empty()) return;
    size_t w = 0;
    // The size is read anew each round, so objects queued by an OnDestroy during this pass are
    // handled in it too.
    for (size_t r = 0; r < destroyQueue_.size(); ++r) {
        // A copy, because DestroyNow can queue more entries and move the vector's storage.
        Pending p = destroyQueue_[r];
        Object* o = p.target.Get();
        if (!o) continue;
        if (p.at <= time + 1e-9) DestroyNow(o);
        else destroyQueue_[w++] = p;
    }
    destroyQueue_.resize(w);
}

void Engine::FreeDestroyed() {
    // Objects are freed children-first by their owners; components go with their objects.
    std::vector<std::unique_ptr<Object>> dead;
    // Swapped out first, so a destructor that adds to graveyard_ does not change the list being
    // cleared.
    dead.swap(graveyard_);
    dead.clear();
}

void Engine::RootChanged(GameObject* go, bool isRoot) {
    if (isRoot) {
        if (std::find(roots_.begin(), roots_.end(), go) == roots_.end()) roots_.push_back(go);
    } else {
        roots_.erase(std::remove(roots_.begin(), roots_.end(), go), roots_.end());
    }
}

void Engine::MoveRoot(GameObject* go, int index) {
    roots_.erase(std::remove(roots_.begin(), roots_.end(), go), roots_.end());
    // Clamped after the removal: moving one of three roots to index 9 gives 2, the last place.
    index = std::clamp(index, 0, static_cast<int>(roots_.size()));
    roots_.insert(roots_.begin() + index, go);
}

// ---- invokes and routines ----

void Engine::AddInvoke(Component* c, const MessageId& method, double at, double repeat) {
    // at is an absolute game time, and a repeat of 0 means a single call.
    Invocation inv;
    inv.target.Reset(c);
    inv.method = method;
    inv.at = at;
    inv.repeat = repeat;
    invokes_.push_back(inv);
}

// A null method cancels everything of this component. Entries are only marked, because the call
// may come from an invoke while RunInvokesAndRoutines is walking the list.
void Engine::CancelInvokes(Component* c, const MessageId* method) {
    for (Invocation& inv : invokes_)
        if (inv.target.Get() == c && (!method || inv.method == *method)) inv.cancelled = true;
}

// A single invoke is marked before its method runs, so asking from inside that method gives false.
bool Engine::IsInvoking(const Component* c, const MessageId& method) const {
    for (const Invocation& inv : invokes_)
        if (!inv.cancelled && inv.target.Get() == c && inv.method == method) return true;
    return false;
}

RoutineHandle Engine::AddRoutine(Component* c, Routine r) {
    // From here the handle belongs to this function: each path has to destroy it or store it in
    // routines_, or the coroutine frame leaks.
    auto h = r.Release();
    if (!h) return {};
    if (c->IsBeingDestroyed() || !c->gameObject()->activeInHierarchy()) {
        // Deactivation stops routines, so none may start on an inactive object.
        Log::Error("StartCoroutine: " + c->GetClassInfo()->name + " on " + c->name() +
                   (c->IsBeingDestroyed() ? " is being destroyed" : " is inactive") + "; the routine does not run");
        h.destroy();
        return {};
    }
    RoutineSlot slot;
    slot.owner.Reset(c);
    slot.handle = h;
    slot.id = nextRoutineId_++;
    // Runs at once up to its first wait.
    h.resume();
    if (h.done()) {
        // Finished without waiting, so no slot is stored. The returned id matches none, and
        // stopping it does nothing.
        h.destroy();
        return {slot.id};
    }
    routines_.push_back(slot);
    return {slot.id};
}

// Only marks the slot. A routine may stop itself, and destroying a coroutine while it runs is
// undefined; ResumeRoutines destroys it afterwards.
void Engine::StopRoutine(RoutineHandle h) {
    for (RoutineSlot& s : routines_)
        if (s.id == h.id) s.stopped = true;
}

void Engine::StopRoutines(const Component* c) {
    for (RoutineSlot& s : routines_) {
        Component* owner = s.owner.Get();
        // Slots whose owner is gone are swept up along the way.
        if (owner == c || !owner) s.stopped = true;
    }
}

// Resumes the routines whose wait is over. The GameTime pass, once a frame, serves every kind of
// wait except Fixed, which is served after each fixed step.
void Engine::ResumeRoutines(Routine::promise_type::Wait which) {
    using Wait = Routine::promise_type::Wait;
    size_t n = routines_.size();  // routines started now wait for the next pass
    for (size_t i = 0; i < n; ++i) {
        RoutineSlot& s = routines_[i];
        if (s.stopped || !s.owner.Get()) { s.stopped = true; continue; }
        auto& p = s.handle.promise();
        bool ready = false;
        switch (p.wait) {
        case Wait::GameTime: ready = which == Wait::GameTime && time + 1e-9 >= p.wakeTime; break;
        // Compared with unscaled time, so this wait also ends while timeScale is 0.
        case Wait::RealTime: ready = which == Wait::GameTime && unscaledTime + 1e-9 >= p.wakeTime; break;
        case Wait::Frame: ready = which == Wait::GameTime && frameCount >= p.wakeFrame; break;
        case Wait::Fixed: ready = which == Wait::Fixed; break;
        case Wait::None: ready = which == Wait::GameTime; break;
        }
        if (!ready) continue;
        // Copied because the resumed routine may start others, which can move the vector and leave
        // s dangling.
        auto h = s.handle;
        h.resume();
        if (h.done()) routines_[i].stopped = true;  // routines_ may have grown: index again
    }
    // Drop finished and stopped routines.
    size_t w = 0;
    for (size_t r = 0; r < routines_.size(); ++r) {
        // The slots hold plain handles, so the coroutine frame has to be destroyed by hand before
        // its slot is overwritten.
        if (routines_[r].stopped) { routines_[r].handle.destroy(); continue; }
        routines_[w++] = routines_[r];
    }
    routines_.resize(w);
}

void Engine::RunInvokesAndRoutines() {
    // Fixed up front, so an invoke added by a called method waits until the next frame even if it
    // is already due.
    size_t n = invokes_.size();
    for (size_t i = 0; i < n; ++i) {
        if (invokes_[i].cancelled || invokes_[i].at > time + 1e-9) continue;
        Component* c = invokes_[i].target.Get();
        if (!c) { invokes_[i].cancelled = true; continue; }
        // A copy, since the called method may add invokes and move the vector's storage.
        MessageId method = invokes_[i].method;
        // Counted from the planned time, not from now, so repeats do not drift: due at 1.0 with a
        // rate of 0.5 and called at 1.02, the next is due at 1.5. After a long frame the missed
        // calls catch up one per frame.
        if (invokes_[i].repeat > 0) invokes_[i].at += invokes_[i].repeat;
        else invokes_[i].cancelled = true;
        bool called = false;
        for (const MessageBinding& b : c->GetClassInfo()->messages) {
            // Only a binding without an argument qualifies, as an invoke has none to pass.
            if (b.id == method && b.kind == ArgKind::None) {
                b.invoke(c, MsgArg{});
                called = true;
                break;
            }
        }
        if (!called) Log::Error("Invoke: " + c->GetClassInfo()->name + " has no method " + method.Name());
    }
    invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [](const Invocation& i) { return i.cancelled; }),
                   invokes_.end());
    if (!routines_.empty()) ResumeRoutines(Routine::promise_type::Wait::GameTime);
}

// ---- the frame ----

void Engine::RunFrame(float unscaledDt) {
    // Tells LoadSceneFileNow to leave the freeing to the end of the frame.
    frameRunning_ = true;
    if (unscaledDt < 0) unscaledDt = 0;
    unscaledDeltaTime = unscaledDt;
    // Limits how far a long frame moves the game: with a maximum of 0.1 and a timeScale of 0.5, a
    // frame of 0.4 s adds 0.05 to time but the full 0.4 to unscaledTime.
    float dt = std::min(unscaledDt, maximumDeltaTime) * timeScale;
    unscaledTime += unscaledDt;
    time += dt;

    RunStarts();

    // 1. Fixed steps catch up with game time.
    inFixedStep = true;
    // With a step of 0.02 and game time 0.05 ahead, two steps run and 0.01 is left over. The small
    // tolerance keeps rounding from putting off a step that is due.
    while (fixedTime + fixedDeltaTime <= time + 1e-7) {
        fixedTime += fixedDeltaTime;
        deltaTime = fixedDeltaTime;
        RunStarts();
        // Components added during the step wait for the next one; those removed leave a null that
        // the loop skips.
        size_t n = fixedUpdate_.items.size();
        for (size_t i = 0; i < n; ++i)
            if (Component* c = fixedUpdate_.items[i]) if (c->startCalled_) c->FixedUpdate();
        for (size_t i = 0; i < modules_.size(); ++i) modules_[i]->OnFixedStep();
        if (!routines_.empty()) ResumeRoutines(Routine::promise_type::Wait::Fixed);
    }
    inFixedStep = false;
    deltaTime = dt;
    // The share of a step left over, for modules that blend between steps: 0.01 of 0.02 gives 0.5.
    const float alpha = fixedDeltaTime > 0.0f ? std::clamp(static_cast<float>((time - fixedTime) / fixedDeltaTime), 0.0f, 1.0f) : 1.0f;
    for (size_t i = 0; i < modules_.size(); ++i) modules_[i]->OnFixedStepsDone(alpha);

    // 2. Frame updates.
    RunStarts();
    size_t n = update_.items.size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = update_.items[i]) if (c->startCalled_) c->Update();

    // 3. Invokes and routines.
    RunInvokesAndRoutines();

    // 4. Late updates.
    n = lateUpdate_.items.size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = lateUpdate_.items[i]) if (c->startCalled_) c->LateUpdate();

    // 5. Drawing and the GUI pass.
    for (size_t i = 0; i < modules_.size(); ++i) modules_[i]->OnDraw();
    // Each phase finishes for all modules before the next begins, so the components' OnGUI calls
    // fall between every module's begin and its pass.
    for (size_t i = 0; i < modules_.size(); ++i) modules_[i]->OnGUIBegin();
    n = onGUI_.items.size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = onGUI_.items[i]) if (c->startCalled_) c->OnGUI();
    for (size_t i = 0; i < modules_.size(); ++i) modules_[i]->OnGUIPass();
    for (size_t i = 0; i < modules_.size(); ++i) modules_[i]->OnGUIEnd();

    // 6. End of frame: destruction, scene load.
    ProcessDestroyQueue();
    // Loaded only after all hooks of the frame have run, so none of them sees the scene change
    // midway.
    if (hasPendingScene_) {
        DoSceneLoad();
        // A copy that removed itself in Awake (a single instance brought along again) goes now,
        // before it could start.
        ProcessDestroyQueue();
    }
    frameRunning_ = false;
    if (!graveyard_.empty()) FreeDestroyed();
    // No loop is walking the hook lists any more, so their positions may change now.
    CompactHook(update_.items, update_.nulls, kUpdate);
    CompactHook(lateUpdate_.items, lateUpdate_.nulls, kLateUpdate);
    CompactHook(fixedUpdate_.items, fixedUpdate_.nulls, kFixedUpdate);
    CompactHook(onGUI_.items, onGUI_.nulls, kOnGUI);
    ++frameCount;
}

int64_t Engine::NowTicks() const {
    // Ticks are 100 nanoseconds, ten million to a second: 1.5 s of unscaled time adds 15000000 to
    // the start value.
    if (virtualClock) return virtualClockStart + static_cast<int64_t>(unscaledTime * 1e7);
    extern int64_t PlatformWallClockTicks();
    return PlatformWallClockTicks();
}

EngineStats Engine::Stats() const {
    EngineStats s;
    s.frames = frameCount;
    s.objects = owned_.size();
    for (const auto& g : owned_) s.components += g->components().size();
    return s;
}

// ---- application notifications ----

template <class F> void Engine::ForEachComponent(const F& f) {
    // Collected as weak references first, because f may create or destroy objects while owned_
    // would be walked. Disabled components on active objects are included.
    std::vector<Ref<Component>> all;
    for (const auto& g : owned_)
        if (g->activeInHierarchy())
            for (const auto& c : g->components()) all.emplace_back(c.get());
    for (auto& r : all)
        if (Component* c = r.Get()) f(c);
}

void Engine::NotifyApplicationPause(bool paused) {
    // Repeated notifications of the same state reach no component.
    if (paused == applicationPaused_) return;
    applicationPaused_ = paused;
    ForEachComponent([paused](Component* c) { c->OnApplicationPause(paused); });
}

void Engine::NotifyApplicationQuit() {
    ForEachComponent([](Component* c) { c->OnApplicationQuit(); });
}

// ---- scenes ----

void Engine::SetScenePath(int index, const std::string& path) {
    if (index < 0) return;
    // Gaps are filled with empty paths, which LoadSceneNow reports as missing scenes.
    if (static_cast<int>(scenePaths_.size()) <= index) scenePaths_.resize(index + 1);
    scenePaths_[index] = path;
}

const std::string& Engine::ScenePath(int index) const {
    // Static, because the function returns a reference that has to outlive the call.
    static const std::string none;
    if (index < 0 || index >= static_cast<int>(scenePaths_.size())) return none;
    return scenePaths_[index];
}

// Only notes the request, which RunFrame carries out at the end of the frame. A later request in
// the same frame replaces this one.
void Engine::LoadScene(int index) {
    hasPendingScene_ = true;
    pendingScene_ = index;
    // DoSceneLoad chooses by this path, so one left from LoadSceneFile would win over the index.
    pendingScenePath_.clear();
}

void Engine::LoadSceneFile(const std::string& path) {
    hasPendingScene_ = true;
    pendingScene_ = -1;
    pendingScenePath_ = path;
}

void Engine::DoSceneLoad() {
    // Cleared before loading, so that an Awake in the new scene can ask for another load, which
    // then waits for the next frame.
    hasPendingScene_ = false;
    std::string error;
    bool ok = pendingScenePath_.empty() ? LoadSceneNow(pendingScene_, error)
                                        : LoadSceneFileNow(pendingScenePath_, error, -1);
    if (!ok) {
        lastSceneError_ = error;
        Application::Fail(error);
    }
}

void Engine::DestroyBatch(const std::vector<Ref<GameObject>>& objects) {
    // Removing roots one by one from the scene order costs a pass over every root each time.
    ++batchDepth_;
    for (const auto& r : objects)
        if (GameObject* g = r.Get()) DestroyObjectTree(g);
    // Only the outermost batch tidies roots_. It has to happen before FreeDestroyed, as the filter
    // reads a flag on the destroyed objects.
    if (--batchDepth_ == 0 && rootsDirty_) {
        roots_.erase(std::remove_if(roots_.begin(), roots_.end(), [](GameObject* g) { return g->destroyed_; }),
                     roots_.end());
        rootsDirty_ = false;
    }
}

void Engine::UnloadSceneObjects() {
    // Modules hear of the unload while the scene's objects still exist.
    for (size_t i = 0; i < modules_.size(); ++i) modules_[i]->OnSceneUnload();
    std::vector<Ref<GameObject>> doomed;
    for (GameObject* r : roots_)
        if (!r->dontDestroyOnLoad_) doomed.emplace_back(r);
    DestroyBatch(doomed);
}

bool Engine::LoadSceneNow(int index, std::string& error) {
    const std::string& path = ScenePath(index);
    if (path.empty()) {
        error = "scene " + std::to_string(index) + ": no such scene";
        return false;
    }
    return LoadSceneFileNow(path, error, index);
}

bool Engine::LoadSceneFileNow(const std::string& path, std::string& error, int index) {
    // Read before anything is unloaded, so a file that cannot be loaded leaves the current scene
    // standing.
    std::unique_ptr<Prefab> scene = Prefab::LoadFile(path, error);
    if (!scene) return false;
    UnloadSceneObjects();
    // Inside a frame a hook may still be running on an unloaded object: the end of the frame frees.
    if (!frameRunning_) FreeDestroyed();
    // Raised before Instantiate, because RegisterObject stamps each new object with the current
    // handle.
    ++sceneHandle_;
    loadedSceneIndex_ = index;
    std::vector<GameObject*> roots;
    // A false result without an error text still counts as a loaded scene.
    if (!scene->Instantiate(nullptr, error, &roots) && !error.empty()) return false;
    return true;
}

void Engine::Reset() {
    for (size_t i = 0; i < modules_.size(); ++i) modules_[i]->OnSceneUnload();
    // Takes every root, including those marked to survive a scene load.
    DestroyBatch(std::vector<Ref<GameObject>>(roots_.begin(), roots_.end()));
    // Clearing the vector alone would leak the coroutine frames, as the slots do not own them.
    for (RoutineSlot& s : routines_) s.handle.destroy();
    routines_.clear();
    invokes_.clear();
    destroyQueue_.clear();
    pendingStart_.clear();
    FreeDestroyed();
    // Called once the old objects are freed. The modules themselves and the scene paths stay
    // registered.
    for (size_t i = 0; i < modules_.size(); ++i) modules_[i]->OnReset();
    update_.items.clear(); lateUpdate_.items.clear(); fixedUpdate_.items.clear(); onGUI_.items.clear();
    update_.nulls = lateUpdate_.nulls = fixedUpdate_.nulls = onGUI_.nulls = 0;
    time = unscaledTime = fixedTime = 0.0;
    deltaTime = unscaledDeltaTime = 0.0f;
    timeScale = 1.0f;
    fixedDeltaTime = 0.02f;
    frameCount = 0;
    hasPendingScene_ = false;
    loadedSceneIndex_ = -1;
    lastSceneError_.clear();
    suspended_ = 0;
    applicationPaused_ = false;
}
