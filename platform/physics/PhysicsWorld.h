// The physics world: the engine module that owns the Bullet world, keeps it in step with the
// scene's bodies, colliders and wheels, runs one fixed step per physics step and reports contacts.
// Components register themselves; game code uses Rigidbody, the colliders and Physics instead.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Engine.h"

class Collider;
class Rigidbody;
class WheelCollider;
struct FanRay;
struct RaycastHit;

/// Counts of what the world holds, for tests, benchmarks and the developer overlay.
struct PhysicsStats {
    int bodies = 0;
    int staticColliders = 0;
    int triggers = 0;
    int wheels = 0;
    int contactPairs = 0;
    int64_t steps = 0;
    /// Heap allocations Bullet has made since start (every world, every query).
    int64_t bulletAllocations = 0;
};

class PhysicsWorld : public EngineModule {
public:
    /// The world, created and registered with the engine on first use.
    static PhysicsWorld& Get();

    void OnFixedStep() override;
    /// Shows the interpolated bodies between their last two steps (ShowInterpolatedPoses).
    void OnFixedStepsDone(float alpha) override;
    /// The last module call of a frame, after drawing: the step poses go back (RestoreStepPoses).
    void OnGUIEnd() override;
    void OnSceneUnload() override;
    void OnReset() override;

    /// Gives every interpolated body's Transform the pose `alpha` (0..1) of the way from the step
    /// before the last to the last step. Bodies game code has moved since the last step are left
    /// where they were put.
    void ShowInterpolatedPoses(float alpha);
    /// Puts the last step's pose back on every Transform that still shows a blend, so game code
    /// between frames and in FixedUpdate, and the next step, see the simulated pose.
    void RestoreStepPoses();

    /// One step of `dt` seconds: bodies and colliders synced in, wheels, Bullet, poses out,
    /// contact callbacks.
    void Step(float dt);
    /// Applies pending additions, removals and changes (done before every step and query).
    void Flush();

    // Registration, from the components' enable / disable / change hooks.
    void AddBody(Rigidbody* rb);
    void RemoveBody(Rigidbody* rb);
    void BodyChanged(Rigidbody* rb);
    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    void ColliderChanged(Collider* c);
    void AddWheel(WheelCollider* w);
    void RemoveWheel(WheelCollider* w);

    // Queries behind Physics and Rigidbody.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                 RaycastHit& hit, uint32_t layerMask);
    int RaycastFan(const glm::vec3& origin, std::span<const FanRay> rays, std::span<RaycastHit> hits,
                   uint32_t layerMask);
    int OverlapSphere(const glm::vec3& center, float radius, std::vector<Collider*>& results,
                      uint32_t layerMask);
    void SetLayerCollision(int a, int b, bool collide);
    bool LayersCollide(int a, int b) const;
    glm::vec3 gravity() const { return gravity_; }
    void SetGravity(const glm::vec3& g);

    PhysicsStats Stats() const;

    struct Impl;

private:
    PhysicsWorld();
    ~PhysicsWorld() override;
    void EnsureImpl();

    std::unique_ptr<Impl> impl_;
    uint32_t layerMatrix_[32];
    glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
    bool registered_ = false;
    int64_t steps_ = 0;
};
