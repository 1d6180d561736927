/*
 * Casts a ray from the wheel's centre down its suspension and sets the model one radius above the
 * hit, or at full travel when nothing is hit.
 */
#include "vehicle/WheelAlignmentCS.h"

#include "platform/engine/Time.h"
#include "platform/physics/Physics.h"
#include "platform/physics/WheelCollider.h"

REGISTER_COMPONENT(WheelAlignmentCS);

void WheelAlignmentCS::Bind(ClassBinder<WheelAlignmentCS>& b) {
    b.Inherit<Component>();
    b.Field("CorrespondingCollider", &WheelAlignmentCS::CorrespondingCollider);
    b.Field("RotationValue", &WheelAlignmentCS::RotationValue);
    b.Field("SteeringAngle", &WheelAlignmentCS::SteeringAngle);
}

void WheelAlignmentCS::Update() {
    WheelCollider* wheel = CorrespondingCollider.Get();
    if (!wheel) return;
    Transform* wt = wheel->transform();
    const glm::vec3 c = wt->TransformPoint(wheel->center);
    const glm::vec3 u = wt->up();
    const float radius = wheel->radius;
    const float travel = wheel->suspensionDistance;

    // The car's own colliders share the car's layer; the ray looks past them.
    const uint32_t mask = ~(1u << wt->root()->gameObject()->layer());
    // With travel 0.2 and radius 0.4 the ray is 0.6 long; a hit at 0.5 sets the model 0.1 below c.
    RaycastHit hit;
    if (Physics::Raycast(c, -u, travel + radius, hit, mask))
        transform()->SetPosition(hit.point + u * radius);
    else
        transform()->SetPosition(c - u * travel);

    transform()->SetRotation(wt->rotation() * Transform::Euler(glm::vec3(RotationValue, wheel->steerAngle, 0.0f)));
    // One rpm is 360 / 60 = 6 degrees per second, so 100 rpm over 0.02 s adds 12 degrees, shown
    // from the next frame.
    RotationValue += wheel->rpm() * 6.0f * Time::deltaTime();
}
