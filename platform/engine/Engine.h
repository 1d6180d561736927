// The engine: owns the scene objects, runs a frame in its fixed order, loads scenes at the end
// of a frame, and hosts the modules (physics, drawing, GUI, audio) that plug into the frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"

/// A subsystem that takes part in the frame. Modules register with Engine::AddModule.
class EngineModule {
public:
    virtual ~EngineModule() = default;
    /// After the FixedUpdate hooks of each physics step (the physics step and its callbacks).
    virtual void OnFixedStep() {}
    /// Once a frame, after its fixed steps and before Update: `alpha` (0..1) is how far game time
    /// has run past the last step, in steps (smooth motion between steps).
    virtual void OnFixedStepsDone(float /*alpha*/) {}
    /// After LateUpdate: draw the frame.
    virtual void OnDraw() {}
    /// Start of the immediate-mode GUI pass, before the components' OnGUI (begin a GUI frame).
    virtual void OnGUIBegin() {}
    /// The immediate-mode GUI pass, after the components' OnGUI (UI toolkit drawing).
    virtual void OnGUIPass() {}
    /// End of the GUI pass (render the GUI frame).
    virtual void OnGUIEnd() {}
    /// Before the objects of a scene are destroyed by a scene load, and on engine reset.
    virtual void OnSceneUnload() {}
    /// The engine is being reset or shut down: drop every reference to scene objects.
    virtual void OnReset() {}
};

struct EngineStats {
    int64_t frames = 0;
    size_t objects = 0;
    size_t components = 0;
};

class Engine {
public:
    static Engine& Get();

    /// Destroys every object, clears time, schedules and modules' state (start-up and tests).
    void Reset();
    /// Runs one whole frame of `unscaledDt` seconds: fixed steps, Update, invokes and routines,
    /// LateUpdate, draw, GUI pass, end-of-frame destruction and scene load.
    void RunFrame(float unscaledDt);

    /// Tells every component of every active object that the application paused (true) or resumed.
    void NotifyApplicationPause(bool paused);
    /// Tells every component that the application is quitting.
    void NotifyApplicationQuit();
    bool applicationPaused() const { return applicationPaused_; }

    void AddModule(EngineModule* module);
    void RemoveModule(EngineModule* module);

    // ---- Scenes ----
    /// Files of the scenes by index (0 menu, 1 driving).
    void SetScenePath(int index, const std::string& path);
    const std::string& ScenePath(int index) const;
    int sceneCount() const { return static_cast<int>(scenePaths_.size()); }
    /// Loads a scene by index or file at the end of this frame.
    void LoadScene(int index);
    void LoadSceneFile(const std::string& path);
    /// Loads at once (start-up): false with `error` set when the file cannot be read.
    bool LoadSceneNow(int index, std::string& error);
    bool LoadSceneFileNow(const std::string& path, std::string& error, int index = -1);
    /// Index of the scene loaded last (-1 for a scene loaded from a file without an index).
    int loadedSceneIndex() const { return loadedSceneIndex_; }
    bool sceneLoadPending() const { return hasPendingScene_; }
    /// The last scene-load error (a scene load at the end of a frame that failed).
    const std::string& lastSceneError() const { return lastSceneError_; }

    /// Root objects in scene order.
    const std::vector<GameObject*>& roots() const { return roots_; }

    // ---- Time (see Time) ----
    double time = 0.0, unscaledTime = 0.0, fixedTime = 0.0;
    float deltaTime = 0.0f, unscaledDeltaTime = 0.0f, fixedDeltaTime = 0.02f, timeScale = 1.0f;
    int64_t frameCount = 0;
    bool inFixedStep = false;
    /// Maximum scaled seconds simulated in one frame (long frames are clamped).
    float maximumDeltaTime = 1.0f / 3.0f;
    /// Wall clock: real, or virtual (starting at virtualClockStart and advancing with frames).
    bool virtualClock = false;
    int64_t virtualClockStart = 0;
    int64_t NowTicks() const;

    EngineStats Stats() const;

    // ---- Hooks set by the platform modules ----
    /// Screen point (pixels, origin bottom-left) of the centre of a UI object; set by the UI toolkit.
    std::function<bool(GameObject* object, glm::vec2& screenPoint)> locateUI;
    /// Writes the current frame to a PNG file; set by the renderer. False with `error` set on failure.
    std::function<bool(const std::string& file, std::string& error)> screenshot;

    // ---- Object creation in batches (the scene loader and prefab copies) ----
    /// While suspended, new objects and components wait with Awake / OnEnable until Resume
    /// (the scene loader sets every field first).
    void SuspendActivation() { ++suspended_; }
    void ResumeActivation(const std::vector<GameObject*>& newRoots);
    bool activationSuspended() const { return suspended_ > 0; }
    /// Destroys these objects at once, as DestroyImmediate does one by one.
    void DestroyBatch(const std::vector<Ref<GameObject>>& objects);

private:
    // ---- Bookkeeping of objects, components, invokes and routines: their own classes call it ----
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend void Destroy(Object* object, float delay);
    friend void DestroyImmediate(Object* object);
    void RegisterObject(GameObject* go, Transform* parent);
    void ComponentAdded(Component* c);
    void ActivateComponent(Component* c);    // Awake (once) + OnEnable when enabled
    void DeactivateComponent(Component* c);  // OnDisable when it had OnEnable
    void QueueDestroy(Object* o, float delay);
    void DestroyNow(Object* o);
    void RootChanged(GameObject* go, bool isRoot);
    void MoveRoot(GameObject* go, int index);
    void AddInvoke(Component* c, const MessageId& method, double at, double repeat);
    void CancelInvokes(Component* c, const MessageId* method);
    bool IsInvoking(const Component* c, const MessageId& method) const;
    RoutineHandle AddRoutine(Component* c, Routine r);
    void StopRoutine(RoutineHandle h);
    void StopRoutines(const Component* c);
    int sceneHandle() const { return sceneHandle_; }
    void ActivateTree(GameObject* go);
    void DeactivateTree(GameObject* go);

    Engine();
    struct HookList {
        std::vector<Component*> items;
        size_t nulls = 0;
    };
    struct Invocation {
        Ref<Component> target;
        MessageId method;
        double at = 0.0, repeat = -1.0;
        bool cancelled = false;
    };
    struct RoutineSlot {
        Ref<Component> owner;
        std::coroutine_handle<Routine::promise_type> handle;
        uint64_t id = 0;
        bool stopped = false;
    };

    void RunStarts();
    void RunInvokesAndRoutines();
    void ResumeRoutines(Routine::promise_type::Wait which);
    void ProcessDestroyQueue();
    void DestroyObjectTree(GameObject* go);
    void DestroyComponent(Component* c, bool removeFromObject);
    void FreeDestroyed();
    void DoSceneLoad();
    void UnloadSceneObjects();
    HookList* HookFor(int which);

    std::vector<EngineModule*> modules_;
    std::vector<std::string> scenePaths_;
    std::vector<GameObject*> roots_;
    std::vector<std::unique_ptr<GameObject>> owned_;  // every live object, any depth
    HookList update_, lateUpdate_, fixedUpdate_, onGUI_;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Invocation> invokes_;
    std::vector<RoutineSlot> routines_;
    uint64_t nextRoutineId_ = 1;
    struct Pending { Ref<Object> target; double at; };
    std::vector<Pending> destroyQueue_;
    std::vector<std::unique_ptr<Object>> graveyard_;  // destroyed this frame, freed at the end of it
    bool hasPendingScene_ = false;
    int pendingScene_ = -2;
    std::string pendingScenePath_;
    int loadedSceneIndex_ = -1;
    int sceneHandle_ = 0;
    std::string lastSceneError_;
    std::vector<Component*> startScratch_;
    std::vector<Invocation> invokeScratch_;
    int suspended_ = 0;
    bool applicationPaused_ = false;
    template <class F> void ForEachComponent(const F& f);
    bool frameRunning_ = false;
    int batchDepth_ = 0;      // inside DestroyBatch: destroyed roots leave roots_ at its end
    bool rootsDirty_ = false;

    /// Calls `f` on each component of `go` while `keepGoing()` holds. Hooks run by `f` may add or
    /// remove components: after a change the walk starts over, so `f` must be idempotent.
    template <class Cond, class F> static void WalkComponents(GameObject* go, const Cond& keepGoing, const F& f) {
        auto& list = go->components_;
        for (size_t i = 0; i < list.size(); ++i) {
            if (!keepGoing()) return;
            Component* c = list[i].get();
            f(c);
            if (i >= list.size() || list[i].get() != c) i = static_cast<size_t>(-1);
        }
    }
    /// The same over the children of `go`.
    template <class Cond, class F> static void WalkChildren(GameObject* go, const Cond& keepGoing, const F& f) {
        auto& list = go->transform_->children_;
        for (size_t i = 0; i < list.size(); ++i) {
            if (!keepGoing()) return;
            Transform* t = list[i];
            f(t->gameObject());
            if (i >= list.size() || list[i] != t) i = static_cast<size_t>(-1);
        }
    }
};

class SceneManager {
public:
    /// Loads a scene by index at the end of the frame.
    static void LoadScene(int index) { Engine::Get().LoadScene(index); }
    static int GetActiveSceneIndex() { return Engine::Get().loadedSceneIndex(); }
};
