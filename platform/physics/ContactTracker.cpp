/*
 * Collect turns Bullet's manifolds into a sorted list of points, groups them into collider pairs
 * and compares these with the pairs of the step before to make events. Dispatch then sends each
 * event to both sides through SendSide. Events refer to their points by index into points_, so
 * Dispatch has to run before the next Collect refills that list. Pairs and targets are held as Ref
 * handles and resolved again when used, because a handler may destroy objects halfway through.
 */
#include "platform/physics/ContactTracker.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Rigidbody.h"

namespace {
// Points closer than this count as touching (Bullet keeps points a little apart too).
constexpr float kTouchDistance = 0.01f;

// Slot in the upper 32 bits, generation in the lower: slot 3, generation 2 gives
// 0x0000000300000002. A collider that reuses a slot under another generation gets a different key
// and is not mistaken for the earlier one.
uint64_t KeyOf(const Collider* c) { return (uint64_t(c->Slot()) << 32) | c->Generation(); }

// Velocity of a side at a contact point as the two met: a dynamic body's motion before the step's
// contacts stopped it (a crash at speed must not read as a touch), a kinematic one's as it moves.
btVector3 VelocityAt(const btCollisionObject* o, const btVector3& p) {
    const PhysicsBody* pb = BodyOf(o);
    // Anything without a Bullet body, such as static scenery, counts as standing still.
    if (!pb || !pb->body) return btVector3(0, 0, 0);
    const btRigidBody& b = *pb->body;
    const btVector3 rel = p - b.getCenterOfMassPosition();
    if (pb->kinematic) return b.getVelocityInLocalPoint(rel);
    // Linear velocity plus spin cross lever arm: (0, 0, 10) with spin (0, 2, 0) at offset (1, 0,
    // 0) gives (0, 0, 8).
    return pb->approachLinear + pb->approachAngular.cross(rel);
}

// Order by a, then b, then non-trigger before trigger. The sort and the merge walk in Collect must
// share this order. As the trigger flag is part of the identity, a pair whose flag changes ends as
// one kind and begins as the other.
bool LessPair(uint64_t a0, uint64_t b0, bool t0, uint64_t a1, uint64_t b1, bool t1) {
    if (a0 != a1) return a0 < a1;
    if (b0 != b1) return b0 < b1;
    return t0 < t1;
}
}  // namespace

// Reserves room up front so that ordinary steps need not grow the lists.
ContactTracker::ContactTracker() {
    points_.reserve(256);
    current_.reserve(128);
    previous_.reserve(128);
    events_.reserve(128);
    targets_.reserve(32);
    collision_.contacts.reserve(16);
}

// With previous_ empty, pairs that still touch at the next Collect are reported as Enter again.
void ContactTracker::Clear() {
    points_.clear();
    current_.clear();
    previous_.clear();
    events_.clear();
}

void ContactTracker::Collect(btCollisionDispatcher& dispatcher,
                             bool (*allowed)(const btCollisionObject*, const btCollisionObject*)) {
    points_.clear();
    uint32_t seq = 0;
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int count = m->getNumContacts();
        if (count == 0) continue;
        const btCollisionObject* oa = m->getBody0();
        const btCollisionObject* ob = m->getBody1();
        if (!allowed(oa, ob)) continue;
        for (int j = 0; j < count; ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            if (p.getDistance() > kTouchDistance) continue;
            PhysicsShape* sa = ShapeOf(oa, p.m_index0);
            PhysicsShape* sb = ShapeOf(ob, p.m_index1);
            if (!sa || !sb || sa == sb || !sa->collider || !sb->collider) continue;
            PointRec r;
            r.ca = sa->collider;
            r.cb = sb->collider;
            r.a = KeyOf(r.ca);
            r.b = KeyOf(r.cb);
            r.trigger = sa->trigger || sb->trigger;
            // Numbers the points in reading order, to break ties in the sort below.
            r.seq = seq++;
            const btVector3 pa = p.getPositionWorldOnA(), pb = p.getPositionWorldOnB();
            const btVector3 mid = (pa + pb) * 0.5f;
            btVector3 n = p.m_normalWorldOnB;  // from b toward a
            btVector3 rel = VelocityAt(ob, mid) - VelocityAt(oa, mid);
            // Bullet may list the two objects either way round. Putting the smaller key first
            // gives a pair one identity in every step; the normal and relative velocity depend on
            // the order and are negated with it, while separation and impulse are plain scalars
            // and stay.
            if (r.b < r.a) {
                std::swap(r.a, r.b);
                std::swap(r.ca, r.cb);
                n = -n;
                rel = -rel;
            }
            r.point = ToGlm(mid);
            r.normal = ToGlm(n);
            r.separation = p.getDistance();
            r.impulse = p.getAppliedImpulse();
            r.relativeVelocity = ToGlm(rel);
            points_.push_back(r);
        }
    }
    // std::sort is not stable, so seq keeps the points of a pair in reading order. SendSide relies
    // on this when it takes the relative velocity from the first point.
    std::sort(points_.begin(), points_.end(), [](const PointRec& x, const PointRec& y) {
        if (x.a != y.a || x.b != y.b || x.trigger != y.trigger) return LessPair(x.a, x.b, x.trigger, y.a, y.b, y.trigger);
        return x.seq < y.seq;
    });

    current_.clear();
    // Equal pairs are now adjacent, so a pair needs only a start and a count: points of pairs X,
    // X, Y give X first 0, count 2 and Y first 2, count 1.
    for (uint32_t i = 0; i < points_.size(); ++i) {
        const PointRec& r = points_[i];
        if (!current_.empty()) {
            Pair& last = current_.back();
            if (last.a == r.a && last.b == r.b && last.trigger == r.trigger) { ++last.count; continue; }
        }
        Pair p;
        p.a = r.a;
        p.b = r.b;
        p.trigger = r.trigger;
        p.ca = r.ca;
        p.cb = r.cb;
        p.first = i;
        p.count = 1;
        current_.push_back(p);
    }

    // Both lists are sorted: one merge walk finds what began, went on and ended.
    events_.clear();
    size_t i = 0, j = 0;
    // With P, Q now and Q, R before, the walk yields Enter P, Stay Q, Exit R.
    while (i < current_.size() || j < previous_.size()) {
        if (j == previous_.size() ||
            (i < current_.size() && LessPair(current_[i].a, current_[i].b, current_[i].trigger,
                                             previous_[j].a, previous_[j].b, previous_[j].trigger))) {
            events_.push_back({Phase::Enter, current_[i++]});
        } else if (i == current_.size() ||
                   LessPair(previous_[j].a, previous_[j].b, previous_[j].trigger,
                            current_[i].a, current_[i].b, current_[i].trigger)) {
            // An ended pair comes from the old list, and its first index refers to points already
            // overwritten. A count of zero keeps SendSide from reading them.
            Event e{Phase::Exit, previous_[j++]};
            e.pair.count = 0;
            events_.push_back(e);
        } else {
            // Takes the current copy, not the previous one, since only its first and count match
            // this step's points.
            events_.push_back({Phase::Stay, current_[i++]});
            ++j;
        }
    }
    // This step becomes the one to compare with next time; the old list's storage is reused as
    // current_, which Collect clears before filling.
    std::swap(previous_, current_);
}

// Side a is told before side b. Each call resolves the handles afresh, so a collider lost during
// the first call silences the second.
void ContactTracker::Dispatch() {
    for (const Event& e : events_) {
        SendSide(e, true);
        SendSide(e, false);
    }
}

void ContactTracker::SendSide(const Event& e, bool sideA) {
    const Ref<Collider>& selfRef = sideA ? e.pair.ca : e.pair.cb;
    const Ref<Collider>& otherRef = sideA ? e.pair.cb : e.pair.ca;
    Collider* self = selfRef.Get();
    Collider* other = otherRef.Get();
    if (!self || !other) return;

    // Callbacks go to the collider's object and, when the collider moves with a body on another
    // object, to the body's object too. A copy of the component list guards against handlers.
    targets_.clear();
    GameObject* own = self->gameObject();
    if (own && own->activeInHierarchy())
        for (const auto& c : own->components()) targets_.emplace_back(c.get());
    // Without a shape there is no known owner, so only the collider's own object is told.
    Rigidbody* body = self->shape_ && self->shape_->owner ? self->shape_->owner->rb : nullptr;
    // When body and collider share an object, its components are already listed and must not be
    // called twice.
    if (body && body->gameObject() != own && body->gameObject()->activeInHierarchy())
        for (const auto& c : body->gameObject()->components()) targets_.emplace_back(c.get());
    if (targets_.empty()) return;

    if (!e.pair.trigger) {
        collision_.contacts.clear();
        collision_.collider = other;
        collision_.gameObject = other->gameObject();
        collision_.transform = other->transform();
        collision_.rigidbody = other->shape_ && other->shape_->owner ? other->shape_->owner->rb : nullptr;
        collision_.relativeVelocity = glm::vec3(0.0f);
        collision_.impulse = glm::vec3(0.0f);
        // Points are stored as seen from a, with the normal toward a and the velocity of b
        // relative to a. Side b needs both reversed.
        const float sign = sideA ? 1.0f : -1.0f;
        for (uint32_t k = 0; k < e.pair.count; ++k) {
            const PointRec& r = points_[e.pair.first + k];
            ContactPoint cp;
            cp.point = r.point;
            cp.normal = r.normal * sign;
            cp.separation = r.separation;
            cp.thisCollider = self;
            cp.otherCollider = other;
            collision_.contacts.push_back(cp);
            // Sums the impulses along the normals: 3 and 5 on normal (0, 1, 0) give (0, 8, 0) for
            // side a and (0, -8, 0) for side b.
            collision_.impulse += cp.normal * r.impulse;
            if (k == 0) collision_.relativeVelocity = r.relativeVelocity * sign;
        }
    }

    for (const Ref<Component>& ref : targets_) {
        Component* c = ref.Get();
        // Looked up before each call, since the previous handler may have destroyed either object.
        // A lost target is skipped, but losing the other collider ends the round, as there is
        // nothing left to report.
        Collider* o = otherRef.Get();
        if (!o) return;
        if (!c) continue;
        if (e.pair.trigger) {
            switch (e.phase) {
                case Phase::Enter: c->OnTriggerEnter(*o); break;
                case Phase::Stay: c->OnTriggerStay(*o); break;
                case Phase::Exit: c->OnTriggerExit(*o); break;
            }
        } else {
            switch (e.phase) {
                case Phase::Enter: c->OnCollisionEnter(collision_); break;
                case Phase::Stay: c->OnCollisionStay(collision_); break;
                case Phase::Exit: c->OnCollisionExit(collision_); break;
            }
        }
    }
}
