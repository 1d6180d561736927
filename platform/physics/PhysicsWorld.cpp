/*
 * Keeps a Bullet world in step with the engine's components: components register records, changes
 * set flags, and Flush turns the flags into Bullet objects before a step or query runs. A step
 * takes moved Transforms in, lets the wheels push, runs Bullet once, writes the poses of dynamic
 * bodies back and then sends the contact callbacks. Transform versions tell a pose written here
 * from one set by game code. Between the steps and the end of the GUI a Transform may show a blend
 * of the last two poses, which must come off before its body is placed from it.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include <LinearMath/btAabbUtil2.h>

#include "platform/physics/BulletHeap.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/FilteredRayCallback.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/physics/WheelSolver.h"

// ---- The Bullet world and the records ---------------------------------------------------------

namespace {
// Two surfaces touching use the mean of their friction and of their bounciness.
btScalar MeanFriction(const btCollisionObject* a, const btCollisionObject* b) { return 0.5f * (a->getFriction() + b->getFriction()); }
btScalar MeanRestitution(const btCollisionObject* a, const btCollisionObject* b) { return 0.5f * (a->getRestitution() + b->getRestitution()); }
}  // namespace

// Members are destroyed in reverse order of declaration: the records go first, and the world goes
// before the solver, broad phase, dispatcher and configuration it was built on. Keep that order
// when adding members.
struct PhysicsWorld::Impl {
    Impl() {
        // These two hooks are globals of Bullet, so they apply to every Bullet world in the
        // process. Bullet's own rule multiplies the two values: 0.6 against 1.0 would give 0.6,
        // where the mean gives 0.8.
        gCalculateCombinedFrictionCallback = &MeanFriction;
        gCalculateCombinedRestitutionCallback = &MeanRestitution;
        world.setGravity(btVector3(0, -9.81f, 0));
        // Bullet now refreshes the bounds of active objects only. Code that moves a sleeping or
        // static object has to call updateSingleAabb itself, as Flush and Step do, or the broad
        // phase keeps looking in the old place.
        world.setForceUpdateAllAabbs(false);
        // The callback replaces Bullet's own group and mask test. It is asked when a pair is about
        // to form, so a rule that changes later is applied to existing pairs by NearCallback.
        world.getPairCache()->setOverlapFilterCallback(&filter);
        dispatcher.setNearCallback(&NearCallback);
        world.getSolverInfo().m_numIterations = 10;
        // Overlap is pushed apart through a separate pseudo velocity, so resolving a deep contact
        // does not leave the bodies with extra speed.
        world.getSolverInfo().m_splitImpulse = 1;
    }
    ~Impl() {
        // Take every object out before the world goes.
        for (auto& s : shapes) if (s->object) world.removeCollisionObject(s->object.get());
        for (auto& b : bodies) if (b->body) world.removeRigidBody(b->body.get());
    }

    struct PairFilter : public btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            return PairAllowed(static_cast<const btCollisionObject*>(p0->m_clientObject),
                               static_cast<const btCollisionObject*>(p1->m_clientObject));
        }
    };

    static bool PairAllowed(const btCollisionObject* a, const btCollisionObject* b);
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info);

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;

    std::vector<std::unique_ptr<PhysicsBody>> bodies;
    std::vector<std::unique_ptr<PhysicsShape>> shapes;
    std::vector<std::unique_ptr<PhysicsWheel>> wheels;
    uint64_t nextSerial = 1;
    bool dirty = false;
    ContactTracker contacts;
    WheelSolver wheelSolver;
    // The buffers from here on carry no results from one call to the next; they are members so
    // that their capacity is reused.
    btManifoldArray manifoldScratch;
    btAlignedObjectArray<const btDbvtNode*> queryStack;
    std::vector<const btDbvtNode*> fanCandidates;  // leaves a ray fan's bounds reach, kept warm
    std::vector<Collider*> colliderScratch;
    std::vector<WheelCollider*> wheelScratch;
};

namespace {
// Set once by PhysicsWorld::Get. The static Bullet callbacks receive no world pointer and reach
// the layer matrix and the scratch buffer through it.
PhysicsWorld* gWorld = nullptr;

struct Side {
    PhysicsBody* body = nullptr;
    bool trigger = false;
    bool dynamic = false;
    int layer = 0;
};

// Reduces a Bullet object to what the pair rule needs. A kinematic body has a body but is not
// dynamic, a carried trigger has its owner as body, and static scenery has no body at all.
Side Describe(const btCollisionObject* o) {
    Side s;
    if (o->getUserIndex() == kBodyObject) {
        s.body = static_cast<PhysicsBody*>(o->getUserPointer());
        s.dynamic = !s.body->kinematic;
        s.layer = s.body->rb->gameObject()->layer();
    } else if (o->getUserIndex() == kShapeObject) {
        auto* shape = static_cast<PhysicsShape*>(o->getUserPointer());
        s.body = shape->owner;
        s.trigger = shape->trigger;
        s.dynamic = false;
        s.layer = shape->collider->gameObject()->layer();
    }
    return s;
}

// A Bullet transform has no scale. The Transform's scale only shifts the offset here; MakeShape
// builds it into the shape itself.
btTransform Pose(const Transform* t, const glm::vec3& localOffset) {
    return btTransform(ToBt(t->rotation()), ToBt(t->TransformPoint(localOffset)));
}

/// The centre-of-mass frame of a body as its Transform places it.
btTransform ComFrame(const PhysicsBody& b) { return Pose(b.rb->transform(), b.com); }

std::string PathOf(const GameObject* go) {
    std::string path = go->name();
    for (const Transform* t = go->transform()->parent(); t; t = t->parent()) path = t->gameObject()->name() + "/" + path;
    return path;
}

// Kinematic bodies are left out because their poses come from the Transform and Step never writes
// them back, so there are no two simulated poses to blend.
bool Interpolated(const PhysicsBody& b) {
    return !b.kinematic && b.rb->interpolation() == RigidbodyInterpolation::Interpolate;
}

/// Replaces a blend on the body's Transform by the pose of the last step, unless game code has
/// moved the Transform since (the next step then takes the body where it was put).
void RestoreStepPose(PhysicsBody& b) {
    if (!b.blended) return;
    b.blended = false;
    Transform* t = b.rb->transform();
    if (t->version() != b.blendVersion) return;
    t->SetPositionAndRotation(b.stepPosition, b.stepRotation);
    // Restoring the pose is a write like any other. Unless its version is recorded, Step would
    // take it for a move by game code, wake the body and drop its pose history.
    b.writtenVersion = t->version();
}

// Squared distance below 1e-10 means less than 0.01 mm apart. The absolute value of the dot
// product is needed because q and -q are the same rotation.
bool SamePose(const btTransform& a, const btTransform& b) {
    return (a.getOrigin() - b.getOrigin()).length2() < 1e-10f &&
           std::abs(std::abs(a.getRotation().dot(b.getRotation())) - 1.0f) < 1e-7f;
}
}  // namespace

bool PhysicsBody::ShowsBlend() const { return blended && rb->transform()->version() == blendVersion; }

// The child index is a position in the body's solids, which Flush keeps equal to the compound's
// child order. An index outside that range, such as -1, falls back to the first solid; a body
// without solids, or an object with no record, gives null.
PhysicsShape* ShapeOf(const btCollisionObject* o, int childIndex) {
    if (o->getUserIndex() == kShapeObject) return static_cast<PhysicsShape*>(o->getUserPointer());
    if (o->getUserIndex() != kBodyObject) return nullptr;
    auto* b = static_cast<PhysicsBody*>(o->getUserPointer());
    if (b->solids.empty()) return nullptr;
    if (childIndex >= 0 && static_cast<size_t>(childIndex) < b->solids.size()) return b->solids[static_cast<size_t>(childIndex)];
    return b->solids.front();
}

PhysicsBody* BodyOf(const btCollisionObject* o) {
    if (o->getUserIndex() == kBodyObject) return static_cast<PhysicsBody*>(o->getUserPointer());
    if (o->getUserIndex() == kShapeObject) return static_cast<PhysicsShape*>(o->getUserPointer())->owner;
    return nullptr;
}

// Decides whether two objects may interact, for the broad phase, the near callback and the contact
// tracker alike. Two statics both have a null body, so they pass the same-body test and are
// refused by the rule on movement. A static trigger against a kinematic body is allowed, while a
// static solid against a kinematic body is not.
bool PhysicsWorld::Impl::PairAllowed(const btCollisionObject* a, const btCollisionObject* b) {
    const Side sa = Describe(a), sb = Describe(b);
    if (sa.body && sa.body == sb.body) return false;
    if (sa.body && !sa.body->rb->detectCollisions()) return false;
    if (sb.body && !sb.body->rb->detectCollisions()) return false;
    const bool trigger = sa.trigger || sb.trigger;
    // Something must move: a dynamic body, or a trigger against anything with a body.
    if (!(sa.dynamic || sb.dynamic || (trigger && (sa.body || sb.body)))) return false;
    return gWorld->LayersCollide(sa.layer, sb.layer);
}

void PhysicsWorld::Impl::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info) {
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (PairAllowed(a, b)) {
        btCollisionDispatcher::defaultNearCallback(pair, d, info);
        return;
    }
    // A pair that stopped being allowed (layers, detectCollisions) must not push any more.
    if (pair.m_algorithm) {
        btManifoldArray& scratch = gWorld->impl_->manifoldScratch;
        scratch.resize(0);
        pair.m_algorithm->getAllContactManifolds(scratch);
        // An empty manifold gives the solver nothing to push with. The pair itself stays in the
        // cache, so contact can resume as soon as the rule allows it again.
        for (int i = 0; i < scratch.size(); ++i) scratch[i]->clearManifold();
    }
}

// ---- Shapes -------------------------------------------------------------------------------------

namespace {
// Builds the Bullet shape with the scale baked in, or returns null when there is nothing to
// simulate. The primitives use the absolute scale, since a negative extent or radius has no
// meaning; meshes use the signed scale, so a mirrored object keeps a mirrored mesh. The caller
// must store the result in the same record, because a triangle shape reads its vertices from
// rec.mesh.
std::unique_ptr<btCollisionShape> MakeShape(PhysicsShape& rec, const glm::vec3& scaleIn, bool onBody) {
    Collider* c = rec.collider;
    const glm::vec3 scale = glm::abs(scaleIn);
    const float maxScale = std::max({scale.x, scale.y, scale.z});
    rec.mesh.reset();
    if (auto* box = dynamic_cast<BoxCollider*>(c)) {
        // Bullet takes half extents. The floor of 1 mm keeps a box with a zero size or scale from
        // becoming degenerate.
        const glm::vec3 half = glm::max(box->size() * scale * 0.5f, glm::vec3(0.001f));
        auto shape = std::make_unique<btBoxShape>(ToBt(half));
        const float minHalf = std::min({half.x, half.y, half.z});
        // Bullet's default margin of 0.04 is too large for a thin box, so below a half extent of
        // 0.2 the margin shrinks to a fifth of it: 0.05 gives 0.01. At 0.2 the formula gives 0.04
        // again, so there is no jump between the two cases.
        if (minHalf < 0.2f) shape->setMargin(std::max(minHalf * 0.2f, 0.0005f));
        return shape;
    }
    if (auto* sphere = dynamic_cast<SphereCollider*>(c))
        return std::make_unique<btSphereShape>(std::max(sphere->radius() * maxScale, 0.001f));
    if (auto* cap = dynamic_cast<CapsuleCollider*>(c)) {
        const int axis = cap->direction();
        const float along = scale[axis];
        // A capsule stays round, so the larger of the two scales across the axis sets its radius.
        // The direction indexes the scale vector and must be 0, 1 or 2.
        const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
        const float radius = std::max(cap->radius() * across, 0.001f);
        // Bullet wants the height of the cylinder without its caps. Height 2 with radius 0.5
        // leaves 1; a height below twice the radius leaves 0, which makes a sphere.
        const float cylinder = std::max(cap->height() * along - 2.0f * radius, 0.0f);
        if (axis == 0) return std::make_unique<btCapsuleShapeX>(radius, cylinder);
        if (axis == 2) return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
        return std::make_unique<btCapsuleShape>(radius, cylinder);
    }
    if (dynamic_cast<PlaneCollider*>(c)) {
        if (onBody) {
            Log::Error("PlaneCollider on '" + PathOf(c->gameObject()) +
                       "' moves with a Rigidbody; a plane is always static, so it is ignored");
            return nullptr;
        }
        // The plane is built through the local origin facing +y; its offset and tilt come from the
        // pose of the collision object.
        return std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0.0f);
    }
    if (auto* mesh = dynamic_cast<MeshCollider*>(c)) {
        const auto& v = mesh->vertices();
        const auto& t = mesh->triangles();
        if (v.empty() || t.empty()) return nullptr;
        // Every index is checked before use, because the triangle loop below reads the vertices
        // without a bounds check.
        const auto bad = std::find_if(t.begin(), t.end(), [&v](int32_t i) { return i < 0 || static_cast<size_t>(i) >= v.size(); });
        if (bad != t.end() || t.size() % 3 != 0) {
            Log::Error("MeshCollider on '" + PathOf(c->gameObject()) + "': " +
                       (bad != t.end() ? "triangle index " + std::to_string(*bad) + " is outside the " + std::to_string(v.size()) + " vertices"
                                       : "the triangle list has " + std::to_string(t.size()) + " indices, not a multiple of 3") +
                       "; the mesh is not simulated");
            return nullptr;
        }
        if (mesh->convex()) {
            auto hull = std::make_unique<btConvexHullShape>();
            // Passing false puts off the bounds update, so it runs once after the last point and
            // not once for each.
            for (const glm::vec3& p : v) hull->addPoint(ToBt(p * scaleIn), false);
            hull->recalcLocalAabb();
            return hull;
        }
        // A concave mesh is refused only as a solid part of a body. As a trigger it gets a
        // collision object of its own and never enters the compound, so it is let through.
        if (onBody && !rec.trigger) {
            Log::Error("MeshCollider on '" + PathOf(c->gameObject()) +
                       "' moves with a Rigidbody but is not convex; set convex=\"true\" (it is ignored)");
            return nullptr;
        }
        rec.mesh = std::make_unique<btTriangleMesh>();
        for (size_t i = 0; i + 2 < t.size(); i += 3)
            rec.mesh->addTriangle(ToBt(v[t[i]] * scaleIn), ToBt(v[t[i + 1]] * scaleIn), ToBt(v[t[i + 2]] * scaleIn), false);
        return std::make_unique<btBvhTriangleMeshShape>(rec.mesh.get(), true);
    }
    return nullptr;
}

float ShapeVolume(const btCollisionShape* s) {
    btVector3 lo, hi;
    s->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 e = hi - lo;
    return std::max(e.x() * e.y() * e.z(), 1e-9f);
}
}  // namespace

// ---- The world ------------------------------------------------------------------------------------

PhysicsWorld& PhysicsWorld::Get() {
    // Never destroyed: the engine may still call its module during shutdown.
    static PhysicsWorld* world = [] {
        // The allocator hooks go in before the world is made, since a block must be freed by the
        // same scheme that allocated it.
        BulletHeap::Install();
        auto* w = new PhysicsWorld();
        gWorld = w;
        return w;
    }();
    // Tested on each call and not inside the static initialiser, so that clearing the flag leads
    // to a new registration. It is set before AddModule, so a nested call to Get would not
    // register twice.
    if (!world->registered_) {
        world->registered_ = true;
        Engine::Get().AddModule(world);
    }
    return *world;
}

PhysicsWorld::PhysicsWorld() {
    for (uint32_t& row : layerMatrix_) row = 0xffffffffu;
}
PhysicsWorld::~PhysicsWorld() = default;

// The Bullet world is created with the first body, collider or wheel. Gravity may have been set
// before that, and gravity_ has kept it, so it is applied over the constructor's default.
void PhysicsWorld::EnsureImpl() {
    if (!impl_) {
        impl_ = std::make_unique<Impl>();
        impl_->world.setGravity(ToBt(gravity_));
    }
}

void PhysicsWorld::OnFixedStep() { Step(Time::fixedDeltaTime()); }
void PhysicsWorld::OnFixedStepsDone(float alpha) { ShowInterpolatedPoses(alpha); }
void PhysicsWorld::OnGUIEnd() { RestoreStepPoses(); }

// Shows each interpolated body between its last two step poses: with alpha 0.25, a body that went
// from x = 2 to x = 4 is shown at 2.5. The picture therefore trails the simulation by up to one
// step.
void PhysicsWorld::ShowInterpolatedPoses(float alpha) {
    if (!impl_) return;
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    for (auto& bp : impl_->bodies) {
        PhysicsBody& b = *bp;
        // An earlier blend has to come off first. With it still on, the version would differ from
        // writtenVersion and the body would be skipped as if game code had moved it.
        RestoreStepPose(b);
        if (!b.hasHistory || !Interpolated(b)) continue;
        Transform* t = b.rb->transform();
        if (t->version() != b.writtenVersion) continue;  // moved by game code after the step
        if (b.previousPosition == b.stepPosition && b.previousRotation == b.stepRotation) continue;  // at rest
        t->SetPositionAndRotation(glm::mix(b.previousPosition, b.stepPosition, alpha),
                                  glm::slerp(b.previousRotation, b.stepRotation, alpha));
        b.blended = true;
        // Remembering the version lets RestoreStepPose see whether the Transform was touched while
        // the blend was showing.
        b.blendVersion = t->version();
    }
}

void PhysicsWorld::RestoreStepPoses() {
    if (!impl_) return;
    for (auto& bp : impl_->bodies) RestoreStepPose(*bp);
}

void PhysicsWorld::OnSceneUnload() {
    if (impl_) impl_->contacts.Clear();
}

void PhysicsWorld::OnReset() {
    if (impl_) {
        // The components outlive the records, so their pointers are cleared before the records are
        // destroyed. A component can then register again, because the Add methods return early on
        // a pointer that is not null.
        for (auto& b : impl_->bodies) b->rb->body_ = nullptr;
        for (auto& s : impl_->shapes) s->collider->shape_ = nullptr;
        for (auto& w : impl_->wheels) w->wheel->wheel_ = nullptr;
        impl_.reset();
    }
    for (uint32_t& row : layerMatrix_) row = 0xffffffffu;
    gravity_ = glm::vec3(0.0f, -9.81f, 0.0f);
    steps_ = 0;
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Error("Physics.IgnoreLayerCollision: layer out of range (" + std::to_string(a) + ", " + std::to_string(b) + "); layers are 0..31");
        return;
    }
    // Both rows are written to keep the matrix symmetric, so LayersCollide may be asked in either
    // order. For layers 2 and 5, bit 5 changes in row 2 and bit 2 in row 5.
    if (collide) { layerMatrix_[a] |= 1u << b; layerMatrix_[b] |= 1u << a; }
    else { layerMatrix_[a] &= ~(1u << b); layerMatrix_[b] &= ~(1u << a); }
}

// Masking keeps the row and the shift in range for any input; layer 33 is read as layer 1.
bool PhysicsWorld::LayersCollide(int a, int b) const { return (layerMatrix_[a & 31] >> (b & 31)) & 1u; }

void PhysicsWorld::SetGravity(const glm::vec3& g) {
    gravity_ = g;
    if (!impl_) return;
    impl_->world.setGravity(ToBt(g));
    // Bullet's setGravity passes over sleeping bodies, so they are given the new value here. They
    // are also woken, or a body at rest would hang in place under the changed gravity.
    for (auto& b : impl_->bodies) if (b->rb->useGravity() && !b->kinematic) { b->body->setGravity(ToBt(g)); b->body->activate(true); }
}

PhysicsStats PhysicsWorld::Stats() const {
    PhysicsStats s;
    s.steps = steps_;
    s.bulletAllocations = BulletHeap::Allocations();
    if (!impl_) return s;
    s.bodies = static_cast<int>(impl_->bodies.size());
    s.wheels = static_cast<int>(impl_->wheels.size());
    for (const auto& sh : impl_->shapes) {
        // Carried triggers count as triggers too. Solid colliders that belong to a body are in
        // neither count.
        if (sh->trigger) ++s.triggers;
        else if (!sh->owner) ++s.staticColliders;
    }
    s.contactPairs = impl_->contacts.pairCount();
    return s;
}

// ---- Registration -------------------------------------------------------------------------------

void PhysicsWorld::AddBody(Rigidbody* rb) {
    if (rb->body_) return;
    EnsureImpl();
    auto rec = std::make_unique<PhysicsBody>();
    rec->rb = rb;
    rec->com = rb->centerOfMass_;
    // Created without a tree over its children, and still empty: Flush fills it. The inertia of
    // (1, 1, 1) is likewise only there until Flush computes the real one.
    rec->compound = std::make_unique<btCompoundShape>(false);
    btRigidBody::btRigidBodyConstructionInfo info(rb->mass(), nullptr, rec->compound.get(), btVector3(1, 1, 1));
    rec->body = std::make_unique<btRigidBody>(info);
    rec->body->setUserIndex(kBodyObject);
    rec->body->setUserPointer(rec.get());
    rec->body->setWorldTransform(ComFrame(*rec));
    rec->body->setInterpolationWorldTransform(rec->body->getWorldTransform());
    rec->body->setLinearVelocity(ToBt(rb->velocity_));
    rec->body->setAngularVelocity(ToBt(rb->angularVelocity_));
    rec->body->setSleepingThresholds(0.05f, 0.05f);
    // Records that the body already stands where the Transform puts it, so the first step does not
    // treat the pose as a jump.
    rec->writtenVersion = rb->transform()->version();
    rb->body_ = rec.get();
    // The user index and pointer must be set by now. Adding the body can form broad-phase pairs at
    // once, and the pair filter reads the record through them.
    impl_->world.addRigidBody(rec->body.get());
    impl_->bodies.push_back(std::move(rec));

    // Colliders and wheels below may now belong to this body.
    impl_->colliderScratch.clear();
    rb->gameObject()->GetComponentsInChildren<Collider>(impl_->colliderScratch, true);
    for (Collider* c : impl_->colliderScratch) if (c->shape_) c->shape_->needsOwner = true;
    impl_->wheelScratch.clear();
    rb->gameObject()->GetComponentsInChildren<WheelCollider>(impl_->wheelScratch, true);
    for (WheelCollider* w : impl_->wheelScratch) if (w->wheel_) w->wheel_->needsOwner = true;
    impl_->dirty = true;
}

// Takes the body out of the world and frees its record. The velocities are saved in the component
// and AddBody reads them back, so a body switched off and on again keeps its motion.
void PhysicsWorld::RemoveBody(Rigidbody* rb) {
    PhysicsBody* rec = rb->body_;
    if (!rec || !impl_) return;
    RestoreStepPose(*rec);  // a body switched off mid-frame stays where it really is
    rb->velocity_ = ToGlm(rec->body->getLinearVelocity());
    rb->angularVelocity_ = ToGlm(rec->body->getAngularVelocity());
    // Every collider of the body, including those with nothing to simulate (a plane on a body),
    // lets go of it and looks for its owner again.
    for (auto& sp : impl_->shapes) {
        PhysicsShape* s = sp.get();
        if (s->owner != rec) continue;
        if (s->object) { impl_->world.removeCollisionObject(s->object.get()); s->object.reset(); }
        s->owner = nullptr;
        s->childIndex = -1;
        s->needsOwner = true;
        // The shape is rebuilt as well, because what it may be depends on its owner: a plane
        // refused on a body becomes valid once it is static.
        s->needsShape = true;
    }
    for (PhysicsWheel* w : rec->wheels) { w->owner = nullptr; w->needsOwner = true; }
    impl_->world.removeRigidBody(rec->body.get());
    rb->body_ = nullptr;
    auto& v = impl_->bodies;
    // This destroys the record, so nothing may point to it any more: its shapes, its wheels and
    // the component were all released above.
    v.erase(std::remove_if(v.begin(), v.end(), [rec](const auto& p) { return p.get() == rec; }), v.end());
    impl_->dirty = true;
}

void PhysicsWorld::BodyChanged(Rigidbody* rb) {
    if (!rb->body_) return;
    rb->body_->needsProps = true;
    // Moving the centre of mass moves the frame in which the child poses are stored, so the whole
    // compound has to be rebuilt and not just the properties.
    if (rb->centerOfMass_ != rb->body_->com) rb->body_->needsCompound = true;
    impl_->dirty = true;
}

namespace {
// Takes a shape out of the simulation but leaves the owner field for the caller to set. Removing a
// solid only marks the compound, which still refers to the old shape until Flush rebuilds it; that
// is why steps and queries flush first.
void Detach(PhysicsWorld::Impl& w, PhysicsShape* s) {
    if (s->object) { w.world.removeCollisionObject(s->object.get()); s->object.reset(); }
    if (PhysicsBody* o = s->owner) {
        auto drop = [s](std::vector<PhysicsShape*>& v) { v.erase(std::remove(v.begin(), v.end(), s), v.end()); };
        if (std::find(o->solids.begin(), o->solids.end(), s) != o->solids.end()) {
            drop(o->solids);
            o->needsCompound = true;
            o->needsProps = true;
        }
        drop(o->triggers);
    }
    s->childIndex = -1;
}
}  // namespace

void PhysicsWorld::AddCollider(Collider* c) {
    if (c->shape_) return;
    EnsureImpl();
    auto rec = std::make_unique<PhysicsShape>();
    rec->collider = c;
    rec->transform = c->transform();
    // List positions change when colliders are removed, but serials do not, so a compound's child
    // order does not depend on the removals of others.
    rec->serial = impl_->nextSerial++;
    c->shape_ = rec.get();
    rec->index = impl_->shapes.size();
    impl_->shapes.push_back(std::move(rec));
    impl_->dirty = true;
}

void PhysicsWorld::RemoveCollider(Collider* c) {
    PhysicsShape* rec = c->shape_;
    if (!rec || !impl_) return;
    Detach(*impl_, rec);
    c->shape_ = nullptr;
    // Swap with the last: a scene of thousands of colliders unloads in linear time.
    auto& v = impl_->shapes;
    const size_t i = rec->index;
    if (i + 1 != v.size()) {
        std::swap(v[i], v.back());
        // The moved record must learn its new position, or its own removal would later take out
        // the wrong entry. Removing index 1 of 4 puts the record from index 3 into slot 1.
        v[i]->index = i;
    }
    v.pop_back();
    impl_->dirty = true;
}

void PhysicsWorld::ColliderChanged(Collider* c) {
    // Only a flag is set, so changing several fields in a row costs a single rebuild at the next
    // flush.
    if (!c->shape_) return;
    c->shape_->needsShape = true;
    impl_->dirty = true;
}

void PhysicsWorld::AddWheel(WheelCollider* w) {
    if (w->wheel_) return;
    EnsureImpl();
    auto rec = std::make_unique<PhysicsWheel>();
    rec->wheel = w;
    w->wheel_ = rec.get();
    impl_->wheels.push_back(std::move(rec));
    impl_->dirty = true;
}

void PhysicsWorld::RemoveWheel(WheelCollider* w) {
    PhysicsWheel* rec = w->wheel_;
    if (!rec || !impl_) return;
    if (PhysicsBody* o = rec->owner) {
        o->wheels.erase(std::remove(o->wheels.begin(), o->wheels.end(), rec), o->wheels.end());
        if (o->wheels.empty()) o->needsProps = true;
    }
    w->wheel_ = nullptr;
    w->grounded_ = false;
    auto& v = impl_->wheels;
    v.erase(std::remove_if(v.begin(), v.end(), [rec](const auto& p) { return p.get() == rec; }), v.end());
}

// ---- Flush: owners, shapes, compounds, body properties -----------------------------------------

namespace {
// The search starts at the object itself and takes the nearest Rigidbody that is registered with
// the world. One without a body record is passed over and the search goes on upward.
PhysicsBody* FindOwner(const GameObject* go) {
    for (const Transform* t = go->transform(); t; t = t->parent())
        if (Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>(); rb && rb->body_) return rb->body_;
    return nullptr;
}
}  // namespace

// Brings Bullet up to date in a fixed order: owners, shapes, compounds, properties. Each stage may
// set flags for a later one: a new owner asks for a new shape, a new solid for a new compound, and
// a new compound for new mass properties. Without pending changes it returns at once, so queries
// can call it freely.
void PhysicsWorld::Flush() {
    if (!impl_ || !impl_->dirty) return;
    Impl& w = *impl_;
    w.dirty = false;

    for (auto& s : w.shapes) {
        if (!s->needsOwner) continue;
        s->needsOwner = false;
        PhysicsBody* owner = FindOwner(s->collider->gameObject());
        // The second test catches a shape that is not in the world yet, with neither an object nor
        // a place in a compound. It needs building even when its owner has not changed.
        if (owner != s->owner || (!s->object && s->childIndex < 0)) {
            Detach(w, s.get());
            s->owner = owner;
            s->needsShape = true;
        }
    }
    for (auto& wh : w.wheels) {
        if (!wh->needsOwner) continue;
        wh->needsOwner = false;
        PhysicsBody* owner = FindOwner(wh->wheel->gameObject());
        if (owner == wh->owner) continue;
        if (wh->owner) wh->owner->wheels.erase(std::remove(wh->owner->wheels.begin(), wh->owner->wheels.end(), wh.get()), wh->owner->wheels.end());
        wh->owner = owner;
        if (owner) { owner->wheels.push_back(wh.get()); owner->needsProps = true; }
        if (!owner) Log::Error("WheelCollider on '" + PathOf(wh->wheel->gameObject()) + "' has no Rigidbody above it; it does nothing");
    }

    for (auto& sp : w.shapes) {
        PhysicsShape* s = sp.get();
        if (!s->needsShape) continue;
        s->needsShape = false;
        // The old object or compound entry goes first, since a changed trigger flag can move the
        // shape from one form to the other.
        Detach(w, s);
        s->trigger = s->collider->isTrigger();
        const Transform* t = s->collider->transform();
        s->scale = t->lossyScale();
        s->shape = MakeShape(*s, s->scale, s->owner != nullptr);
        // The record stays registered without a shape, so a later change to the collider gives it
        // another try.
        if (!s->shape) continue;
        if (s->owner && !s->trigger) {
            auto& solids = s->owner->solids;
            // Inserted by registration order. The first solid is therefore the earliest registered
            // one, and it is the one that gives the body its friction and bounciness.
            solids.insert(std::upper_bound(solids.begin(), solids.end(), s,
                                           [](const PhysicsShape* a, const PhysicsShape* b) { return a->serial < b->serial; }),
                          s);
            s->owner->needsCompound = true;
            s->owner->needsProps = true;
            continue;
        }
        s->object = std::make_unique<btCollisionObject>();
        s->object->setCollisionShape(s->shape.get());
        s->object->setUserIndex(kShapeObject);
        s->object->setUserPointer(s);
        s->object->setFriction(s->collider->friction());
        s->object->setRestitution(s->collider->bounciness());
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        // Overlaps of a trigger are still detected and reported to the contact tracker, but the
        // solver applies no force for them.
        if (s->trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        s->object->setCollisionFlags(flags);
        s->object->setWorldTransform(Pose(t, s->collider->center()));
        s->poseVersion = t->version();
        // Static scenery sleeps (its bounds are updated only when it moves); triggers carried by
        // a body are moved every step.
        s->object->forceActivationState(s->owner ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        // Pose, flags and user pointer have to be in place before this call: Bullet computes the
        // bounds from the pose, and the pair filter reads the record.
        w.world.addCollisionObject(s->object.get());
        if (s->owner) s->owner->triggers.push_back(s);
    }

    for (auto& bp : w.bodies) {
        PhysicsBody& b = *bp;
        Rigidbody& rb = *b.rb;
        if (b.needsCompound) {
            b.needsCompound = false;
            // The body is placed from its Transform: the simulated pose, not a blend; and when
            // game code has moved it, the pose history starts again there.
            RestoreStepPose(b);
            if (rb.transform()->version() != b.writtenVersion) b.hasHistory = false;
            b.needsProps = true;
            btCompoundShape& cs = *b.compound;
            while (cs.getNumChildShapes() > 0) cs.removeChildShapeByIndex(cs.getNumChildShapes() - 1);
            if (!rb.centerOfMassSet_) {
                // Centre of the shape: the volume-weighted centre of the solid colliders.
                glm::vec3 sum(0.0f);
                float volume = 0.0f;
                // Two solids of volume 1 and 3 with centres at x = 0 and x = 2 give (0 * 1 + 2 *
                // 3) / 4 = 1.5. Each collider counts at its center point, also a mesh whose
                // vertices lie to one side of it.
                for (PhysicsShape* s : b.solids) {
                    const float v = ShapeVolume(s->shape.get());
                    const glm::vec3 centre = rb.transform()->InverseTransformPoint(s->collider->transform()->TransformPoint(s->collider->center()));
                    sum += centre * v;
                    volume += v;
                }
                // The computed centre is stored in the component, which gives a body without
                // solids its own origin.
                rb.centerOfMass_ = volume > 0.0f ? sum / volume : glm::vec3(0.0f);
            }
            b.com = rb.centerOfMass_;
            const btTransform frame = ComFrame(b);
            // Bullet puts a body's origin at its centre of mass, so each child pose is expressed
            // relative to that frame and not to the Transform.
            const btTransform toLocal = frame.inverse();
            for (size_t i = 0; i < b.solids.size(); ++i) {
                PhysicsShape* s = b.solids[i];
                s->local = toLocal * Pose(s->collider->transform(), s->collider->center());
                s->childIndex = static_cast<int>(i);
                cs.addChildShape(s->local, s->shape.get());
            }
            cs.recalculateLocalAabb();
            b.body->setWorldTransform(frame);
            b.body->setInterpolationWorldTransform(frame);
            b.writtenVersion = rb.transform()->version();
            // The body may be asleep, and Bullet would then leave its old bounds in the broad
            // phase.
            w.world.updateSingleAabb(b.body.get());
        }
        if (b.needsProps) {
            b.needsProps = false;
            btRigidBody& body = *b.body;
            // The floor keeps the exponent 1 / dt finite.
            const float dt = std::max(Time::fixedDeltaTime(), 1e-4f);
            // Bullet multiplies velocity by (1 - damping)^dt, so this solves for the damping that
            // gives a factor of 1 - drag * dt a step. With drag 0.5 and dt 0.02 the factor is
            // 0.99, the damping is 1 - 0.99^50, about 0.395, and Bullet gets back to 0.99. A drag
            // * dt above 1 is clamped and stops the body within a step.
            auto damping = [dt](float drag) { return 1.0f - std::pow(std::clamp(1.0f - drag * dt, 0.0f, 1.0f), 1.0f / dt); };
            body.setDamping(damping(rb.drag()), damping(rb.angularDrag()));
            const RigidbodyConstraints c = rb.constraints();
            body.setLinearFactor(btVector3(HasFlag(c, RigidbodyConstraints::FreezePositionX) ? 0 : 1,
                                           HasFlag(c, RigidbodyConstraints::FreezePositionY) ? 0 : 1,
                                           HasFlag(c, RigidbodyConstraints::FreezePositionZ) ? 0 : 1));
            body.setAngularFactor(btVector3(HasFlag(c, RigidbodyConstraints::FreezeRotationX) ? 0 : 1,
                                            HasFlag(c, RigidbodyConstraints::FreezeRotationY) ? 0 : 1,
                                            HasFlag(c, RigidbodyConstraints::FreezeRotationZ) ? 0 : 1));
            // A frozen axis holds from now on: motion the body already has along it stops too.
            if (!b.kinematic) {
                body.setLinearVelocity(body.getLinearVelocity() * body.getLinearFactor());
                body.setAngularVelocity(body.getAngularVelocity() * body.getAngularFactor());
            }
            if (!b.solids.empty()) {
                // A Bullet body has one friction and one bounciness for its whole compound, so the
                // first solid decides for all.
                body.setFriction(b.solids.front()->collider->friction());
                body.setRestitution(b.solids.front()->collider->bounciness());
            }
            const bool wasKinematic = b.kinematic;
            b.kinematic = rb.isKinematic();
            if (b.kinematic) {
                body.setMassProps(0.0f, btVector3(0, 0, 0));
                // Mass 0 makes setMassProps mark the body as static, so that flag has to be
                // cleared after the call for the body to count as kinematic.
                body.setCollisionFlags((body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT) & ~btCollisionObject::CF_STATIC_OBJECT);
                body.forceActivationState(DISABLE_DEACTIVATION);
                if (!wasKinematic) { body.setLinearVelocity(btVector3(0, 0, 0)); body.setAngularVelocity(btVector3(0, 0, 0)); }
            } else {
                btVector3 inertia(0, 0, 0);
                const float mass = rb.mass();
                if (b.compound->getNumChildShapes() > 0) b.compound->calculateLocalInertia(mass, inertia);
                // An axis with no usable inertia gets that of a solid cube with 1 m sides, mass /
                // 6: a 12 kg body without colliders gets 2. The negated comparison also catches
                // NaN. A zero would be read by Bullet as an axis that cannot turn.
                for (int i = 0; i < 3; ++i) if (!(inertia[i] > 1e-6f * mass)) inertia[i] = mass / 6.0f;
                body.setCollisionFlags(body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT));
                body.setMassProps(mass, inertia);
                body.updateInertiaTensor();
                // A sleeping body would not respond to its wheels, so a body with wheels is kept
                // awake. Leaving that state takes forceActivationState, because the ordinary
                // setter refuses to change it.
                if (!b.wheels.empty()) body.forceActivationState(DISABLE_DEACTIVATION);
                else if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
                body.activate(true);
            }
            if (rb.useGravity()) {
                // The flag decides whether the world's own setGravity reaches this body. The
                // body's gravity is set after its mass, since Bullet turns the acceleration into a
                // force with the current mass.
                body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
                body.setGravity(b.kinematic ? btVector3(0, 0, 0) : ToBt(gravity_));
            } else {
                body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
                body.setGravity(btVector3(0, 0, 0));
            }
            if (rb.collisionDetectionMode() != CollisionDetectionMode::Discrete && b.compound->getNumChildShapes() > 0) {
                btVector3 lo, hi;
                b.compound->getAabb(btTransform::getIdentity(), lo, hi);
                const btVector3 e = (hi - lo) * 0.5f;
                // Continuous detection starts when the body moves further in a step than half its
                // smallest half extent. A 2 x 1 x 4 box has 0.5 there, so motion beyond 0.25 is
                // swept with a sphere of radius 0.2, which fits inside the box.
                const float smallest = std::max(std::min({e.x(), e.y(), e.z()}), 0.01f);
                body.setCcdMotionThreshold(smallest * 0.5f);
                body.setCcdSweptSphereRadius(smallest * 0.4f);
            } else {
                // A threshold of zero turns the sweep off.
                body.setCcdMotionThreshold(0.0f);
            }
        }
    }
}

// ---- The step -----------------------------------------------------------------------------------

void PhysicsWorld::Step(float dt) {
    // Runs one fixed step. The order matters: blends come off before versions are compared, flags
    // are flushed before Bullet sees the shapes, and callbacks come last, when no loop over the
    // records is running.
    if (!impl_ || dt <= 0.0f) return;
    RestoreStepPoses();  // normally done at the end of the frame already
    Flush();
    Impl& w = *impl_;

    // In: bodies moved by game code, kinematic bodies, moved scenery, carried triggers.
    for (auto& bp : w.bodies) {
        PhysicsBody& b = *bp;
        btRigidBody& body = *b.body;
        const Transform* t = b.rb->transform();
        const uint64_t version = t->version();
        // A different version means that something other than the world wrote the Transform since
        // the last step, so the body follows it. A dynamic body is also woken, or it could stay
        // asleep in mid-air.
        if (version != b.writtenVersion) {
            const btTransform frame = ComFrame(b);
            body.setWorldTransform(frame);
            if (!b.kinematic) {
                body.setInterpolationWorldTransform(frame);
                body.activate(true);
            }
            w.world.updateSingleAabb(&body);
            b.writtenVersion = version;
            b.hasHistory = false;  // no interpolation across a jump
        }
        if (!Interpolated(b)) {
            b.hasHistory = false;
        } else if (!b.hasHistory) {
            // Both poses start out equal, so the first blend runs from here to the result of this
            // step.
            b.previousPosition = b.stepPosition = t->position();
            b.previousRotation = b.stepRotation = t->rotation();
            b.hasHistory = true;
        }
        bool childMoved = false;
        const btTransform toLocal = ComFrame(b).inverse();
        for (PhysicsShape* s : b.solids) {
            // A collider on the body's own object cannot move relative to the body, so only those
            // on child objects are compared.
            if (s->collider->gameObject() == b.rb->gameObject()) continue;
            const btTransform local = toLocal * Pose(s->collider->transform(), s->collider->center());
            if (SamePose(local, s->local)) continue;
            s->needsOwner = true;  // moved on the body, or moved to another parent
            w.dirty = true;
            s->local = local;
            // The bounds are recalculated once after the loop and not for each child.
            b.compound->updateChildTransform(s->childIndex, local, false);
            childMoved = true;
        }
        if (childMoved) b.compound->recalculateLocalAabb();
        // A carried trigger goes back into the broad phase only when it has moved.
        for (PhysicsShape* s : b.triggers) {
            const uint64_t triggerVersion = s->collider->transform()->version();
            if (triggerVersion == s->poseVersion) continue;
            s->poseVersion = triggerVersion;
            s->object->setWorldTransform(Pose(s->collider->transform(), s->collider->center()));
            w.world.updateSingleAabb(s->object.get());
        }
    }
    for (auto& sp : w.shapes) {
        PhysicsShape& s = *sp;
        if (s.owner || !s.object) continue;
        const Transform* t = s.transform;
        const uint64_t version = t->version();
        if (version == s.poseVersion) continue;
        s.poseVersion = version;
        s.needsOwner = true;  // it may have been put under a body
        w.dirty = true;
        // The scale is part of the shape, so a new pose alone is not enough. The flush that
        // rebuilds the shape also places it.
        if (t->lossyScale() != s.scale) { s.needsShape = true; continue; }
        s.object->setWorldTransform(Pose(t, s.collider->center()));
        w.world.updateSingleAabb(s.object.get());
    }

    // Wheels push their bodies before Bullet integrates.
    for (auto& bp : w.bodies)
        if (!bp->wheels.empty()) w.wheelSolver.Solve(w.broadphase, *bp, dt, layerMatrix_);

    for (auto& bp : w.bodies) {
        const btRigidBody& body = *bp->body;
        // Adds the gravity of this step, since Bullet applies it before it solves contacts:
        // falling at -5 m/s with dt 0.02 gives -5.196. A frozen axis gets none.
        bp->approachLinear = body.getLinearVelocity() + body.getGravity() * body.getLinearFactor() * dt;
        bp->approachAngular = body.getAngularVelocity();
    }
    // With zero substeps allowed, Bullet takes a single step of exactly dt and does no time
    // keeping or interpolation of its own.
    w.world.stepSimulation(dt, 0, dt);
    ++steps_;

    // Out: the poses of dynamic bodies.
    for (auto& bp : w.bodies) {
        PhysicsBody& b = *bp;
        if (b.kinematic) continue;
        btRigidBody& body = *b.body;
        const float maxW = b.rb->maxAngularVelocity();
        const btVector3 av = body.getAngularVelocity();
        // Scales the whole vector, so the axis of rotation stays: (6, 8, 0) under a limit of 5
        // becomes (3, 4, 0). It acts after integration and so limits the rotation of the next
        // step.
        if (av.length2() > maxW * maxW) body.setAngularVelocity(av * (maxW / av.length()));
        // Done before the test for sleep. A body that has come to rest then has two equal poses
        // and is no longer blended.
        b.previousPosition = b.stepPosition;
        b.previousRotation = b.stepRotation;
        if (!body.isActive()) continue;
        Transform* t = b.rb->transform();
        const btTransform& frame = body.getWorldTransform();
        const glm::quat rot = glm::normalize(ToGlm(frame.getRotation()));
        // Undoes the shift of ComFrame. With the centre of mass at (0, -0.5, 0), scale 2 and no
        // rotation, a body frame at y = 3 puts the Transform at y = 4.
        const glm::vec3 offset = rot * (t->lossyScale() * b.com);
        const glm::vec3 pos = ToGlm(frame.getOrigin()) - offset;
        t->SetPositionAndRotation(pos, rot);
        b.writtenVersion = t->version();
        b.stepPosition = pos;
        b.stepRotation = rot;
    }

    // Contacts are read and sent after the poses are written, so handlers see the result of this
    // step. They may add or remove bodies, which would break the loops above.
    w.contacts.Collect(w.dispatcher, &Impl::PairAllowed);
    w.contacts.Dispatch();
}

// ---- Queries ------------------------------------------------------------------------------------

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           RaycastHit& hit, uint32_t layerMask) {
    if (!impl_) return false;
    Flush();
    const float len = glm::length(direction);
    // Written as negated comparisons so that NaN is refused along with zero and negative values.
    // On every false return the caller's hit is left as it was.
    if (!(len > 1e-12f) || !(maxDistance > 0.0f)) return false;
    // An infinite distance would give an end point Bullet cannot use, so the ray is cut at 100 km.
    const float reach = std::min(maxDistance, 1.0e5f);
    const btVector3 from = ToBt(origin), to = ToBt(origin + direction / len * reach);
    FilteredRayCallback cb(from, to, layerMask, nullptr);
    impl_->world.rayTest(from, to, cb);
    if (!cb.hitShape_) return false;
    hit.point = ToGlm(cb.hitPoint_);
    hit.normal = glm::normalize(ToGlm(cb.hitNormal_));
    // The fraction is measured along the shortened ray: 0.25 of a reach of 40 m is 10 m.
    hit.distance = cb.m_closestHitFraction * reach;
    hit.collider = cb.hitShape_->collider;
    hit.rigidbody = cb.hitShape_->owner ? cb.hitShape_->owner->rb : nullptr;
    hit.layer = hit.collider->gameObject()->layer();
    return true;
}

namespace {
// Receives the broad-phase leaves that the sphere's box touches and keeps the colliders whose own
// boxes the sphere reaches.
struct AabbCollector : public btDbvt::ICollide {
    glm::vec3 center;
    float radius;
    uint32_t mask;
    std::vector<Collider*>* out;

    bool Near(const btVector3& lo, const btVector3& hi) const {
        const btVector3 c = ToBt(center);
        // Clamping the centre to the box gives the nearest point of the box. A corner at (0.9,
        // 0.9, 0) from the centre lies inside the box around a sphere of radius 1, but at squared
        // distance 1.62 it is refused here.
        btVector3 q(std::clamp(c.x(), lo.x(), hi.x()), std::clamp(c.y(), lo.y(), hi.y()), std::clamp(c.z(), lo.z(), hi.z()));
        return (q - c).length2() <= radius * radius;
    }
    void Offer(PhysicsShape* s, const btVector3& lo, const btVector3& hi) const {
        if (s->trigger || !((mask >> (s->collider->gameObject()->layer() & 31)) & 1u)) return;
        if (Near(lo, hi)) out->push_back(s->collider);
    }
    void Process(const btDbvtNode* leaf) override {
        const auto* proxy = static_cast<const btBroadphaseProxy*>(leaf->data);
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o->getUserIndex() == kShapeObject) {
            Offer(static_cast<PhysicsShape*>(o->getUserPointer()), proxy->m_aabbMin, proxy->m_aabbMax);
        } else if (o->getUserIndex() == kBodyObject) {
            const auto* b = static_cast<const PhysicsBody*>(o->getUserPointer());
            if (!b->rb->detectCollisions()) return;
            // The leaf covers the whole compound, so each solid is tested with its own bounds and
            // one body can add several colliders. Its triggers have leaves of their own and are
            // refused in Offer.
            for (PhysicsShape* s : b->solids) {
                btVector3 lo, hi;
                s->shape->getAabb(o->getWorldTransform() * s->local, lo, hi);
                Offer(s, lo, hi);
            }
        }
    }
};
}  // namespace

int PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, std::vector<Collider*>& results, uint32_t layerMask) {
    results.clear();
    // A radius of zero is valid and finds the boxes that contain the point; a negative or NaN
    // radius finds nothing.
    if (!impl_ || !(radius >= 0.0f)) return 0;
    Flush();
    AabbCollector cb;
    cb.center = center;
    cb.radius = radius;
    cb.mask = layerMask;
    cb.out = &results;
    // Walk the broadphase trees with a kept stack (Bullet's own box query allocates one per call).
    const btVector3 r(radius, radius, radius);
    const btDbvtVolume box = btDbvtVolume::FromMM(ToBt(center) - r, ToBt(center) + r);
    // Bullet keeps moving and resting objects in two trees, and both have to be searched. The
    // results come in tree order, not by distance.
    for (btDbvt& set : impl_->broadphase.m_sets) set.collideTVNoStackAlloc(set.m_root, box, impl_->queryStack, cb);
    return static_cast<int>(results.size());
}

// ---- Ray fans ---------------------------------------------------------------------------------

namespace {
struct LeafCollector : public btDbvt::ICollide {
    std::vector<const btDbvtNode*>* out = nullptr;
    void Process(const btDbvtNode* leaf) override { out->push_back(leaf); }
};
}  // namespace

int PhysicsWorld::RaycastFan(const glm::vec3& origin, std::span<const FanRay> rays, std::span<RaycastHit> hits,
                             uint32_t layerMask) {
    // The shorter span sets the number of rays: 40 rays with room for 32 hits casts 32. Entries of
    // hits beyond that number are not touched.
    const size_t count = std::min(rays.size(), hits.size());
    for (size_t i = 0; i < count; ++i) hits[i] = RaycastHit{};
    if (!impl_ || count == 0) return 0;
    Flush();

    // One query of the box around every ray finds each leaf any of them can reach. The leaves
    // come in the order the broad phase's own ray walk meets them (both walks take the second
    // child first, the dynamic set before the static one), so even a tie between two objects at
    // the same distance goes the same way as a single Raycast.
    btVector3 lo = ToBt(origin), hi = lo;
    for (size_t i = 0; i < count; ++i) {
        const float len = glm::length(rays[i].direction);
        if (!(len > 1e-12f) || !(rays[i].maxDistance > 0.0f)) continue;
        const btVector3 to = ToBt(origin + rays[i].direction / len * std::min(rays[i].maxDistance, 1.0e5f));
        // The box starts as the origin alone and grows to each end point. Unusable rays are
        // skipped here and again below, and their hits keep the null collider.
        lo.setMin(to);
        hi.setMax(to);
    }
    std::vector<const btDbvtNode*>& leaves = impl_->fanCandidates;
    leaves.clear();
    LeafCollector collect;
    collect.out = &leaves;
    const btDbvtVolume box = btDbvtVolume::FromMM(lo, hi);
    for (btDbvt& set : impl_->broadphase.m_sets) set.collideTVNoStackAlloc(set.m_root, box, impl_->queryStack, collect);

    int hitCount = 0;
    const btVector3 from = ToBt(origin);
    for (size_t i = 0; i < count; ++i) {
        const float len = glm::length(rays[i].direction);
        if (!(len > 1e-12f) || !(rays[i].maxDistance > 0.0f)) continue;
        const float reach = std::min(rays[i].maxDistance, 1.0e5f);
        const btVector3 to = ToBt(origin + rays[i].direction / len * reach);
        // The same leaf test as the broad phase's ray walk, so exactly the same objects are tried.
        btVector3 dir = (to - from).normalized();
        // A ray parallel to an axis has a zero component, which gets a very large inverse in place
        // of a division by zero.
        const btVector3 inv(dir[0] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / dir[0],
                            dir[1] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / dir[1],
                            dir[2] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / dir[2]);
        const unsigned signs[3] = {inv[0] < 0.0f, inv[1] < 0.0f, inv[2] < 0.0f};
        // The direction has unit length, so this is the ray's length in metres, the unit in which
        // btRayAabb2 measures its limits.
        const btScalar lambdaMax = dir.dot(to - from);
        FilteredRayCallback cb(from, to, layerMask, nullptr);
        for (const btDbvtNode* leaf : leaves) {
            // Nothing can be closer than a hit at the origin itself, so the remaining leaves are
            // skipped.
            if (cb.m_closestHitFraction == 0.0f) break;
            btVector3 bounds[2] = {leaf->volume.Mins(), leaf->volume.Maxs()};
            btScalar tmin = 1.0f;
            if (!btRayAabb2(from, inv, signs, bounds, tmin, 0.0f, lambdaMax)) continue;
            const auto* proxy = static_cast<const btBroadphaseProxy*>(leaf->data);
            // The callback keeps the closest hit over all the leaves, so it is made anew for each
            // ray while the leaf list is shared.
            cb.TestObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        }
        if (!cb.hitShape_) continue;
        RaycastHit& hit = hits[i];
        hit.point = ToGlm(cb.hitPoint_);
        hit.normal = glm::normalize(ToGlm(cb.hitNormal_));
        hit.distance = cb.m_closestHitFraction * reach;
        hit.collider = cb.hitShape_->collider;
        hit.rigidbody = cb.hitShape_->owner ? cb.hitShape_->owner->rb : nullptr;
        hit.layer = hit.collider->gameObject()->layer();
        ++hitCount;
    }
    return hitCount;
}
