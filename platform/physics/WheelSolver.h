// The wheel model: per body, each wheel casts a ray down its suspension, the spring carries the
// wheel's share of the weight at its rest position, and the tyres' rolling and sideways impulses
// are solved together over a few passes so that four wheels on one body agree.
#pragma once

#include <cstdint>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include "platform/physics/FilteredRayCallback.h"
#include "platform/physics/PhysicsInternal.h"

class WheelSolver {
public:
    /// Runs one step of `dt` for the wheels of `body`: each wheel's ray meets the solid colliders
    /// its layer collides with (`layerMatrix` rows). Kinematic bodies only probe the ground.
    void Solve(btDbvtBroadphase& broadphase, PhysicsBody& body, float dt, const uint32_t* layerMatrix);

    /// Suspension shares (kg) that balance `mass` over wheel mounts at (x, z) in the body's
    /// centre-of-mass frame; written into `out`.
    static void SprungMasses(const float* x, const float* z, int n, float mass, float* out);

    /// Grip coefficient of a friction curve at a slip speed (m/s).
    static float Grip(const struct WheelFrictionCurve& curve, float slip);

private:
    struct Contact {
        WheelCollider* wheel = nullptr;
        btVector3 mount, up, forward;
        float x = 0, z = 0;         // mount in the centre-of-mass frame
        float sprung = 0;
        bool grounded = false;
        btVector3 point, normal, fwd, side;
        btVector3 relLong, relLat;  // application points from the centre of mass
        btRigidBody* ground = nullptr;
        const btRigidBody* groundBody = nullptr;  // any body under the wheel, kinematic too: its motion
        PhysicsShape* groundShape = nullptr;
        float load = 0;             // suspension force (N)
        float radius = 0.5f, travel = 0.3f, inertia = 1.0f;
        btVector3 groundVelLong{0, 0, 0}, groundVelLat{0, 0, 0};
        float massLong = 0, massLat = 0;
        float budgetLong = 0, budgetLat = 0, invBudgetLong = 0, invBudgetLat = 0;
        float invMassLong = 0, inertiaOverRadius = 0, invRollDenom = 0;
        float brake = 0;            // brake angular impulse available this step
        float momentum = 0;         // wheel angular momentum after the motor, before the tyre
        float accLong = 0, accLat = 0;
        bool sliding = false;
    };
    /// The body's motion while the tyres are solved; applied to Bullet once at the end.
    struct Motion;

    std::vector<Contact> contacts_;
    std::vector<float> scratch_;
    std::vector<const btCollisionObject*> candidates_;
    btAlignedObjectArray<const btDbvtNode*> stack_;
};
