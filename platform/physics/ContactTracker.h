// Contact bookkeeping: each step the touching collider pairs are read from Bullet's manifolds,
// compared with the step before, and the enter / stay / exit callbacks are sent to both sides.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsInternal.h"

class Component;

class ContactTracker {
public:
    ContactTracker();
    /// Reads the touching pairs of this step; `allowed` says which object pairs report at all.
    void Collect(btCollisionDispatcher& dispatcher, bool (*allowed)(const btCollisionObject*, const btCollisionObject*));
    /// Sends the callbacks of the last Collect. Handlers may create and destroy anything.
    void Dispatch();
    /// Forgets every pair (scene change, reset): no exit callbacks follow.
    void Clear();
    int pairCount() const { return static_cast<int>(previous_.size()); }

private:
    enum class Phase : uint8_t { Enter, Stay, Exit };
    struct PointRec {
        uint64_t a = 0, b = 0;   // collider keys, a < b
        uint32_t seq = 0;
        bool trigger = false;
        Collider* ca = nullptr;
        Collider* cb = nullptr;
        glm::vec3 point{0.0f};
        glm::vec3 normal{0.0f};  // toward a
        float separation = 0.0f;
        float impulse = 0.0f;
        glm::vec3 relativeVelocity{0.0f};  // of b relative to a
    };
    struct Pair {
        uint64_t a = 0, b = 0;
        bool trigger = false;
        Ref<Collider> ca, cb;
        uint32_t first = 0, count = 0;  // points of this step
    };
    struct Event {
        Phase phase = Phase::Stay;
        Pair pair;
    };

    void SendSide(const Event& e, bool sideA);

    std::vector<PointRec> points_;
    std::vector<Pair> current_, previous_;
    std::vector<Event> events_;
    std::vector<Ref<Component>> targets_;
    Collision collision_;
};
