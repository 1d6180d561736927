// Transform hierarchy with a cached world matrix per node.
#include "platform/engine/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

// Maintains a tree of poses in which each node stores its local position, rotation and scale and
// works out its world matrix on demand. A setter changes the local values and calls MarkDirty,
// which flags the node and everything below it; the next world read goes through UpdateWorld,
// which brings the ancestors up to date first. World-space setters convert their argument into the
// parent's space and store it as local values. A node is listed either in its parent's children
// or, without a parent, among the Engine's roots, and SetParent moves it between the two.
REGISTER_COMPONENT(Transform);

namespace {
// Shared by all transforms, so each marking gets a fresh number and a caller can detect a change
// by comparing versions.
uint64_t g_versionCounter = 1;
float WrapDegrees(float a) {
    // fmod keeps the sign, hence the added turn: -450 becomes -90, then 270. Values within 1e-4 of
    // a full turn snap to 0, so rounding noise does not show as 359.99997.
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    if (a >= 360.0f - 1e-4f || a == 0.0f) a = 0.0f;  // also turns -0 into 0
    return a;
}
}  // namespace

constexpr FieldRange kPositionRange{-Transform::kMaxCoordinate, Transform::kMaxCoordinate};
constexpr FieldRange kScaleRange{-Transform::kMaxScale, Transform::kMaxScale};

void Transform::Bind(ClassBinder<Transform>& b) {
    b.Inherit<Component>();
    // Files and scripts place things within a million metres of the origin.
    b.Property("position", &Transform::position, &Transform::SetPosition, kPositionRange);
    b.Property("localPosition", &Transform::localPosition, &Transform::SetLocalPosition, kPositionRange);
    b.Property("rotation", &Transform::rotation, &Transform::SetRotation);
    b.Property("localRotation", &Transform::localRotation, &Transform::SetLocalRotation);
    b.Property("eulerAngles", &Transform::eulerAngles, &Transform::SetEulerAngles);
    b.Property("localEulerAngles", &Transform::localEulerAngles, &Transform::SetLocalEulerAngles);
    b.Property("localScale", &Transform::localScale, &Transform::SetLocalScale, kScaleRange);
    // This and childCount are bound with a getter only, since both are derived from other state.
    b.Property("forward", &Transform::forward);
    b.Property("childCount", &Transform::childCount);
}

glm::quat Transform::Euler(const glm::vec3& d) {
    glm::vec3 r = glm::radians(d);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // The rightmost factor acts first: a vector is turned about Z, then X, then Y. ToEuler relies
    // on this order.
    return qy * qx * qz;
}

glm::vec3 Transform::ToEuler(const glm::quat& q) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[col][row]; rotation = Ry * Rx * Rz
    float sx = -m[2][1];
    // Rounding can push the sine slightly past 1, where asin would return NaN.
    sx = std::clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx), y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // With X near 90 or -90 degrees, Y and Z turn about the same axis and cannot be told
        // apart. Z is set to 0 and Y takes the whole turn: (90, 30, 10) comes back as about (90,
        // 20, 0), which is the same rotation.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
    return {WrapDegrees(deg.x), WrapDegrees(deg.y), WrapDegrees(deg.z)};
}

void Transform::MarkDirty() {
    dirty_ = true;
    version_ = ++g_versionCounter;
    // There is no early stop at a child that is already dirty, so the version of every descendant
    // moves on too.
    for (Transform* c : children_) c->MarkDirty();
}

void Transform::UpdateWorld() const {
    if (!dirty_) return;
    // Read from the right: scale, then rotate, then move.
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1.0f), localScale_);
    if (parent_) {
        // This call runs the parent's own UpdateWorld, so a chain of dirty ancestors is resolved
        // from the top down.
        world_ = parent_->localToWorldMatrix() * local;
        // Rotation is cached apart from the matrix, whose columns also contain scale.
        worldRotation_ = parent_->rotation() * localRotation_;
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
    }
    dirty_ = false;
}

uint64_t Transform::version() const { return version_; }

namespace {
// A pose that is not a number would spread through every child and body: it is refused.
template <class V> bool FinitePose(const V& v, const Transform* t, const char* what) {
    for (int i = 0; i < V::length(); ++i)
        if (!std::isfinite(v[i])) {
            Log::Error("Transform of '" + t->gameObject()->name() + "': " + what + " is not a number; ignored");
            return false;
        }
    return true;
}
}  // namespace

void Transform::SetLocalPosition(const glm::vec3& p) {
    if (!FinitePose(p, this, "position")) return;
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const glm::quat& q) {
    // A quaternion of length zero has no direction to normalize, so it is ignored and the old
    // rotation stays.
    if (!FinitePose(q, this, "rotation") || glm::dot(q, q) == 0.0f) return;
    localRotation_ = glm::normalize(q);
    MarkDirty();
}
void Transform::SetLocalScale(const glm::vec3& s) {
    if (!FinitePose(s, this, "scale")) return;
    localScale_ = s;
    MarkDirty();
}
glm::vec3 Transform::localEulerAngles() const { return ToEuler(localRotation_); }
void Transform::SetLocalEulerAngles(const glm::vec3& d) { SetLocalRotation(Euler(d)); }

glm::vec3 Transform::position() const { UpdateWorld(); return glm::vec3(world_[3]); }
void Transform::SetPosition(const glm::vec3& p) {
    if (parent_) SetLocalPosition(glm::vec3(parent_->worldToLocalMatrix() * glm::vec4(p, 1.0f)));
    else SetLocalPosition(p);
}
glm::quat Transform::rotation() const { UpdateWorld(); return worldRotation_; }
void Transform::SetRotation(const glm::quat& q) {
    // World rotation is parent times local, so the local part is the parent's inverse times the
    // wanted world rotation.
    if (parent_) SetLocalRotation(glm::inverse(parent_->rotation()) * q);
    else SetLocalRotation(q);
}
glm::vec3 Transform::eulerAngles() const { return ToEuler(rotation()); }
void Transform::SetEulerAngles(const glm::vec3& d) { SetRotation(Euler(d)); }
// Both parts first, then one walk down the children: a body moved every step has a whole car
// of transforms below it.
void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    if (parent_) {
        localPosition_ = glm::vec3(parent_->worldToLocalMatrix() * glm::vec4(p, 1.0f));
        localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * q);
    } else {
        localPosition_ = p;
        localRotation_ = glm::normalize(q);
    }
    // Both fields were written directly, bypassing the setters, so the subtree has to be flagged
    // here.
    MarkDirty();
}
glm::vec3 Transform::lossyScale() const {
    UpdateWorld();
    // Each column's length is the scale along that axis, so signs are lost: a local scale of -2 on
    // a root reads as 2.
    return {glm::length(glm::vec3(world_[0])), glm::length(glm::vec3(world_[1])), glm::length(glm::vec3(world_[2]))};
}

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

glm::mat4 Transform::localToWorldMatrix() const { UpdateWorld(); return world_; }
glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
glm::vec3 Transform::TransformPoint(const glm::vec3& p) const { return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f)); }
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const { return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.0f)); }
// Only rotation is applied, so the length is kept and neither scale nor position matters, unlike
// in TransformPoint.
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const { return rotation() * d; }
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(rotation()) * d; }

void Transform::Translate(const glm::vec3& delta, bool worldSpace) {
    // A local delta is turned by the rotation but not scaled, so its length is in world units.
    SetPosition(position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, bool worldSpace) {
    glm::quat r = Euler(eulerDegrees);
    // Multiplying on the left turns about the world axes, on the right about the node's own axes.
    if (worldSpace) SetRotation(r * rotation());
    else SetLocalRotation(localRotation_ * r);
}

void Transform::RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    glm::quat r = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    // The offset from the point is rotated and added back: around the origin, 90 degrees about Y
    // takes (1,0,0) to (0,0,-1). The axis must not be zero, because it is normalized.
    SetPosition(point + r * (position() - point));
    SetRotation(r * rotation());
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 f = target - position();
    // A target at the node's own position gives no direction, so the rotation stays as it is.
    if (glm::length(f) < 1e-6f) return;
    f = glm::normalize(f);
    glm::vec3 r = glm::cross(worldUp, f);
    // The cross product vanishes when looking straight along worldUp. With Y as up, Z then stands
    // in and yields a usable right vector.
    if (glm::length(r) < 1e-6f) r = glm::cross(glm::vec3(0, 0, 1), f);
    r = glm::normalize(r);
    glm::vec3 u = glm::cross(f, r);
    // The columns are where local X, Y and Z end up, so forward() points at the target afterwards.
    glm::mat3 m(r, u, f);
    SetRotation(glm::quat_cast(m));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_ || newParent == this) return;
    // MarkDirty, UpdateWorld and root walk the links without checking for loops, so they rely on
    // this test to terminate.
    if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
    if (newParent && newParent->gameObject() && newParent->gameObject()->IsBeingDestroyed()) {
        Log::Error("SetParent: " + newParent->gameObject()->name() + " is being destroyed; " + name() + " keeps its parent");
        return;
    }
    // The world pose is read before the links change, because afterwards it would be computed
    // through the new parent.
    glm::vec3 wp = position();
    glm::quat wr = rotation();
    glm::vec3 ws = lossyScale();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    } else if (gameObject()) {
        Engine::Get().RootChanged(gameObject(), false);
    }
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    else if (gameObject()) Engine::Get().RootChanged(gameObject(), true);
    if (worldPositionStays) {
        if (parent_) {
            glm::vec3 ps = parent_->lossyScale();
            // Divides the parent's scale out per axis: world scale 6 under a parent of scale 2
            // gives local 3. Where the parent's scale is 0 the world value is kept, avoiding a
            // division by zero.
            localScale_ = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z};
        } else {
            localScale_ = ws;
        }
        MarkDirty();
        // These setters convert the saved world pose against the new parent, so parent_ must
        // already be updated.
        SetRotation(wr);
        SetPosition(wp);
    } else {
        // The local values stay as they are, so the world pose follows the new parent and the
        // cached matrices are out of date.
        MarkDirty();
    }
    if (GameObject* go = gameObject()) {
        // A root counts as having an active parent, so moving out from under an inactive object
        // can make this one active in the hierarchy.
        bool parentActive = parent_ ? parent_->gameObject()->activeInHierarchy() : true;
        go->UpdateActiveInHierarchy(parentActive);
    }
}

int Transform::GetSiblingIndex() const {
    if (!parent_) {
        const auto& roots = Engine::Get().roots();
        auto it = std::find(roots.begin(), roots.end(), gameObject());
        return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
    }
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) { Engine::Get().MoveRoot(gameObject(), index); return; }
    auto& s = parent_->children_;
    // Removed first, so the index counts places among the other siblings: moving A to 2 in A, B, C
    // gives B, C, A.
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}
// For a child, the clamp in SetSiblingIndex turns this large index into the end of the list.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        // Empty parts are skipped, so a leading or doubled slash has no effect and an empty path
        // returns this node.
        if (part.empty() || part == ".") continue;
        if (part == "..") { cur = cur->parent_; if (!cur) return nullptr; continue; }
        const Transform* next = nullptr;
        // The first living child of that name in sibling order is taken; if the rest of the path
        // fails below it, a later child with the same name is not tried.
        for (const Transform* c : cur->children_)
            if (c->gameObject()->name() == part && c->gameObject()->IsAlive()) { next = c; break; }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<Transform*>(cur);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* other) const {
    // The walk starts at the node itself, so a node counts as its own child; a null argument gives
    // false.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}
