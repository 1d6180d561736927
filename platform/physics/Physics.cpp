/*
 * Forwards scene queries and global settings to the one PhysicsWorld, which the first call to Get
 * creates. No state is kept here, so the world's rules on ranges, masks and empty results apply
 * unchanged.
 */
#include "platform/physics/Physics.h"

#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

// A ray of a fan that met nothing leaves the collider null, and both helpers then give null.
GameObject* RaycastHit::gameObject() const { return collider ? collider->gameObject() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      RaycastHit& hit, uint32_t layerMask) {
    return PhysicsWorld::Get().Raycast(origin, direction, maxDistance, hit, layerMask);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t layerMask) {
    RaycastHit hit;
    return PhysicsWorld::Get().Raycast(origin, direction, maxDistance, hit, layerMask);
}

int Physics::RaycastFan(const glm::vec3& origin, std::span<const FanRay> rays, std::span<RaycastHit> hits,
                        uint32_t layerMask) {
    return PhysicsWorld::Get().RaycastFan(origin, rays, hits, layerMask);
}

int Physics::OverlapSphere(const glm::vec3& center, float radius, std::vector<Collider*>& results, uint32_t layerMask) {
    return PhysicsWorld::Get().OverlapSphere(center, radius, results, layerMask);
}

// The world stores which layers do collide, so the flag is inverted on the way in and again on the
// way out.
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) { PhysicsWorld::Get().SetLayerCollision(a, b, !ignore); }
bool Physics::GetIgnoreLayerCollision(int a, int b) { return !PhysicsWorld::Get().LayersCollide(a, b); }
glm::vec3 Physics::gravity() { return PhysicsWorld::Get().gravity(); }
void Physics::SetGravity(const glm::vec3& g) { PhysicsWorld::Get().SetGravity(g); }
