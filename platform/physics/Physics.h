// Scene queries and global settings of the physics world: ray casts, overlap queries, gravity
// and the layer collision matrix.
#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include <glm/glm.hpp>

class Collider;
class Rigidbody;
class GameObject;
class Transform;

/// The first thing a ray met.
struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    /// From the ray origin to the point (m).
    float distance = 0.0f;
    Collider* collider = nullptr;
    /// Body of the collider, null when static.
    Rigidbody* rigidbody = nullptr;
    /// Layer of the collider's object.
    int layer = 0;

    GameObject* gameObject() const;
    Transform* transform() const;
};

/// One ray of a fan: a direction (need not be unit length) and how far it reaches (m).
struct FanRay {
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
    float maxDistance = 0.0f;
};

class Physics {
public:
    static constexpr uint32_t AllLayers = 0xffffffffu;
    static constexpr uint32_t DefaultRaycastLayers = AllLayers;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    /// Casts a ray from `origin` along `direction` (need not be unit length) up to `maxDistance`
    /// metres and reports the closest non-trigger collider on a layer in `layerMask`.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                        RaycastHit& hit, uint32_t layerMask = DefaultRaycastLayers);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction,
                        float maxDistance = Infinity, uint32_t layerMask = DefaultRaycastLayers);

    /// Casts rays from one origin and gives each exactly the hit Raycast would give it (the
    /// closest non-trigger collider on a layer in `layerMask`; `collider` null where the ray met
    /// nothing); returns how many rays hit. One broad-phase query of the rays' bounds finds what
    /// they can reach and each ray is tested against that alone, so a fan of forty rays costs
    /// a few single rays. Allocates nothing once warm.
    static int RaycastFan(const glm::vec3& origin, std::span<const FanRay> rays, std::span<RaycastHit> hits,
                          uint32_t layerMask = DefaultRaycastLayers);

    /// Non-trigger colliders on a layer in `layerMask` whose bounding boxes reach into the
    /// sphere; appends to `results` (cleared first). A cheap "is anything near" test.
    static int OverlapSphere(const glm::vec3& center, float radius, std::vector<Collider*>& results,
                             uint32_t layerMask = DefaultRaycastLayers);

    /// Layers a and b (0..31) no longer touch (or touch again); rays are not affected.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);

    /// Gravity in m/s²; (0, -9.81, 0) by default.
    static glm::vec3 gravity();
    static void SetGravity(const glm::vec3& g);
};
