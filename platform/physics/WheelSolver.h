// The wheel model: per body, each wheel casts a ray down its suspension, the spring carries the
// wheel's share of the weight at its rest position, and the tyres' rolling and sideways impulses
// are solved together over a few passes so that four wheels on one body agree.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/physics/PhysicsInternal.h"

class WheelSolver {
public:
    /// Runs one step of `dt` for the wheels of `body`; rays go through `world`, on the layers in
    /// `mask` of each wheel's layer. Kinematic bodies only probe the ground.
    void Solve(btCollisionWorld& world, PhysicsBody& body, float dt, const uint32_t* layerMatrix);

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
        PhysicsShape* groundShape = nullptr;
        float load = 0;             // suspension force (N)
        float radius = 0.5f, inertia = 1.0f;
        float massLong = 0, massLat = 0;
        float budgetLong = 0, budgetLat = 0;
        float brake = 0;            // brake angular impulse available this step
        float momentum = 0;         // wheel angular momentum after the motor, before the tyre
        float accLong = 0, accLat = 0;
        bool sliding = false;
    };
    std::vector<Contact> contacts_;
    std::vector<float> scratch_;
};
