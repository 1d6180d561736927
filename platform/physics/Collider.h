// Colliders: the shapes of bodies and static scenery, and trigger volumes that only report
// overlaps. A collider belongs to the nearest Rigidbody up its hierarchy; without one it is static.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"

class Rigidbody;
struct PhysicsShape;

/// Base of every collider. Size fields are in the object's local units; the Transform's scale
/// applies on top.
class Collider : public Component {
    COMPONENT_CLASS(Collider);
    Collider() = default;
    ~Collider() override;

    /// A trigger reports OnTriggerEnter / Stay / Exit and never blocks bodies, rays or wheels.
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool on);
    /// Offset of the shape's centre from the object's origin, local space.
    glm::vec3 center() const { return center_; }
    void SetCenter(const glm::vec3& c);
    /// Surface friction coefficient (combined with the other surface by their mean).
    float friction() const { return friction_; }
    void SetFriction(float f);
    /// Bounciness 0..1.
    float bounciness() const { return bounciness_; }
    void SetBounciness(float b);

    /// The body this collider moves with, or null for a static collider.
    Rigidbody* attachedRigidbody() const;
    /// True while the collider takes part in the simulation.
    bool isSimulated() const { return shape_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    PhysicsShape* shape_ = nullptr;  // owned by the physics world

protected:
    /// Shape parameters changed: rebuild before the next step.
    void MarkShapeDirty();

private:
    bool isTrigger_ = false;
    glm::vec3 center_{0.0f};
    float friction_ = 0.6f;
    float bounciness_ = 0.0f;
};

/// A box of `size` (full extents).
class BoxCollider : public Collider {
    COMPONENT_CLASS(BoxCollider);
    glm::vec3 size() const { return size_; }
    void SetSize(const glm::vec3& s);

private:
    glm::vec3 size_{1.0f};
};

class SphereCollider : public Collider {
    COMPONENT_CLASS(SphereCollider);
    float radius() const { return radius_; }
    void SetRadius(float r);

private:
    float radius_ = 0.5f;
};

/// A capsule along a local axis (direction 0 = x, 1 = y, 2 = z); height includes both caps.
class CapsuleCollider : public Collider {
    COMPONENT_CLASS(CapsuleCollider);
    float radius() const { return radius_; }
    void SetRadius(float r);
    float height() const { return height_; }
    void SetHeight(float h);
    int32_t direction() const { return direction_; }
    void SetDirection(int32_t axis);

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int32_t direction_ = 1;
};

/// An endless flat ground through the object's origin (plus center), facing its local +y.
/// Always static: on a body it is ignored with an error.
class PlaneCollider : public Collider {
    COMPONENT_CLASS(PlaneCollider);
};

/// A triangle mesh in local coordinates (three indices a triangle). Static unless convex;
/// a convex mesh collider uses the hull of the vertices and may belong to a body.
class MeshCollider : public Collider {
    COMPONENT_CLASS(MeshCollider);
    bool convex() const { return convex_; }
    void SetConvex(bool on);
    const std::vector<glm::vec3>& vertices() const { return vertices_; }
    void SetVertices(const std::vector<glm::vec3>& v);
    /// Three vertex indices a triangle; a mesh with an index outside the vertices is reported
    /// and not simulated.
    const std::vector<int32_t>& triangles() const { return triangles_; }
    void SetTriangles(const std::vector<int32_t>& t);
    void SetMesh(std::vector<glm::vec3> vertices, std::vector<int32_t> triangles);

private:
    bool convex_ = false;
    std::vector<glm::vec3> vertices_;
    std::vector<int32_t> triangles_;
};

/// One point of a contact, in world space.
struct ContactPoint {
    glm::vec3 point{0.0f};
    /// Points from the other collider toward this one.
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    /// Negative while the shapes overlap (m).
    float separation = 0.0f;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

/// What OnCollisionEnter / Stay / Exit receive. Pointers are valid during the call only.
struct Collision {
    /// The other collider, its object, body (null when static) and transform.
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Rigidbody* rigidbody = nullptr;
    Transform* transform = nullptr;
    /// Velocity of the other side relative to this one at the first contact point (m/s).
    glm::vec3 relativeVelocity{0.0f};
    /// Total impulse of the contact this step (N·s), pushing this side.
    glm::vec3 impulse{0.0f};
    /// Empty on exit.
    std::vector<ContactPoint> contacts;

    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int i) const { return contacts[static_cast<size_t>(i)]; }
};
