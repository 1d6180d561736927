// Scene objects: name, tag, layer, active flags, a transform and an ordered list of components.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Messages.h"
#include "platform/engine/Object.h"

class Transform;

class GameObject : public Object {
public:
    /// Creates an active, empty root object in the current scene (it gets a Transform).
    static GameObject* Create(std::string_view name = "GameObject", Transform* parent = nullptr);
    ~GameObject() override;

    static const char* ClassName() { return "GameObject"; }

    const std::string& name() const { return name_; }
    void SetName(std::string_view n) { name_ = std::string(n); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string_view t) { tag_ = std::string(t); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    /// Layer index 0..31 (see Layers).
    int layer() const { return layer_; }
    void SetLayer(int l) { layer_ = l; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Sets the own active flag; components get OnEnable / OnDisable as the hierarchy flag changes.
    void SetActive(bool value);

    Transform* transform() const { return transform_; }

    /// Creates a component of class T on this object (Awake / OnEnable run at once when active).
    template <class T> T* AddComponent() {
        return static_cast<T*>(AddComponent(reflection_detail::ClassInfoOf<T>()));
    }
    Component* AddComponent(const ClassInfo* cls);

    template <class T> T* GetComponent() const {
        for (const auto& c : components_)
            if (!c->destroyed_) if (T* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T> void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_)
            if (!c->destroyed_) if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    /// First T on this object or its descendants, depth first in child order.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    Component* GetComponent(const ClassInfo* cls) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// Every component of this object with a handler of that name taking no argument receives it.
    bool SendMessage(const MessageId& id, SendMessageOptions o = SendMessageOptions::DontRequireReceiver);
    /// Every component with a handler of that name taking this argument kind receives it.
    bool SendMessage(const MessageId& id, const MsgArg& arg, SendMessageOptions o = SendMessageOptions::DontRequireReceiver);
    template <class A>
    bool SendMessage(const MessageId& id, const A& arg, SendMessageOptions o = SendMessageOptions::DontRequireReceiver) {
        return SendMessage(id, MakeArg(arg), o);
    }
    /// Sends to this object and every descendant.
    void BroadcastMessage(const MessageId& id, const MsgArg& arg = MsgArg{},
                          SendMessageOptions o = SendMessageOptions::DontRequireReceiver);
    /// Sends with an argument given as text (automation): each handler of that name whose argument
    /// kind can read the text receives it. Returns the number of receivers.
    int SendMessageText(const MessageId& id, const std::string* text);

    // Finding objects in the loaded scenes.
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static GameObject* FindGameObjectWithTag(std::string_view tag) { return FindWithTag(tag); }
    /// Appends the active objects with that tag, in scene order, to `out` (not cleared first).
    static void FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    bool dontDestroyOnLoad_ = false;
    int sceneHandle_ = 0;  // which scene load created it

private:
    friend class Engine;
    friend class Transform;
    GameObject() = default;
    void UpdateActiveInHierarchy(bool parentActive);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    size_t ownedIndex_ = 0;
};

/// Destroys an object or component at the end of the frame (after `delay` seconds when given).
void Destroy(Object* object, float delay = 0.0f);
/// Destroys at once: OnDisable and OnDestroy run now and the object is gone on return.
void DestroyImmediate(Object* object);
/// Keeps a root object (and its children) when another scene is loaded.
void DontDestroyOnLoad(GameObject* object);

#include "platform/engine/Transform.h"

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (int i = 0; i < transform_->childCount(); ++i)
        if (T* t = transform_->GetChild(i)->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}
template <class T> void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    GetComponents<T>(out);
    for (int i = 0; i < transform_->childCount(); ++i)
        transform_->GetChild(i)->gameObject()->GetComponentsInChildren<T>(out, includeInactive);
}
template <class T> T* GameObject::GetComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (T* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
}
template <class A>
void Component::SendMessage(const MessageId& id, const A& arg, SendMessageOptions o) {
    gameObject_->SendMessage(id, MakeArg(arg), o);
}
inline void Component::SendMessage(const MessageId& id, SendMessageOptions o) { gameObject_->SendMessage(id, o); }
