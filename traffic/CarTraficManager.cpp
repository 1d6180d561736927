/*
 * Drives a traffic car in fixed physics steps. Each step picks the way-point, casts the ray fans,
 * turns the results into brake, throttle and steering requests, and then writes torques and angles
 * to the wheels. The requests are rebuilt every step, while throttle and steering carry over and
 * change gradually. Contact with the player's car suspends the whole step through bCollide until a
 * coroutine clears it. Awake must find at least two way-points, or the car is parked for good.
 */
#include "traffic/CarTraficManager.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "core/Smoothing.h"
#include "driving/InGameMain.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

REGISTER_COMPONENT(CarTraficManager);

namespace {
// From rest, full throttle takes ten steps.
constexpr float kThrottleStep = 0.1f;        // throttle change per physics step
constexpr float kSteerDeadZone = 0.5f;       // bearing (degrees) that needs no steering
constexpr float kBehindAngle = 90.0f;        // a way-point this far off the heading lies behind
constexpr float kContactWait = 2.0f;         // seconds after a contact with the player ends
constexpr char kPlayerCarTag[] = "CarControlObject";

// Paths already reported as unusable: several cars share a path, the warning names it once.
std::vector<Ref<GameObject>> gReportedPaths;

glm::vec3 Flat(const glm::vec3& v) { return glm::vec3(v.x, 0.0f, v.z); }

glm::vec3 Yawed(const glm::vec3& v, float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f)) * v;
}

uint32_t MaskOf(const std::vector<std::string>& names) {
    uint32_t mask = 0;
    // Masking with 31 keeps the shift in range: layer 33 would set bit 1. RaycastForward folds hit
    // layers the same way, so both sides match. An empty list gives 0, which matches nothing.
    for (const std::string& n : names) mask |= 1u << (Layers::NameToLayer(n) & 31);
    return mask;
}
}  // namespace

void CarTraficManager::Bind(ClassBinder<CarTraficManager>& b) {
    b.Inherit<Component>();
    b.Field("FrontLeftWheel", &CarTraficManager::FrontLeftWheel);
    b.Field("FrontRightWheel", &CarTraficManager::FrontRightWheel);
    b.Field("BackLeftWheel", &CarTraficManager::BackLeftWheel);
    b.Field("BackRightWheel", &CarTraficManager::BackRightWheel);
    b.Field("GearRatio", &CarTraficManager::GearRatio);
    b.Field("idleBrakeTorque", &CarTraficManager::idleBrakeTorque);
    b.Field("MassCenter", &CarTraficManager::MassCenter);
    b.Field("EngineTorque", &CarTraficManager::EngineTorque);
    b.Field("MaxEngineRPM", &CarTraficManager::MaxEngineRPM);
    b.Field("EngineRPM", &CarTraficManager::EngineRPM);
    b.Field("speed", &CarTraficManager::speed);
    b.Field("brakeTorque", &CarTraficManager::brakeTorque);
    b.Field("MaxSteeringAngle", &CarTraficManager::MaxSteeringAngle);
    b.Field("bBreak", &CarTraficManager::bBreak);
    b.Field("bGas", &CarTraficManager::bGas);
    b.Field("bTurnLeft", &CarTraficManager::bTurnLeft);
    b.Field("bTurnRight", &CarTraficManager::bTurnRight);
    b.Field("speedButtons", &CarTraficManager::speedButtons);
    b.Field("steerButtons", &CarTraficManager::steerButtons);
    b.Field("steeringSteps", &CarTraficManager::steeringSteps);
    b.Field("forwardStartDistance", &CarTraficManager::forwardStartDistance);
    b.Field("rayStartOffsetUp", &CarTraficManager::rayStartOffsetUp);
    b.Field("farRayAngle", &CarTraficManager::farRayAngle);
    b.Field("nearRayAngle", &CarTraficManager::nearRayAngle);
    b.Field("rayCastAngleStep", &CarTraficManager::rayCastAngleStep);
    b.Field("farRayDistance", &CarTraficManager::farRayDistance);
    b.Field("nearRayDistance", &CarTraficManager::nearRayDistance);
    b.Field("rayFarLayerMask", &CarTraficManager::rayFarLayerMask);
    b.Field("rayNearLayerMask", &CarTraficManager::rayNearLayerMask);
    b.Field("SplineRoot", &CarTraficManager::SplineRoot);
    b.Field("NextPathPoint", &CarTraficManager::NextPathPoint);
    b.Field("CarInitPoint", &CarTraficManager::CarInitPoint);
    b.Field("distanceRefPoint", &CarTraficManager::distanceRefPoint);
    b.Field("minDistance", &CarTraficManager::minDistance);
    b.Field("AutoClose", &CarTraficManager::AutoClose);
    b.Field("bCollide", &CarTraficManager::bCollide);
    b.Field("mTransforms", &CarTraficManager::mTransforms);
    b.Field("bpause", &CarTraficManager::bpause);
    b.Field("curAngle", &CarTraficManager::curAngle);
    b.Field("engineSound", &CarTraficManager::engineSound);
    b.Field("engineMinPitch", &CarTraficManager::engineMinPitch);
    b.Field("engineMaxPitch", &CarTraficManager::engineMaxPitch);
    b.Property("IsParked", &CarTraficManager::IsParked);
    b.Message("OnPauseGame", &CarTraficManager::OnPauseGame);
    b.Message("OnResumeGame", &CarTraficManager::OnResumeGame);
    b.Message("SetHitSoundVolume", &CarTraficManager::SetHitSoundVolume);
}

void CarTraficManager::SetHitSoundVolume(float volume) {
    AudioSource* s = engineSound.Get();
    if (!s) return;
    // A negative value means the source's own volume has not been taken yet. Keeping it stops
    // repeated calls from compounding: with 0.8, a call with 0.5 gives 0.4, and a later 1.0 gives
    // 0.8 again.
    if (engineVolume_ < 0.0f) engineVolume_ = s->volume;
    s->volume = engineVolume_ * std::clamp(volume, 0.0f, 1.0f);
}

// ---- Creation ----

void CarTraficManager::Awake() {
    // Brakes go on before the path is checked, so the car is held from the start either way.
    SetAllBrakes(idleBrakeTorque);
    mTransforms = GetTransforms();
    if (mTransforms.size() < 2) {
        ParkOnBadPath();
        return;
    }
    const int32_t n = static_cast<int32_t>(mTransforms.size());
    // The second modulo handles negative starts, since % keeps the sign: with 5 points, -1 gives
    // (-1 + 5) % 5 = 4, the last point.
    NextPathPoint = ((CarInitPoint % n) + n) % n;
    UpdateLayerMasks();
}

std::vector<Ref<Transform>> CarTraficManager::GetTransforms() const {
    std::vector<Ref<Transform>> points;
    const GameObject* root = SplineRoot.Get();
    if (!root) return points;
    const Transform* t = root->transform();
    for (int i = 0; i < t->childCount(); ++i) {
        Transform* c = t->GetChild(i);
        if (c->gameObject()->activeInHierarchy()) points.emplace_back(c);
    }
    return points;
}

void CarTraficManager::ParkOnBadPath() {
    parked_ = true;
    SetAllBrakes(brakeTorque);
    GameObject* path = SplineRoot.Get();
    // A car without a path is named itself, as there is no shared path object to report once.
    if (!path) {
        Log::Warning("Traffic car '" + gameObject()->name() + "' has no path; it stays parked");
        return;
    }
    for (const Ref<GameObject>& r : gReportedPaths)
        if (r.Get() == path) return;
    // Drops entries whose path object is gone, so the list does not grow with dead references.
    std::erase_if(gReportedPaths, [](const Ref<GameObject>& r) { return !r; });
    gReportedPaths.emplace_back(path);
    Log::Warning("Traffic path '" + path->name() + "' has " + std::to_string(mTransforms.size()) +
                 " way-point(s), at least 2 are needed; its cars stay parked");
}

// ---- Physics step ----

Rigidbody* CarTraficManager::body() {
    // Looked up once, even when there is no body; callers must check for null.
    if (!bodyLooked_) {
        body_ = gameObject()->GetComponent<Rigidbody>();
        bodyLooked_ = true;
    }
    return body_.Get();
}

// FixedUpdate uses the wheels without further null checks, so all four must be set.
bool CarTraficManager::HasWheels() const { return FrontLeftWheel && FrontRightWheel && BackLeftWheel && BackRightWheel; }

void CarTraficManager::SetAllBrakes(float torque) {
    for (WheelCollider* w : {FrontLeftWheel.Get(), FrontRightWheel.Get(), BackLeftWheel.Get(), BackRightWheel.Get()})
        if (w) w->brakeTorque = torque;
}

void CarTraficManager::FixedUpdate() {
    if (parked_) {
        // Held where it stands: the standing brake of a car set down without a path is too weak
        // on a slope.
        SetAllBrakes(brakeTorque);
        return;
    }
    // Nothing is written to the wheels here, so they keep their last torques and angles. The
    // driving scene's hold works differently: it goes through SimulateAI and brakes.
    if (bpause || bCollide) return;
    Rigidbody* rb = body();
    if (!rb || !HasWheels()) return;
    if (GameObject* mc = MassCenter.Get()) {
        const glm::vec3 com = mc->transform()->localPosition();
        if (rb->centerOfMass() != com) rb->SetCenterOfMass(com);
    }

    // Must come first: the code below applies the bBreak, speedButtons and steerButtons it sets.
    SimulateAI();

    WheelCollider* rl = BackLeftWheel.Get();
    WheelCollider* rr = BackRightWheel.Get();
    // The cast truncates, so anything below 1 m/s counts as standing. The request is then dropped
    // for the rest of the step and the rear wheels are released, while the front wheels keep the
    // torque SimulateAI gave them.
    if (static_cast<int>(glm::length(rb->velocity())) == 0 && bBreak) {
        bBreak = false;
        rl->brakeTorque = rr->brakeTorque = 0.0f;
    }
    // Mean rear wheel speed times the gear. With the defaults, 25 rpm at the wheels is 250, the
    // limit.
    EngineRPM = GearRatio * (rl->rpm() + rr->rpm()) * 0.5f;
    // Cuts the throttle to zero rather than capping it; it then builds up again from there in
    // steps. Rolling backwards gives a negative figure and does not trigger this.
    if (EngineRPM > MaxEngineRPM) speedButtons = 0.0f;
    if (bBreak) {
        rl->motorTorque = rr->motorTorque = 0.0f;
        rl->brakeTorque = rr->brakeTorque = brakeTorque;
    } else {
        // At full throttle the defaults give 2500 / 10 = 250 N·m on each rear wheel.
        rl->motorTorque = rr->motorTorque = speedButtons * (EngineTorque / GearRatio);
    }
    FrontLeftWheel->steerAngle = FrontRightWheel->steerAngle = steerButtons * MaxSteeringAngle;
    CalculateSpeed();

    if (AudioSource* s = engineSound.Get()) {
        // Uses the magnitude, so rolling backwards raises the pitch too. At half of MaxEngineRPM
        // the defaults give 0.7 + 0.8 * 0.5 = 1.1.
        const float load = MaxEngineRPM > 0.0f ? std::clamp(std::abs(EngineRPM) / MaxEngineRPM, 0.0f, 1.0f) : 0.0f;
        s->pitch = engineMinPitch + (engineMaxPitch - engineMinPitch) * load;
    }
}

void CarTraficManager::CalculateSpeed() {
    const WheelCollider* rl = BackLeftWheel.Get();
    const WheelCollider* rr = BackRightWheel.Get();
    // Checked again because this method is public and can be called without FixedUpdate's wheel
    // test.
    if (!rl || !rr || rl->radius <= 0.0f) return;
    const float averageRearRpm = (rl->rpm() + rr->rpm()) * 0.5f;
    speed = averageRearRpm / rl->radius * 2.0f * 3.6f * 60.0f / 1000.0f;
}

void CarTraficManager::SimulateAI() {
    // FollowPath still sees the previous step's curAngle, which is recomputed further down.
    // RaycastForward resets bBreak and bGas, so the overrides below have to follow it.
    FollowPath();
    RaycastForward();
    // The driving scene holds the traffic while it is paused or a window is open.
    if (InGameMain::ShouldStopTraffic()) {
        bBreak = true;
        bGas = false;
    }
    const int32_t count = static_cast<int32_t>(mTransforms.size());
    // False once an open path has run out, and also when the way-point's object no longer exists.
    const bool onPath = NextPathPoint >= 0 && NextPathPoint < count && mTransforms[NextPathPoint];
    if (!onPath) {
        // The end of an open path: the car stops there and waits with its wheels straight.
        bGas = false;
        bBreak = true;
    }

    if (onPath) {
        const Transform* ref = distanceRefPoint ? distanceRefPoint.Get() : transform();
        const glm::vec3 r = ref->position();
        const glm::vec3 w = mTransforms[NextPathPoint]->position();
        // The position comes from the reference point, but the heading is the car's own. Both
        // vectors are flattened, so slopes do not affect the bearing.
        curAngle = SignedAngle(Flat(transform()->forward()), Flat(w - r));
    } else {
        curAngle = 0.0f;
    }

    bTurnLeft = curAngle > kSteerDeadZone;
    bTurnRight = curAngle < -kSteerDeadZone;
    // The wheels already point further than the bearing asks, so they unwind instead. At a 10°
    // bearing with steering 0.5 and a 25° maximum, 12.5° exceeds 10° and the steering falls to
    // 0.4.
    if (std::abs(curAngle) < std::abs(MaxSteeringAngle * steerButtons)) bTurnLeft = bTurnRight = false;

    if (bTurnRight) {
        steerButtons = std::min(steerButtons + steeringSteps, 1.0f);
    } else if (bTurnLeft) {
        steerButtons = std::max(steerButtons - steeringSteps, -1.0f);
    } else {
        if (steerButtons > 0.0f) steerButtons -= steeringSteps;
        if (steerButtons < 0.0f) steerButtons += steeringSteps;
        // Snaps to the centre; otherwise a remainder smaller than a step would swing around zero.
        // 0.05 goes to -0.05, back to 0.05, and then to 0 here.
        if (std::abs(steerButtons) <= steeringSteps) steerButtons = 0.0f;
    }

    if (bGas && !bBreak) {
        speedButtons = std::min(speedButtons + kThrottleStep, 1.0f);
        SetAllBrakes(0.0f);
    } else if (bGas && bBreak) {
        // Adding and removing a step holds the throttle at up to 0.9: 0.5 stays 0.5, while 1.0 is
        // capped first and drops to 0.9. This case arises when only the near fan reports
        // something, such as a wall.
        speedButtons = std::max(std::min(speedButtons + kThrottleStep, 1.0f) - kThrottleStep, 0.0f);
        SetAllBrakes(brakeTorque);
    } else if (bBreak) {
        speedButtons = std::max(speedButtons - kThrottleStep, 0.0f);
        SetAllBrakes(brakeTorque);
    } else {
        // Coasting: the far fan saw something but the near fan did not, so the throttle eases off
        // against the light idle brake.
        if (speedButtons > 0.0f) speedButtons -= kThrottleStep;
        if (speedButtons < 0.0f) speedButtons += kThrottleStep;
        SetAllBrakes(idleBrakeTorque);
    }
}

void CarTraficManager::FollowPath() {
    const int32_t count = static_cast<int32_t>(mTransforms.size());
    // On an open path the index stops at count, and this test then keeps it there.
    if (count < 2 || NextPathPoint < 0 || NextPathPoint >= count || !mTransforms[NextPathPoint]) return;
    const Transform* ref = distanceRefPoint ? distanceRefPoint.Get() : transform();
    const glm::vec3 d = Flat(mTransforms[NextPathPoint]->position() - ref->position());
    // A point more than 90° off the heading is skipped, so the car does not turn back for one it
    // has missed. At most one point is passed per step, and curAngle starts at 0, so the first
    // step skips nothing by bearing.
    if (glm::length(d) < minDistance || std::abs(curAngle) > kBehindAngle) {
        ++NextPathPoint;
        if (NextPathPoint >= count && AutoClose) NextPathPoint = 0;
    }
}

float CarTraficManager::SignedAngle(const glm::vec3& a, const glm::vec3& b) {
    // The sign comes from the vertical part of the cross product. Facing (0,0,1), a target at
    // (-1,0,0) gives +1, hence +90 for left. Straight ahead or straight behind counts as positive.
    const float sign = b.z * a.x - b.x * a.z >= 0.0f ? 1.0f : -1.0f;
    return Smoothing::Angle(a, b) * sign;
}

// ---- Looking ahead ----

void CarTraficManager::UpdateLayerMasks() {
    farMask_ = MaskOf(rayFarLayerMask);
    nearMask_ = MaskOf(rayNearLayerMask);
    // The list sizes are remembered so that RaycastForward can notice added or removed names.
    farNames_ = rayFarLayerMask.size();
    nearNames_ = rayNearLayerMask.size();
}

void CarTraficManager::BuildFans() {
    // A step below one degree would never finish a fan.
    const int32_t step = std::max(rayCastAngleStep, 1);
    const glm::vec3 f = Flat(transform()->forward());
    // The fans follow the front wheels rather than the body, so the car looks into the curve:
    // steering 0.4 with a 25° maximum turns them 10° to the right.
    const glm::vec3 ahead = Yawed(f, MaxSteeringAngle * steerButtons);
    rays_.clear();
    // The far fan leaves out its last angle while the near fan includes it: with the defaults, -20
    // to 18 gives 20 rays and -20 to 20 gives 21.
    for (int32_t a = -farRayAngle; a < farRayAngle; a += step)
        rays_.push_back(FanRay{Yawed(ahead, static_cast<float>(a)), farRayDistance});
    // Marks where the near fan begins in the shared list; RaycastForward sorts hits by this index.
    farCount_ = static_cast<int>(rays_.size());
    for (int32_t a = -nearRayAngle; a <= nearRayAngle; a += step)
        rays_.push_back(FanRay{Yawed(ahead, static_cast<float>(a)), nearRayDistance});
    // One hit slot per ray, so both lists share an index.
    hits_.resize(rays_.size());
}

void CarTraficManager::RaycastForward() {
    // Starts from a clear road; hits can only take the throttle away or add the brake.
    bBreak = false;
    bGas = true;
    if (farNames_ != rayFarLayerMask.size() || nearNames_ != rayNearLayerMask.size()) UpdateLayerMasks();
    const glm::vec3 p = transform()->position();
    const glm::vec3 f = transform()->forward();
    // The forward offset follows the heading in x and z, but the height is added to the car's own
    // height, so pitch does not raise or lower the rays.
    const glm::vec3 origin(p.x + f.x * forwardStartDistance, p.y + rayStartOffsetUp, p.z + f.z * forwardStartDistance);
    BuildFans();
    Physics::RaycastFan(origin, rays_, hits_);
    for (int i = 0; i < static_cast<int>(hits_.size()); ++i) {
        const RaycastHit& h = hits_[static_cast<size_t>(i)];
        if (!h.collider) continue;
        const uint32_t bit = 1u << (h.layer & 31);
        // With the default lists and reaches, a car 20 m ahead only releases the throttle, and one
        // at 10 m also brakes. A wall is in the near list alone, so it brakes while bGas stays
        // set.
        if (i < farCount_) {
            if (farMask_ & bit) bGas = false;
        } else if (nearMask_ & bit) {
            bBreak = true;
        }
    }
}

// ---- Contact with the player's car ----

void CarTraficManager::Stop() {
    // Makes FixedUpdate skip its driving; the velocities are cleared as well because the body
    // would otherwise keep rolling.
    bCollide = true;
    if (Rigidbody* rb = body()) {
        rb->SetVelocity(glm::vec3(0.0f));
        rb->SetAngularVelocity(glm::vec3(0.0f));
    }
}

Routine CarTraficManager::Wait() {
    co_await WaitForSeconds{kContactWait};
    // If the cars are touching again by now, the next OnCollisionStay sets the flag once more.
    bCollide = false;
    if (Rigidbody* rb = body()) rb->SetIsKinematic(false);
}

void CarTraficManager::OnCollisionEnter(const Collision& c) {
    if (!c.gameObject || !c.gameObject->CompareTag(kPlayerCarTag)) return;
    // A car already held is not stopped again; OnCollisionStay keeps it still.
    if (!bCollide) Stop();
}

void CarTraficManager::OnCollisionStay(const Collision& c) {
    if (!c.gameObject || !c.gameObject->CompareTag(kPlayerCarTag)) return;
    bCollide = true;
    Rigidbody* rb = body();
    // Clears the velocity on every contact step, so the player's car cannot push this one along.
    // Kinematic bodies are left out, as their motion is not driven by velocity and forces.
    if (rb && !rb->isKinematic()) {
        rb->SetVelocity(glm::vec3(0.0f));
        rb->SetAngularVelocity(glm::vec3(0.0f));
    }
}

void CarTraficManager::OnCollisionExit(const Collision& c) {
    if (!c.gameObject || !c.gameObject->CompareTag(kPlayerCarTag)) return;
    // The delay runs from the end of contact, not its start, so a long touch holds the car
    // throughout.
    StartCoroutine(Wait());
}
