// Components: the behaviour attached to scene objects, with the engine's lifecycle hooks.
#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Object.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Routine.h"

class GameObject;
class Transform;
class Collider;
struct Collision;

/// Options of a message send.
enum class SendMessageOptions { DontRequireReceiver, RequireReceiver };

/// A piece of behaviour on a GameObject. Hooks are opt-in: a class that does not override
/// Update, LateUpdate, FixedUpdate or OnGUI is never called for them.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    static const char* ClassName() { return "Component"; }
    static void Bind(ClassBinder<Component>& b);
    virtual const ClassInfo* GetClassInfo() const;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view t) const;

    /// Enabled flag; a disabled component gets no frame hooks. Transform is always enabled.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    /// Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Lifecycle hooks, in the order the engine calls them.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnGUI() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    virtual void OnTriggerStay(Collider& other) { (void)other; }
    virtual void OnTriggerExit(Collider& other) { (void)other; }
    virtual void OnCollisionEnter(const Collision& c) { (void)c; }
    virtual void OnCollisionStay(const Collision& c) { (void)c; }
    virtual void OnCollisionExit(const Collision& c) { (void)c; }
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationQuit() {}

    // Sends to this component's object (see GameObject::SendMessage).
    void SendMessage(const MessageId& id, SendMessageOptions o = SendMessageOptions::DontRequireReceiver);
    template <class A>
    void SendMessage(const MessageId& id, const A& arg, SendMessageOptions o = SendMessageOptions::DontRequireReceiver);

    /// Calls this component's bound method `method` (no argument) after `delay` seconds of game time;
    /// cancelled when the component is destroyed (deactivation and disabling do not cancel it).
    void Invoke(std::string_view method, float delay);
    /// Calls it after `delay`, then every `rate` seconds.
    void InvokeRepeating(std::string_view method, float delay, float rate);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking(std::string_view method) const;

    /// Runs a routine owned by this component, at once up to its first wait; it stops when the
    /// component is destroyed or its object deactivated (not when the component is disabled), and
    /// does not start on an inactive object (an error is logged).
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    /// True once Awake has run (values set before it come from the scene file).
    bool awakeCalled() const { return awakeCalled_; }
    /// True once Start has run.
    bool startCalled() const { return startCalled_; }

private:
    friend class GameObject;
    friend class Engine;
    friend struct EngineHookSlots;
    bool awakeCalled_ = false;    // engine bookkeeping
    bool startCalled_ = false;
    bool enabledCalled_ = false;  // OnEnable has run without a matching OnDisable
    int32_t hookIndex_[4] = {-1, -1, -1, -1};  // positions in the engine's hook lists
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
};
