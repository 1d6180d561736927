// Ray queries of the physics world and the wheels: closest solid hit, triggers and masked layers
// skipped, boxes hit exactly.
#pragma once

#include <cstdint>

#include "platform/physics/PhysicsInternal.h"

/// Ray callback that skips triggers, one object, and layers outside a mask; closest hit only.
struct FilteredRayCallback : public btCollisionWorld::RayResultCallback {
    FilteredRayCallback(const btVector3& from, const btVector3& to, uint32_t mask, const btCollisionObject* ignore)
        : from_(from), to_(to), mask_(mask), ignore_(ignore) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override;
    bool LayerOk(const PhysicsShape* s) const;
    /// Tests the ray against one object (boxes exactly, other shapes through Bullet).
    void TestObject(const btCollisionObject* o);
    void Offer(const btCollisionObject* o, PhysicsShape* s, btScalar fraction, const btVector3& normal);

    btVector3 from_, to_;
    uint32_t mask_;
    const btCollisionObject* ignore_;
    btVector3 hitNormal_{0, 1, 0};
    btVector3 hitPoint_{0, 0, 0};
    PhysicsShape* hitShape_ = nullptr;
};
