#include "vehicle/CarSmoothFollow.h"

#include <algorithm>
#include <cmath>

#include "core/Smoothing.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "vehicle/CarControll.h"

REGISTER_COMPONENT(CarSmoothFollow);

namespace {
// Share of the way to the wanted look-ahead covered in 1/60 s.
constexpr float kLookAheadRate = 0.01f;
// An impact's shake fades to a third in this many seconds; it never moves the view more than this.
constexpr float kShakeDecay = 0.1f;
constexpr float kMaxShake = 0.4f;
}  // namespace

void CarSmoothFollow::Bind(ClassBinder<CarSmoothFollow>& b) {
    b.Inherit<Component>();
    b.Field("target", &CarSmoothFollow::target);
    b.Field("distance", &CarSmoothFollow::distance);
    b.Field("height", &CarSmoothFollow::height);
    b.Field("heightDamping", &CarSmoothFollow::heightDamping);
    b.Field("lookAtHeight", &CarSmoothFollow::lookAtHeight);
    b.Field("parentRigidbody", &CarSmoothFollow::parentRigidbody);
    b.Field("rotationSnapTime", &CarSmoothFollow::rotationSnapTime);
    b.Field("distanceSnapTime", &CarSmoothFollow::distanceSnapTime);
    b.Field("distanceMultiplier", &CarSmoothFollow::distanceMultiplier);
    b.Field("lookAtVector", &CarSmoothFollow::lookAtVector);
    b.Field("usedDistance", &CarSmoothFollow::usedDistance);
    b.Field("wantedRotationAngle", &CarSmoothFollow::wantedRotationAngle);
    b.Field("wantedHeight", &CarSmoothFollow::wantedHeight);
    b.Field("currentRotationAngle", &CarSmoothFollow::currentRotationAngle);
    b.Field("currentHeight", &CarSmoothFollow::currentHeight);
    b.Field("wantedPosition", &CarSmoothFollow::wantedPosition);
    b.Field("yVelocity", &CarSmoothFollow::yVelocity);
    b.Field("zVelocity", &CarSmoothFollow::zVelocity);
    b.Property("ActualSweeperCar", &CarSmoothFollow::ActualSweeperCarRef, &CarSmoothFollow::SetActualSweeperCarRef);
    b.Field("CarIsClearing", &CarSmoothFollow::CarIsClearing);
    b.Field("SmoothBackward", &CarSmoothFollow::SmoothBackward);
    b.Field("wallLayers", &CarSmoothFollow::wallLayers);
    b.Property("wallLayerName", &CarSmoothFollow::wallLayerName, &CarSmoothFollow::SetWallLayerName);
    b.Field("curFollowDistance", &CarSmoothFollow::curFollowDistance);
    b.Field("CamForwardBackvardSwitchMinSpeed", &CarSmoothFollow::CamForwardBackvardSwitchMinSpeed);
    b.Field("CamLookupForwardDistance", &CarSmoothFollow::CamLookupForwardDistance);
    b.Field("actualLookAheadPos", &CarSmoothFollow::actualLookAheadPos);
    b.Field("elapsedDistanceBackTime", &CarSmoothFollow::elapsedDistanceBackTime);
    b.Message("SetCleaningMode", &CarSmoothFollow::SetCleaningMode);
    b.Message("UpdateCamPositionBasedOnSpeed", &CarSmoothFollow::UpdateCamPositionBasedOnSpeed);
    b.Message("SnapToTarget", &CarSmoothFollow::SnapToTarget);
    b.Message("Shake", &CarSmoothFollow::Shake);
}

CarControll* CarSmoothFollow::ActualSweeperCar() const { return car_.Get(); }

void CarSmoothFollow::SetActualSweeperCar(CarControll* car) { SetActualSweeperCarRef(Ref<CarControll>(car)); }

void CarSmoothFollow::SetActualSweeperCarRef(Ref<CarControll> car) {
    CarControll* c = car.Get();
    if (!c) {
        Log::Error("CarSmoothFollow: ActualSweeperCar needs a car");
        return;
    }
    car_ = car;
    settled_ = false;
    height = c->defaultCameraHeight;
    distance = c->defaultCameraDistance;
    CamLookupForwardDistance = c->defaultCameraLookupdDistance;
    // A car attached after the camera started may follow closer than the old distance; the
    // wall-avoided distance only ever grows back up to `distance`, so it must not start above it.
    curFollowDistance = std::min(curFollowDistance, distance);
}

// wallLayers holds a single layer number, not a bit mask; LateUpdate turns it into a mask for the
// ray.
std::string CarSmoothFollow::wallLayerName() const { return Layers::LayerToName(wallLayers); }

void CarSmoothFollow::SetWallLayerName(std::string name) { wallLayers = Layers::NameToLayer(name); }

void CarSmoothFollow::UpdateCamPositionBasedOnSpeed() {
    CarControll* c = car_.Get();
    if (!c) return;
    // The threshold changes sides with the current view, so the camera does not flip back and
    // forth around standstill. With a switch speed of 5, it turns to the reverse view below -5 and
    // returns only at 5 or more.
    const float threshold = SmoothBackward ? CamForwardBackvardSwitchMinSpeed : -CamForwardBackvardSwitchMinSpeed;
    SmoothBackward = c->speed < threshold;
}

void CarSmoothFollow::Start() {
    // Computed once here, so changing lookAtHeight later does not move the aim point by itself.
    lookAtVector = glm::vec3(0.0f, lookAtHeight, 0.0f);
    curFollowDistance = distance;
    UpdateCamPositionBasedOnSpeed();
}

void CarSmoothFollow::LateUpdate() {
    Transform* t = target.Get();
    if (!t) return;
    Transform* cam = transform();
    const float dt = Time::deltaTime();
    const glm::vec3 p = t->position();

    UpdateCamPositionBasedOnSpeed();
    const float baseDistance = CarIsClearing ? 0.1f : curFollowDistance;

    // Grow back after a wall pulled the camera in.
    if (curFollowDistance < distance) {
        elapsedDistanceBackTime += dt;
        if (elapsedDistanceBackTime > 0.1f) {
            elapsedDistanceBackTime = 0.0f;
            curFollowDistance = std::min(curFollowDistance + 0.5f, distance);
        }
    }

    glm::vec3 ahead = t->forward();
    if (SmoothBackward) ahead = glm::vec3(-ahead.x, ahead.y, -ahead.z);
    const float lookLength = CarIsClearing ? 1.0f : CamLookupForwardDistance;
    wantedRotationAngle = t->eulerAngles().y;
    if (SmoothBackward && !CarIsClearing) wantedRotationAngle += 180.0f;
    parentRigidbody.Reset(t->gameObject()->GetComponent<Rigidbody>());
    const float speedTerm = parentRigidbody ? glm::length(parentRigidbody->velocity()) * distanceMultiplier : 0.0f;

    if (!settled_) {
        // The first frame with a car (and a snap after the car was put back) starts at the pose
        // the follow settles to, so the view never swoops in from where the camera was placed.
        settled_ = true;
        actualLookAheadPos = ahead * lookLength;
        usedDistance = baseDistance + speedTerm;
        yVelocity = zVelocity = 0.0f;
        cam->SetPosition(glm::vec3(cam->position().x, p.y + actualLookAheadPos.y + height, cam->position().z));
        cam->SetRotation(Transform::Euler(glm::vec3(0.0f, wantedRotationAngle, 0.0f)));
    }

    // The look-ahead moves 1 % of the way per 1/60 s and the height at heightDamping per second,
    // both as exact exponentials, so the camera takes the same path at any frame rate.
    actualLookAheadPos += (ahead * lookLength - actualLookAheadPos) * (1.0f - std::pow(1.0f - kLookAheadRate, dt * 60.0f));

    wantedHeight = p.y + actualLookAheadPos.y + height;
    currentHeight = cam->position().y;

    currentRotationAngle = Smoothing::SmoothDampAngle(cam->eulerAngles().y, wantedRotationAngle, yVelocity,
                                                      rotationSnapTime, dt);
    currentHeight = Smoothing::Lerp(currentHeight, wantedHeight, 1.0f - std::exp(-heightDamping * dt));

    wantedPosition = glm::vec3(p.x + actualLookAheadPos.x, currentHeight, p.z + actualLookAheadPos.z);

    usedDistance = Smoothing::SmoothDampAngle(usedDistance, baseDistance + speedTerm, zVelocity, distanceSnapTime, dt);

    wantedPosition += Transform::Euler(glm::vec3(0.0f, currentRotationAngle, 0.0f)) * glm::vec3(0.0f, 0.0f, -usedDistance);

    // Wall check from just beyond the camera back to the car.
    const glm::vec3 origin = p + (wantedPosition - p) * 1.01f;
    const glm::vec3 toCar = p - origin;
    const float length = glm::length(toCar);
    // A layer number outside 0..31 names no layer, so nothing blocks the view.
    if (length > 1e-4f && wallLayers >= 0 && wallLayers < 32) {
        RaycastHit hit;
        if (Physics::Raycast(origin, toCar / length, length, hit, 1u << wallLayers))
            curFollowDistance *= 0.9f;
    }

    glm::vec3 shakeOffset(0.0f);
    if (shakeAmplitude_ > 1e-3f) {
        // A short decaying wobble after an impact; its phase runs on the frame count so that the
        // same drive shakes the same way.
        shakeTime_ += dt;
        const float a = shakeAmplitude_ * std::exp(-shakeTime_ / kShakeDecay);
        shakeOffset = a * glm::vec3(std::sin(shakeTime_ * 71.0f), std::sin(shakeTime_ * 53.0f + 1.3f), 0.0f);
        if (a < 1e-3f) shakeAmplitude_ = 0.0f;
    }
    cam->SetPosition(wantedPosition + shakeOffset);
    cam->LookAt(p + actualLookAheadPos + lookAtVector);
}

void CarSmoothFollow::SnapToTarget() { settled_ = false; }

void CarSmoothFollow::Shake(float amplitude) {
    if (!(amplitude > 0.0f)) return;
    shakeAmplitude_ = std::min(std::max(amplitude, shakeAmplitude_ * std::exp(-shakeTime_ / kShakeDecay)), kMaxShake);
    shakeTime_ = 0.0f;
}
