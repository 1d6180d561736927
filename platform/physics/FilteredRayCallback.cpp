/*
 * Finds the closest solid hit along the segment from_ to to_, in world space. Box shapes are
 * settled inside needsCollision by RayBox, while objects with other shapes go on to Bullet's own
 * test and come back through addSingleResult. Both paths end in Offer, which keeps the nearest hit
 * and lowers m_closestHitFraction. After the test, a null hitShape_ means that nothing was hit.
 */
#include "platform/physics/FilteredRayCallback.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace {
// Bullet casts rays against boxes with a convex cast that drifts by centimetres on large boxes
// (a 1 km road slab); boxes are hit exactly here instead, with a slab test in the box's frame.
bool RayBox(const btTransform& box, const btVector3& half, const btVector3& from, const btVector3& to,
            btScalar& fraction, btVector3& normal) {
    // Fractions run from 0 at from to 1 at to. For half extent 1 and a ray from x = -3 to x = 1, d
    // is 4, so it enters at 0.5 and leaves at 1, with normal -x.
    const btVector3 f = box.invXform(from), d = box.invXform(to) - f;
    btScalar enter = 0.0f, leave = 1.0f;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        // The ray runs parallel to these two faces: dividing by d would blow up, and it can only
        // hit if it already lies between them.
        if (std::abs(d[i]) < 1e-12f) {
            if (f[i] < -half[i] || f[i] > half[i]) return false;
            continue;
        }
        btScalar t1 = (-half[i] - f[i]) / d[i], t2 = (half[i] - f[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        // The axis entered last is the face that is hit. It stays -1 if no face is crossed after
        // the start.
        if (t1 > enter) { enter = t1; axis = i; }
        leave = std::min(leave, t2);
        if (enter > leave) return false;
    }
    if (axis < 0) return false;  // starts inside: a collider is not hit from within
    btVector3 n(0, 0, 0);
    n[axis] = d[axis] > 0 ? -1.0f : 1.0f;
    normal = box.getBasis() * n;
    fraction = enter;
    return true;
}

const btBoxShape* AsBox(const btCollisionShape* s) {
    return s && s->getShapeType() == BOX_SHAPE_PROXYTYPE ? static_cast<const btBoxShape*>(s) : nullptr;
}
}  // namespace

bool FilteredRayCallback::LayerOk(const PhysicsShape* s) const {
    // Layer 5 passes if bit 5 of the mask is set; & 31 keeps the shift within the 32 bits.
    return (mask_ >> (s->collider->gameObject()->layer() & 31)) & 1u;
}

void FilteredRayCallback::Offer(const btCollisionObject* o, PhysicsShape* s, btScalar fraction, const btVector3& normal) {
    // On a tie the hit found first stays.
    if (fraction >= m_closestHitFraction) return;
    m_closestHitFraction = fraction;
    m_collisionObject = o;
    hitNormal_ = normal;
    hitPoint_ = from_.lerp(to_, fraction);
    hitShape_ = s;
}

bool FilteredRayCallback::needsCollision(btBroadphaseProxy* proxy) const {
    // Bullet declares this method const, yet box hits are recorded right here. False therefore
    // means either that the object is filtered out or that it is already dealt with.
    auto* self = const_cast<FilteredRayCallback*>(this);
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o == ignore_) return false;
    btScalar fraction;
    btVector3 normal;
    if (o->getUserIndex() == kShapeObject) {
        auto* s = static_cast<PhysicsShape*>(o->getUserPointer());
        if (s->trigger || !LayerOk(s)) return false;
        if (const btBoxShape* box = AsBox(s->shape.get())) {
            if (RayBox(o->getWorldTransform(), box->getHalfExtentsWithMargin(), from_, to_, fraction, normal))
                self->Offer(o, s, fraction, normal);
            return false;
        }
        return true;
    }
    if (o->getUserIndex() == kBodyObject) {
        const auto* b = static_cast<const PhysicsBody*>(o->getUserPointer());
        if (b->solids.empty() || !b->rb->detectCollisions()) return false;
        // One non-box solid sends the whole body to Bullet; its boxes are then worked out again in
        // addSingleResult.
        for (const PhysicsShape* s : b->solids) if (!AsBox(s->shape.get())) return true;
        for (PhysicsShape* s : b->solids) {
            if (!LayerOk(s)) continue;
            const btBoxShape* box = AsBox(s->shape.get());
            if (RayBox(o->getWorldTransform() * s->local, box->getHalfExtentsWithMargin(), from_, to_, fraction, normal))
                self->Offer(o, s, fraction, normal);
        }
        return false;
    }
    return false;
}

void FilteredRayCallback::TestObject(const btCollisionObject* o) {
    // The filter reads the object back from its broadphase proxy, so the object must have one.
    // Boxes are finished in this call.
    if (!needsCollision(const_cast<btBroadphaseProxy*>(o->getBroadphaseHandle()))) return;
    const btTransform from(btQuaternion::getIdentity(), from_), to(btQuaternion::getIdentity(), to_);
    btCollisionWorld::rayTestSingle(from, to, const_cast<btCollisionObject*>(o), o->getCollisionShape(), o->getWorldTransform(), *this);
}

btScalar FilteredRayCallback::addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) {
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    PhysicsShape* s = ShapeOf(r.m_collisionObject, child);
    if (!s || s->trigger || !LayerOk(s)) return m_closestHitFraction;
    btScalar fraction = r.m_hitFraction;
    btVector3 normal = normalInWorldSpace ? r.m_hitNormalLocal
                                          : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // For a box Bullet only tells which child was met; point and normal are computed anew. If the
    // exact test misses, Bullet's hit is dropped and the fraction stays unchanged.
    if (const btBoxShape* box = AsBox(s->shape.get())) {
        // A shape with an owner sits at its local offset within the body; one without uses the
        // object's transform directly.
        const btTransform frame = s->owner ? r.m_collisionObject->getWorldTransform() * s->local : r.m_collisionObject->getWorldTransform();
        if (!RayBox(frame, box->getHalfExtentsWithMargin(), from_, to_, fraction, normal)) return m_closestHitFraction;
    }
    Offer(r.m_collisionObject, s, fraction, normal);
    return m_closestHitFraction;
}
