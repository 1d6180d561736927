#include "platform/physics/WheelSolver.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

namespace {
constexpr int kIterations = 8;
constexpr float kSettled = 1e-3f;  // N·s: a pass that changes no tyre by more has converged
constexpr float kTwoPi = 6.28318530718f;

float InverseMassAlong(const btRigidBody& b, const btVector3& rel, const btVector3& dir) {
    const btVector3 lin = dir * b.getLinearFactor();
    const btVector3 rxd = rel.cross(dir);
    const btVector3 ang = (b.getInvInertiaTensorWorld() * rxd) * b.getAngularFactor();
    return b.getInvMass() * lin.dot(dir) + ang.dot(rxd);
}
}  // namespace


float WheelSolver::Grip(const WheelFrictionCurve& c, float slip) {
    float value;
    if (slip <= c.extremumSlip) value = c.extremumValue;
    else if (slip >= c.asymptoteSlip || c.asymptoteSlip <= c.extremumSlip) value = c.asymptoteValue;
    else {
        const float t = (slip - c.extremumSlip) / (c.asymptoteSlip - c.extremumSlip);
        value = c.extremumValue + (c.asymptoteValue - c.extremumValue) * t;
    }
    return std::max(0.0f, value * c.stiffness);
}

void WheelSolver::SprungMasses(const float* x, const float* z, int n, float mass, float* out) {
    if (n <= 0) return;
    // Least-norm shares m_i with sum m_i = M, sum m_i x_i = 0, sum m_i z_i = 0 (moments about the
    // centre of mass): m = A^T (A A^T)^-1 (M, 0, 0), A's rows (1), (x_i), (z_i). A small ridge
    // keeps two wheels in a line, or one, solvable.
    double s = n, sx = 0, sz = 0, sxx = 0, sxz = 0, szz = 0;
    for (int i = 0; i < n; ++i) {
        sx += x[i]; sz += z[i]; sxx += double(x[i]) * x[i]; sxz += double(x[i]) * z[i]; szz += double(z[i]) * z[i];
    }
    const double eps = 1e-6 * (1.0 + sxx + szz);
    const double a[3][3] = {{s + eps, sx, sz}, {sx, sxx + eps, sxz}, {sz, sxz, szz + eps}};
    // First column of the inverse, times M (the right-hand side is (M, 0, 0)).
    const double c00 = a[1][1] * a[2][2] - a[1][2] * a[2][1];
    const double c10 = -(a[1][0] * a[2][2] - a[1][2] * a[2][0]);
    const double c20 = a[1][0] * a[2][1] - a[1][1] * a[2][0];
    const double det = a[0][0] * c00 + a[0][1] * c10 + a[0][2] * c20;
    double sum = 0;
    for (int i = 0; i < n; ++i) {
        double m = mass / n;
        if (std::abs(det) > 1e-12) m = mass * (c00 + c10 * x[i] + c20 * z[i]) / det;
        out[i] = static_cast<float>(std::max(0.0, m));
        sum += out[i];
    }
    for (int i = 0; i < n; ++i) out[i] = sum > 1e-9 ? static_cast<float>(out[i] * mass / sum) : mass / n;
}

struct WheelSolver::Motion {
    btVector3 v, w;
    btVector3 linFactor, angFactor;
    btMatrix3x3 invInertia;
    float invMass;

    btVector3 At(const btVector3& rel) const { return v + w.cross(rel); }
    void Push(const btVector3& impulse, const btVector3& rel) {
        v += impulse * linFactor * invMass;
        w += (invInertia * rel.cross(impulse)) * angFactor;
    }
    float InverseMassAlong(const btVector3& rel, const btVector3& dir) const {
        const btVector3 rxd = rel.cross(dir);
        return invMass * (dir * linFactor).dot(dir) + ((invInertia * rxd) * angFactor).dot(rxd);
    }
};


namespace {
/// Collects the broadphase proxies in a box, without the heap.
struct CandidateCollector : public btDbvt::ICollide {
    std::vector<const btCollisionObject*>* out = nullptr;
    const btCollisionObject* ignore = nullptr;
    void Process(const btDbvtNode* leaf) override {
        const auto* proxy = static_cast<const btBroadphaseProxy*>(leaf->data);
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == ignore) return;
        if (o->getUserIndex() == kShapeObject && static_cast<const PhysicsShape*>(o->getUserPointer())->trigger) return;
        out->push_back(o);
    }
};

// A torque or setting that is not a number (a division by zero upstream) would poison the body and
// the broadphase; it is taken as 0 and reported once per wheel.
void SanitizeInputs(PhysicsWheel& pw) {
    WheelCollider& w = *pw.wheel;
    float* values[] = {&w.motorTorque, &w.brakeTorque, &w.steerAngle, &w.radius, &w.mass, &w.suspensionDistance,
                       &w.suspensionSpring.spring, &w.suspensionSpring.damper, &w.suspensionSpring.targetPosition,
                       &w.forceAppPointDistance, &w.rollInfluence, &w.rollingResistance, &w.wheelDampingRate};
    const char* names[] = {"motorTorque", "brakeTorque", "steerAngle", "radius", "mass", "suspensionDistance",
                           "suspensionSpring.spring", "suspensionSpring.damper", "suspensionSpring.targetPosition",
                           "forceAppPointDistance", "rollInfluence", "rollingResistance", "wheelDampingRate"};
    for (size_t i = 0; i < std::size(values); ++i) {
        if (std::isfinite(*values[i])) continue;
        if (!pw.reportedBadInput) {
            pw.reportedBadInput = true;
            Log::Error("WheelCollider on '" + w.gameObject()->name() + "': " + names[i] + " is " +
                       std::to_string(*values[i]) + "; taken as 0");
        }
        *values[i] = 0.0f;
    }
}

btVector3 VelocityOf(const btRigidBody* b, const btVector3& p) {
    return b ? b->getVelocityInLocalPoint(p - b->getCenterOfMassPosition()) : btVector3(0, 0, 0);
}
}  // namespace

void WheelSolver::Solve(btDbvtBroadphase& broadphase, PhysicsBody& pb, float dt, const uint32_t* layerMatrix) {
    btRigidBody& rb = *pb.body;
    const bool dynamic = !pb.kinematic;
    const btTransform& frame = rb.getWorldTransform();
    const btVector3 com = frame.getOrigin();
    const float bodyMass = pb.rb->mass();
    const btVector3 gravity = rb.getGravity();

    contacts_.clear();
    btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
    for (PhysicsWheel* pw : pb.wheels) {
        Contact c;
        c.wheel = pw->wheel;
        WheelCollider& w = *c.wheel;
        SanitizeInputs(*pw);
        const Transform* t = w.transform();
        c.mount = ToBt(t->TransformPoint(w.center));
        c.up = ToBt(t->up()).normalized();
        c.forward = ToBt(t->forward());
        c.radius = std::max(w.radius, 0.01f);
        c.travel = std::max(w.suspensionDistance, 0.0f);
        const btVector3 local = frame.invXform(c.mount);
        c.x = local.x();
        c.z = local.z();
        const btVector3 end = c.mount - c.up * (c.travel + c.radius);
        lo.setMin(c.mount); lo.setMin(end);
        hi.setMax(c.mount); hi.setMax(end);
        contacts_.push_back(c);
    }
    const int n = static_cast<int>(contacts_.size());
    scratch_.resize(static_cast<size_t>(3 * n));
    for (int i = 0; i < n; ++i) { scratch_[i] = contacts_[i].x; scratch_[n + i] = contacts_[i].z; }
    SprungMasses(scratch_.data(), scratch_.data() + n, n, bodyMass, scratch_.data() + 2 * n);
    for (int i = 0; i < n; ++i) contacts_[i].sprung = scratch_[2 * n + i];

    // One broadphase query for all the body's wheel rays; each ray then tests only those.
    candidates_.clear();
    CandidateCollector collect;
    collect.out = &candidates_;
    collect.ignore = &rb;
    const btDbvtVolume box = btDbvtVolume::FromMM(lo - btVector3(0.01f, 0.01f, 0.01f), hi + btVector3(0.01f, 0.01f, 0.01f));
    for (btDbvt& set : broadphase.m_sets) set.collideTVNoStackAlloc(set.m_root, box, stack_, collect);

    Motion m;
    m.v = rb.getLinearVelocity();
    m.w = rb.getAngularVelocity();
    m.linFactor = rb.getLinearFactor();
    m.angFactor = rb.getAngularFactor();
    m.invInertia = rb.getInvInertiaTensorWorld();
    m.invMass = rb.getInvMass();
    // Suspension and slip are measured on the motion at the start of the step, the same for every
    // wheel: measured after the wheels before it had pushed, a wheel's damper would see their push.
    const Motion start = m;

    // Rays, suspension, and the tyre frames.
    for (Contact& c : contacts_) {
        WheelCollider& w = *c.wheel;
        c.inertia = std::max(0.5f * std::max(w.mass, 0.0f) * c.radius * c.radius, 0.05f);
        w.sprungMass_ = c.sprung;

        const btVector3 to = c.mount - c.up * (c.travel + c.radius);
        FilteredRayCallback ray(c.mount, to, layerMatrix[w.gameObject()->layer() & 31], &rb);
        for (const btCollisionObject* o : candidates_) ray.TestObject(o);
        if (!ray.hitShape_) {
            w.grounded_ = false;
            w.extension_ = c.travel;
            continue;
        }
        c.grounded = true;
        c.groundShape = ray.hitShape_;
        c.point = ray.hitPoint_;
        c.normal = ray.hitNormal_.normalized();
        const float reach = ray.m_closestHitFraction * (c.travel + c.radius);
        const float extension = reach - c.radius;  // below 0: compressed past the stop
        w.extension_ = std::clamp(extension, 0.0f, c.travel);
        w.grounded_ = true;
        // The tyre grips a moving ground (a kinematic platform too); only a dynamic one is pushed back.
        if (PhysicsBody* gb = BodyOf(ray.m_collisionObject)) {
            c.groundBody = gb->body.get();
            if (!gb->kinematic) c.ground = gb->body.get();
        }

        // Tyre frame: rolling direction is the steered forward laid onto the ground.
        const float steer = w.steerAngle * 0.0174532925f;
        btVector3 fwd = c.forward.rotate(c.up, steer);
        fwd -= c.normal * fwd.dot(c.normal);
        if (fwd.length2() < 1e-8f) fwd = c.normal.cross(ToBt(w.transform()->right()));
        c.fwd = fwd.normalized();
        c.side = c.normal.cross(c.fwd).normalized();

        WheelHit& hit = w.hit_;
        hit.point = ToGlm(c.point);
        hit.normal = ToGlm(c.normal);
        hit.forwardDir = ToGlm(c.fwd);
        hit.sidewaysDir = ToGlm(c.side);
        hit.collider = c.groundShape->collider;
        hit.force = 0.0f;
        if (!dynamic) continue;

        c.relLong = c.point - com;
        // The suspension pushes along the ground's normal: a body standing tilted on its springs
        // gets no sideways push that the tyres would have to hold.
        const float vUp = (start.At(c.relLong) - VelocityOf(c.groundBody, c.point)).dot(c.normal);

        // Suspension: the wheel's share of the weight at the rest position, the spring about it,
        // and the damper (never more than stops the motion in one step).
        const JointSpring& s = w.suspensionSpring;
        const float rest = std::clamp(s.targetPosition, 0.0f, 1.0f) * c.travel;
        const float weight = c.sprung * std::max(0.0f, -gravity.dot(c.normal));
        const float dampLimit = c.sprung * std::abs(vUp) / dt;
        const float damping = std::clamp(-std::max(s.damper, 0.0f) * vUp, -dampLimit, dampLimit);
        float force = weight + std::max(s.spring, 0.0f) * (rest - w.extension_) + damping;
        if (extension < 0.0f) {
            // Past the bump stop: stop the approach and push back out over a few steps.
            force += c.sprung * (std::max(0.0f, -vUp) / dt - extension / (dt * dt) * 0.2f);
        }
        force = std::max(force, 0.0f);
        c.load = force;
        hit.force = force;
        const btVector3 impulse = c.normal * (force * dt);
        m.Push(impulse, c.relLong);
        if (c.ground) c.ground->applyImpulse(-impulse, c.point - c.ground->getCenterOfMassPosition());

        // Sideways force acts higher up: at forceAppPointDistance, then most of the way to the
        // centre of mass's height, so that cornering leans the body only by rollInfluence.
        btVector3 latPoint = c.point + c.up * w.forceAppPointDistance;
        latPoint += c.up * ((1.0f - std::clamp(w.rollInfluence, 0.0f, 1.0f)) * (com - latPoint).dot(c.up));
        c.relLat = latPoint - com;
        float kLong = m.InverseMassAlong(c.relLong, c.fwd);
        float kLat = m.InverseMassAlong(c.relLat, c.side);
        if (c.ground) {
            const btVector3 gc = c.ground->getCenterOfMassPosition();
            kLong += InverseMassAlong(*c.ground, c.point - gc, c.fwd);
            kLat += InverseMassAlong(*c.ground, latPoint - gc, c.side);
        }
        c.massLong = kLong > 1e-12f ? 1.0f / kLong : 0.0f;
        c.massLat = kLat > 1e-12f ? 1.0f / kLat : 0.0f;
        c.invMassLong = kLong;
        c.inertiaOverRadius = c.inertia / c.radius;
        c.invRollDenom = c.massLong > 0.0f ? 1.0f / (c.radius + c.inertia / (c.radius * c.massLong)) : 0.0f;

        const float vLong = (start.At(c.relLong) - VelocityOf(c.groundBody, c.point)).dot(c.fwd);
        const float vLat = (start.At(c.relLat) - VelocityOf(c.groundBody, latPoint)).dot(c.side);
        const float omega = w.angularVelocity_;
        c.budgetLong = Grip(w.forwardFriction, std::abs(vLong - omega * c.radius)) * force * dt;
        c.budgetLat = Grip(w.sidewaysFriction, std::abs(vLat)) * force * dt;
        // A tyre with no grip in a direction passes nothing that way (the huge factor clamps it).
        c.invBudgetLong = c.budgetLong > 0.0f ? 1.0f / c.budgetLong : 1e9f;
        c.invBudgetLat = c.budgetLat > 0.0f ? 1.0f / c.budgetLat : 1e9f;
        c.brake = (std::max(w.brakeTorque, 0.0f) + std::max(w.rollingResistance, 0.0f) * force * c.radius) * dt;
        c.momentum = c.inertia * omega + w.motorTorque * dt;
        c.groundVelLong = VelocityOf(c.groundBody, c.point);
        c.groundVelLat = VelocityOf(c.groundBody, latPoint);
    }

    if (dynamic) {
        // Gravity is added by the step that follows; the tyres must already hold this step's pull
        // down a slope, or a parked car creeps downhill by g * dt * sin(slope) every step.
        const btVector3 fall = gravity * dt * m.linFactor;
        m.v += fall;
        // Passes over the tyres; each computes a tyre's total impulse against the body's motion
        // without it, then applies the change, so that the wheels settle on a shared answer.
        for (int it = 0; it < kIterations; ++it) {
            float change = 0.0f;
            // Alternate the order of the wheels, so that no side of the car is served first.
            for (int k = 0; k < n; ++k) {
                Contact& c = contacts_[static_cast<size_t>(it % 2 == 0 ? k : n - 1 - k)];
                if (!c.grounded || c.load <= 0.0f) continue;
                const float vLong = (m.At(c.relLong) - c.groundVelLong).dot(c.fwd);
                const float vLat = (m.At(c.relLat) - c.groundVelLat).dot(c.side);
                float lon = 0.0f;
                if (c.massLong > 0.0f) {
                    // Rolling: the tyre impulse that leaves wheel and ground moving together, with
                    // the brake holding the wheel still when it can, slipping at its torque when not.
                    const float vOther = vLong - c.accLong * c.invMassLong;
                    const float stop = -c.massLong * vOther;
                    if (std::abs(stop * c.radius - c.momentum) <= c.brake) {
                        lon = stop;
                    } else {
                        const float free = (c.momentum - c.inertiaOverRadius * vOther) * c.invRollDenom;
                        const float brake = vOther + free * c.invMassLong >= 0.0f ? -c.brake : c.brake;
                        lon = (c.momentum + brake - c.inertiaOverRadius * vOther) * c.invRollDenom;
                    }
                }
                float lat = -c.massLat * vLat + c.accLat;
                // Friction ellipse: beyond the grip the tyre slides at the edge of it.
                const float nx = lon * c.invBudgetLong, ny = lat * c.invBudgetLat;
                const float len2 = nx * nx + ny * ny;
                c.sliding = len2 > 1.0f;
                if (c.sliding) {
                    const float inv = 1.0f / std::sqrt(len2);
                    lon = nx * inv * c.budgetLong;
                    lat = ny * inv * c.budgetLat;
                }
                const float dLon = lon - c.accLong, dLat = lat - c.accLat;
                change = std::max(change, std::abs(dLon) + std::abs(dLat));
                c.accLong = lon;
                c.accLat = lat;
                m.Push(c.fwd * dLon, c.relLong);
                m.Push(c.side * dLat, c.relLat);
            }
            if (change < kSettled) break;
        }
        // The body takes the sum; a body under a wheel takes the opposite.
        rb.setLinearVelocity(m.v - fall);
        rb.setAngularVelocity(m.w);
        for (const Contact& c : contacts_) {
            if (!c.ground || !c.grounded) continue;
            const btVector3 gc = c.ground->getCenterOfMassPosition();
            c.ground->applyImpulse(-c.fwd * c.accLong, c.point - gc);
            c.ground->applyImpulse(-c.side * c.accLat, c.relLat + com - gc);
        }
    }

    // Wheel spin: rolling with the ground while the tyre grips, else from its own torques.
    for (Contact& c : contacts_) {
        WheelCollider& w = *c.wheel;
        float omega = w.angularVelocity_;
        if (!dynamic) {
            // A frozen (kinematic) body keeps its wheels' spin as it was.
        } else if (!c.grounded || c.load <= 0.0f) {
            const float I = std::max(0.5f * std::max(w.mass, 0.0f) * c.radius * c.radius, 0.05f);
            omega += w.motorTorque * dt / I;
            omega /= 1.0f + std::max(w.wheelDampingRate, 0.0f) * dt / I;
            const float brake = std::max(w.brakeTorque, 0.0f) * dt / I;
            omega = std::abs(omega) <= brake ? 0.0f : omega - std::copysign(brake, omega);
            w.hit_.forwardSlip = 0.0f;
            w.hit_.sidewaysSlip = 0.0f;
        } else {
            const btVector3 v = m.At(c.relLong) - c.groundVelLong;
            const float vLong = v.dot(c.fwd);
            if (!c.sliding) {
                omega = vLong / c.radius;
            } else {
                // Sliding: the body took the edge of the grip; the wheel itself is pulled toward
                // rolling with the ground by the tyre (up to its rolling grip) and held by the
                // brake, so a free wheel keeps rolling, a braked one locks, a driven one spins.
                omega = c.momentum / c.inertia;
                const float tyre = c.budgetLong * c.radius;
                if (c.brake >= tyre) {
                    const float hold = (c.brake - tyre) / c.inertia;
                    omega = std::abs(omega) <= hold ? 0.0f : omega - std::copysign(hold, omega);
                } else {
                    const float pull = tyre - c.brake;
                    omega += std::clamp(c.inertia * (vLong / c.radius - omega), -pull, pull) / c.inertia;
                }
            }
            w.hit_.forwardSlip = omega * c.radius - vLong;
            w.hit_.sidewaysSlip = v.dot(c.side);
        }
        w.angularVelocity_ = omega;
        w.rpm_ = omega * 60.0f / kTwoPi;
        w.rollAngle_ = std::fmod(w.rollAngle_ + omega * dt * 57.2957795f, 360.0f);
    }
}
