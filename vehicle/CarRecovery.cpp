/*
 * Decides when a stuck sweeper must be moved and puts it back on its wheels. Each physics step
 * tests height, tilt and wheel contact against running timers; those tests and the key polled per
 * frame all end in Recover. While the car drives upright on four wheels the step also records its
 * pose, which Recover uses when the scene's placement offers none. Recover clears the timers, so
 * every condition has to build up afresh.
 */
#include "vehicle/CarRecovery.h"

#include <cmath>

#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "vehicle/CarControll.h"
#include "vehicle/RecoveryPlacement.h"

REGISTER_COMPONENT(CarRecovery);

namespace {
const MessageId kSnapToTarget("SnapToTarget");
// The body's up axis below this height (cos of about 55°) counts as lying on its side or roof.
constexpr float kOverturnedUp = 0.55f;
// Upright enough, on four wheels, to be a pose worth going back to.
constexpr float kUprightUp = 0.95f;
constexpr float kSafePoseInterval = 0.5f;
// Slower than this (m/s) while no wheel touches the ground counts as hung up.
constexpr float kHungUpSpeed = 0.5f;
}  // namespace

void CarRecovery::Bind(ClassBinder<CarRecovery>& b) {
    b.Inherit<Component>();
    b.Field("lowestHeight", &CarRecovery::lowestHeight);
    b.Field("overturnedSeconds", &CarRecovery::overturnedSeconds);
    b.Field("hungUpSeconds", &CarRecovery::hungUpSeconds);
    b.Field("liftOnRecovery", &CarRecovery::liftOnRecovery);
    b.Field("recoverKey", &CarRecovery::recoverKey);
    b.Field("Recoveries", &CarRecovery::Recoveries);
    b.Message("Recover", &CarRecovery::Recover);
}

// Recording the starting pose gives Recover a fallback before the first safe sample is taken.
void CarRecovery::Start() {
    car_ = gameObject()->GetComponent<CarControll>();
    body_ = gameObject()->GetComponent<Rigidbody>();
    safePosition_ = transform()->position();
    safeRotation_ = transform()->rotation();
    haveSafePose_ = true;
}

int CarRecovery::GroundedWheels() const {
    if (!car_) return 0;
    int n = 0;
    for (const Ref<WheelCollider>* w : {&car_->FrontLeftWheel, &car_->FrontRightWheel, &car_->BackLeftWheel, &car_->BackRightWheel})
        if (w->Get() && w->Get()->isGrounded()) ++n;
    return n;
}

void CarRecovery::Update() {
    if (recoverKey && Input::GetKeyDown(KeyCode::R)) Recover();
}

void CarRecovery::FixedUpdate() {
    // Returning here leaves the timers as they stand, so time spent held does not count towards a
    // recovery.
    if (!body_ || body_->isKinematic()) return;  // paused or held by the game
    const float dt = Time::fixedDeltaTime();
    const glm::vec3 position = transform()->position();
    const float up = transform()->up().y;

    // NaN compares false with any limit, so the height test alone would miss a broken position.
    if (position.y < lowestHeight || !std::isfinite(position.y)) {
        Recover();
        return;
    }
    // One step at or above the limit resets the timer, so only unbroken time on the side counts.
    overturnedFor_ = up < kOverturnedUp ? overturnedFor_ + dt : 0.0f;
    const bool hungUp = GroundedWheels() == 0 && glm::length(body_->velocity()) < kHungUpSpeed;
    hungUpFor_ = hungUp ? hungUpFor_ + dt : 0.0f;
    if (overturnedFor_ >= overturnedSeconds || hungUpFor_ >= hungUpSeconds) {
        Recover();
        return;
    }
    sinceSafe_ += dt;
    // The interval is a minimum: if the car is tilted or airborne when it runs out, the first good
    // step after that records the pose.
    if (sinceSafe_ >= kSafePoseInterval && up > kUprightUp && GroundedWheels() == 4) {
        sinceSafe_ = 0.0f;
        safePosition_ = position;
        safeRotation_ = transform()->rotation();
        haveSafePose_ = true;
    }
}

void CarRecovery::Recover() {
    glm::vec3 position = safePosition_;
    glm::quat rotation = safeRotation_;
    glm::vec3 forward = transform()->forward();
    forward.y = 0.0f;
    // A car pointing straight up or down has no flat heading, and normalizing a zero vector would
    // give NaN.
    if (glm::length(forward) < 1e-3f) forward = glm::vec3(0.0f, 0.0f, 1.0f);
    RecoveryPlacement* placement = RecoveryPlacement::Current();
    // PlaceFor runs first and overwrites the pose on success; the recorded pose stands in only
    // when it fails or no placement exists.
    if (!(placement && placement->PlaceFor(transform()->position(), glm::normalize(forward), position, rotation)) &&
        !haveSafePose_) {
        return;
    }
    // Upright: keep only the heading of the chosen pose.
    glm::vec3 heading = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    // Yaw is measured from +Z towards +X: a heading of (1, 0, 0) gives atan2(1, 0) = 90°, and
    // pitch and roll drop out.
    const float yaw = std::atan2(heading.x, heading.z);
    rotation = glm::angleAxis(yaw, glm::vec3(0.0f, 1.0f, 0.0f));
    position.y += liftOnRecovery;
    if (body_) {
        // Without this the car would carry its fall or spin into the new pose.
        body_->SetVelocity(glm::vec3(0.0f));
        body_->SetAngularVelocity(glm::vec3(0.0f));
        body_->MovePosition(position);
        body_->MoveRotation(rotation);
        body_->WakeUp();
    } else {
        transform()->SetPosition(position);
        transform()->SetRotation(rotation);
    }
    if (car_) car_->Restart();
    overturnedFor_ = hungUpFor_ = sinceSafe_ = 0.0f;
    ++Recoveries;
    Log::Info("Recovery: " + gameObject()->name() + " put back on the road");
    // CarSmoothFollow then starts its next frame at the settled pose instead of swooping across
    // the map.
    if (GameObject* cam = GameObject::FindWithTag("MainCamera")) cam->SendMessage(kSnapToTarget);
}
