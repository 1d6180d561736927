// Bullet-side records of the physics world. Included by the physics sources only: nothing
// outside platform/physics sees Bullet.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Object.h"
#include "platform/physics/PhysicsWorld.h"

class Collider;
class Rigidbody;
class Transform;
class WheelCollider;
struct PhysicsBody;

inline btVector3 ToBt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
inline glm::vec3 ToGlm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline glm::quat ToGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }

/// What a Bullet collision object's user index says its user pointer is.
enum : int { kBodyObject = 1, kShapeObject = 2 };

/// One collider in the world: a child of its body's compound, or an object of its own
/// (static colliders and every trigger).
struct PhysicsShape {
    Collider* collider = nullptr;
    const Transform* transform = nullptr;       // the collider's, cached for the per-step scan
    uint64_t serial = 0;                        // registration order, keeps compounds stable
    size_t index = 0;                           // position in the world's list
    PhysicsBody* owner = nullptr;               // body it moves with; null when static
    std::unique_ptr<btCollisionShape> shape;    // null when the collider has nothing to collide
    std::unique_ptr<btTriangleMesh> mesh;       // storage of a mesh shape
    std::unique_ptr<btCollisionObject> object;  // own object (static or trigger)
    int childIndex = -1;                        // index in the owner's compound
    btTransform local = btTransform::getIdentity();  // pose in the owner's centre-of-mass frame
    uint64_t poseVersion = 0;                   // Transform version the static pose was taken at
    glm::vec3 scale{1.0f};                      // scale the shape was built with
    bool trigger = false;
    bool needsShape = true;                     // parameters changed
    bool needsOwner = true;                     // hierarchy or bodies changed
};

/// One wheel and the state the tyre solver keeps between iterations.
struct PhysicsWheel {
    WheelCollider* wheel = nullptr;
    PhysicsBody* owner = nullptr;
    bool needsOwner = true;
    bool reportedBadInput = false;
};

/// One rigid body: a Bullet body whose shape is a compound of its solid colliders.
struct PhysicsBody {
    Rigidbody* rb = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<PhysicsShape*> solids;   // compound children, in order
    std::vector<PhysicsShape*> triggers; // trigger colliders that move with the body
    std::vector<PhysicsWheel*> wheels;
    glm::vec3 com{0.0f};                 // centre of mass in use, body-local
    uint64_t writtenVersion = 0;         // Transform version after the world last wrote it
    bool needsCompound = true;
    bool needsProps = true;
    bool kinematic = false;              // as applied to Bullet
    // Motion going into the last step, before its contacts pushed back: what a hit reports.
    btVector3 approachLinear{0, 0, 0}, approachAngular{0, 0, 0};
    // Interpolation: the Transform's world pose after the step before the last and after the
    // last one, and the blend between them shown from the end of the steps to the end of frame.
    glm::vec3 previousPosition{0.0f}, stepPosition{0.0f};
    glm::quat previousRotation{1.0f, 0.0f, 0.0f, 0.0f}, stepRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool hasHistory = false;             // both poses are valid
    bool blended = false;                // the Transform was given a blended pose
    uint64_t blendVersion = 0;           // Transform version right after that
    /// The Transform shows the blend, untouched by game code since.
    bool ShowsBlend() const;
};

/// The shape record a contact or ray touched: a compound child by index, or an own object.
PhysicsShape* ShapeOf(const btCollisionObject* o, int childIndex);
/// The body record of a Bullet object (a body, or a trigger moving with one), or null.
PhysicsBody* BodyOf(const btCollisionObject* o);
