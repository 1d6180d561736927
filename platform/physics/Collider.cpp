/*
 * Setters clean their value, store it in a field and call MarkShapeDirty, which passes the change
 * to PhysicsWorld only while shape_ is set. Before that the value just waits in the field.
 * Enabling hands the collider to the world; disabling, OnDestroy and the destructor take it out
 * again, guarded by the same pointer. The Bind functions expose the getters and setters as named
 * properties, so a value set through a property gets the same cleaning and the same dirty mark as
 * a direct call.
 */
#include "platform/physics/Collider.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

REGISTER_COMPONENT(Collider);
REGISTER_COMPONENT(BoxCollider);
REGISTER_COMPONENT(SphereCollider);
REGISTER_COMPONENT(CapsuleCollider);
REGISTER_COMPONENT(PlaneCollider);
REGISTER_COMPONENT(MeshCollider);

void Collider::Bind(ClassBinder<Collider>& b) {
    b.Inherit<Component>();
    b.Property("isTrigger", &Collider::isTrigger, &Collider::SetIsTrigger);
    b.Property("center", &Collider::center, &Collider::SetCenter);
    b.Property("friction", &Collider::friction, &Collider::SetFriction);
    b.Property("bounciness", &Collider::bounciness, &Collider::SetBounciness);
}
void BoxCollider::Bind(ClassBinder<BoxCollider>& b) {
    b.Inherit<Collider>();
    b.Property("size", &BoxCollider::size, &BoxCollider::SetSize);
}
void SphereCollider::Bind(ClassBinder<SphereCollider>& b) {
    b.Inherit<Collider>();
    b.Property("radius", &SphereCollider::radius, &SphereCollider::SetRadius);
}
void CapsuleCollider::Bind(ClassBinder<CapsuleCollider>& b) {
    b.Inherit<Collider>();
    b.Property("radius", &CapsuleCollider::radius, &CapsuleCollider::SetRadius);
    b.Property("height", &CapsuleCollider::height, &CapsuleCollider::SetHeight);
    b.Property("direction", &CapsuleCollider::direction, &CapsuleCollider::SetDirection);
}
void PlaneCollider::Bind(ClassBinder<PlaneCollider>& b) { b.Inherit<Collider>(); }
void MeshCollider::Bind(ClassBinder<MeshCollider>& b) {
    b.Inherit<Collider>();
    b.Property("convex", &MeshCollider::convex, &MeshCollider::SetConvex);
    b.Property("vertices", &MeshCollider::vertices, &MeshCollider::SetVertices);
    b.Property("triangles", &MeshCollider::triangles, &MeshCollider::SetTriangles);
}

// Last chance to leave the world: shapes point back at their collider, so one left behind would
// refer to a destroyed object.
Collider::~Collider() {
    if (shape_) PhysicsWorld::Get().RemoveCollider(this);
}
void Collider::SetIsTrigger(bool on) { isTrigger_ = on; MarkShapeDirty(); }
void Collider::SetCenter(const glm::vec3& c) { center_ = c; MarkShapeDirty(); }
// Limited from below only: -0.5 becomes 0, while 1.5 stays 1.5.
void Collider::SetFriction(float f) { friction_ = std::max(f, 0.0f); MarkShapeDirty(); }
void Collider::SetBounciness(float b) { bounciness_ = std::clamp(b, 0.0f, 1.0f); MarkShapeDirty(); }
Rigidbody* Collider::attachedRigidbody() const {
    if (shape_) {
        // Flush can change shape_, so it is tested again before use. If it has become null, the
        // search up the hierarchy below answers instead.
        PhysicsWorld::Get().Flush();
        if (shape_) return shape_->owner ? shape_->owner->rb : nullptr;
    }
    // Without a shape the answer comes from the hierarchy, starting at the collider's own object.
    // A Rigidbody whose body_ is null is passed over and the walk goes on to the parent.
    for (const Transform* t = transform(); t; t = t->parent())
        if (Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>(); rb && rb->body_) return rb;
    return nullptr;
}
void Collider::MarkShapeDirty() {
    if (shape_) PhysicsWorld::Get().ColliderChanged(this);
}
void Collider::OnEnable() { PhysicsWorld::Get().AddCollider(this); }
void Collider::OnDisable() { if (shape_) PhysicsWorld::Get().RemoveCollider(this); }
void Collider::OnDestroy() { if (shape_) PhysicsWorld::Get().RemoveCollider(this); }

// A mirrored size counts as its positive one: (-2, 1, 3) is stored as (2, 1, 3).
void BoxCollider::SetSize(const glm::vec3& s) { size_ = glm::abs(s); MarkShapeDirty(); }
void SphereCollider::SetRadius(float r) { radius_ = std::max(r, 0.0f); MarkShapeDirty(); }
void CapsuleCollider::SetRadius(float r) { radius_ = std::max(r, 0.0f); MarkShapeDirty(); }
void CapsuleCollider::SetHeight(float h) { height_ = std::max(h, 0.0f); MarkShapeDirty(); }
// Out-of-range axes go to the nearest valid one: -1 becomes 0 (x) and 5 becomes 2 (z).
void CapsuleCollider::SetDirection(int32_t axis) { direction_ = std::clamp(axis, 0, 2); MarkShapeDirty(); }
void MeshCollider::SetConvex(bool on) { convex_ = on; MarkShapeDirty(); }
void MeshCollider::SetVertices(const std::vector<glm::vec3>& v) { vertices_ = v; MarkShapeDirty(); }
void MeshCollider::SetTriangles(const std::vector<int32_t>& t) { triangles_ = t; MarkShapeDirty(); }
// Replaces both lists before the one dirty mark, so the world is never told of new vertices while
// the old indices are still in place, as can happen with two separate setter calls.
void MeshCollider::SetMesh(std::vector<glm::vec3> vertices, std::vector<int32_t> triangles) {
    vertices_ = std::move(vertices);
    triangles_ = std::move(triangles);
    MarkShapeDirty();
}
