/*
 * Places the camera behind a moving target after each frame's updates, easing its height, heading
 * and distance. LateUpdate first decides whether the car is reversing, then eases a look-ahead
 * point, builds the camera position from it and finally tests for walls between camera and car. A
 * wall hit shortens curFollowDistance, which is used from the next frame on and grows back in
 * small steps. The smoothing velocities and eased values are kept in fields between frames, so
 * each frame continues from the last.
 */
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
}

CarControll* CarSmoothFollow::ActualSweeperCar() const { return car_.Get(); }

void CarSmoothFollow::SetActualSweeperCar(CarControll* car) { SetActualSweeperCarRef(Ref<CarControll>(car)); }

void CarSmoothFollow::SetActualSweeperCarRef(Ref<CarControll> car) {
    // A null car is refused and the previously attached car stays in use.
    CarControll* c = car.Get();
    if (!c) {
        Log::Error("CarSmoothFollow: ActualSweeperCar needs a car");
        return;
    }
    car_ = car;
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
    // Taken before the growth and wall steps below, so their changes to curFollowDistance show in
    // the next frame.
    const float baseDistance = CarIsClearing ? 0.1f : curFollowDistance;

    // Grow back after a wall pulled the camera in.
    if (curFollowDistance < distance) {
        elapsedDistanceBackTime += dt;
        if (elapsedDistanceBackTime > 0.1f) {
            elapsedDistanceBackTime = 0.0f;
            // Grows by 0.5 each time more than 0.1 seconds have built up, so going from 10 back to
            // 12 takes four such steps.
            curFollowDistance = std::min(curFollowDistance + 0.5f, distance);
        }
    }

    glm::vec3 ahead = t->forward();
    // Turns the direction round horizontally but keeps its slope component.
    if (SmoothBackward) ahead = glm::vec3(-ahead.x, ahead.y, -ahead.z);
    const float lookLength = CarIsClearing ? 1.0f : CamLookupForwardDistance;
    // Closes one hundredth of the gap per frame, so the aim point drifts across instead of jumping
    // when the view reverses.
    actualLookAheadPos += (ahead * lookLength - actualLookAheadPos) * 0.01f;

    wantedHeight = p.y + actualLookAheadPos.y + height;
    currentHeight = cam->position().y;

    wantedRotationAngle = t->eulerAngles().y;
    // Reversing puts the camera on the other side of the car, except in cleaning mode, where it
    // stays behind.
    if (SmoothBackward && !CarIsClearing) wantedRotationAngle += 180.0f;
    currentRotationAngle = Smoothing::SmoothDampAngle(cam->eulerAngles().y, wantedRotationAngle, yVelocity,
                                                      rotationSnapTime, dt);
    currentHeight = Smoothing::Lerp(currentHeight, wantedHeight, heightDamping * dt);

    wantedPosition = glm::vec3(p.x + actualLookAheadPos.x, currentHeight, p.z + actualLookAheadPos.z);

    // Fetched every frame, so a changed target is picked up. Without a body the speed adds nothing
    // to the distance.
    parentRigidbody.Reset(t->gameObject()->GetComponent<Rigidbody>());
    const float speedTerm = parentRigidbody ? glm::length(parentRigidbody->velocity()) * distanceMultiplier : 0.0f;
    usedDistance = Smoothing::SmoothDampAngle(usedDistance, baseDistance + speedTerm, zVelocity, distanceSnapTime, dt);

    // A yaw of 0 moves the camera straight back along negative z; other yaws swing that offset
    // around the car.
    wantedPosition += Transform::Euler(glm::vec3(0.0f, currentRotationAngle, 0.0f)) * glm::vec3(0.0f, 0.0f, -usedDistance);

    // Wall check from just beyond the camera back to the car.
    const glm::vec3 origin = p + (wantedPosition - p) * 1.01f;
    const glm::vec3 toCar = p - origin;
    const float length = glm::length(toCar);
    // A layer number outside 0..31 names no layer, so nothing blocks the view.
    if (length > 1e-4f && wallLayers >= 0 && wallLayers < 32) {
        // Each frame with a hit takes a tenth off the distance: 12 becomes 10.8, then 9.72. The
        // length test above prevents a division by zero, and the range test keeps the shift valid.
        RaycastHit hit;
        if (Physics::Raycast(origin, toCar / length, length, hit, 1u << wallLayers))
            curFollowDistance *= 0.9f;
    }

    // The position must be set first, because LookAt aims from where the camera stands.
    cam->SetPosition(wantedPosition);
    cam->LookAt(p + actualLookAheadPos + lookAtVector);
}
