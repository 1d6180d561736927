#include "vehicle/WheelAlignmentCS.h"

#include "platform/engine/Time.h"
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
    const float travel = wheel->suspensionDistance;

    // The wheel solver already found the ground this step: a grounded wheel sits where its
    // suspension is (the pose follows the car as it is shown), one in the air hangs at full travel.
    if (wheel->isGrounded()) {
        glm::vec3 pos;
        glm::quat rot;
        wheel->GetWorldPose(pos, rot);
        transform()->SetPosition(pos);
    } else {
        transform()->SetPosition(c - u * travel);
    }

    transform()->SetRotation(wt->rotation() * Transform::Euler(glm::vec3(RotationValue, wheel->steerAngle, 0.0f)));
    RotationValue += wheel->rpm() * 6.0f * Time::deltaTime();
}
