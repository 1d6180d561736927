// Base of everything that lives in a scene, and handles that can tell when their target is gone.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// A scene thing with a stable identity: game objects and components.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint32_t Slot() const { return slot_; }
    uint32_t Generation() const { return generation_; }
    /// True until the object is destroyed (at once, or at the end of the frame it was destroyed in).
    bool IsAlive() const { return !destroyed_; }
    /// True from the moment its destruction starts (OnDisable / OnDestroy running) until it is gone.
    bool IsBeingDestroyed() const { return destroying_ || destroyed_; }

    /// True when a handle with this slot and generation still points at a live object.
    static Object* Resolve(uint32_t slot, uint32_t generation);

protected:
    friend class Engine;
    friend class GameObject;
    bool destroyed_ = false;       // set when destruction is done (the object reads as gone)
    bool destroyQueued_ = false;   // a Destroy for the end of this frame is queued
    bool destroying_ = false;      // its OnDisable / OnDestroy are running: no second destruction

private:
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

/// A handle to a GameObject or a component; it reads as null once the target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { Reset(p); }
    template <class U> Ref(const Ref<U>& o) { Reset(o.Get()); }

    void Reset(T* p = nullptr) {
        if (p) { slot_ = p->Slot(); generation_ = p->Generation(); } else { slot_ = 0; generation_ = 0; }
    }
    /// The target, or null when unset or destroyed.
    T* Get() const {
        if (generation_ == 0) return nullptr;
        Object* o = Object::Resolve(slot_, generation_);
        if (!o || !o->IsAlive()) return nullptr;
        return static_cast<T*>(o);
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* p) const { return Get() == p; }

private:
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;  // 0 = unset
};
