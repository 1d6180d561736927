/*
 * Sets the camera each frame at a fixed x offset from the target, eases its height and turns it to
 * face the target.
 */
#include "vehicle/CameraAttacher.h"

#include "core/Smoothing.h"
#include "platform/engine/Time.h"

REGISTER_COMPONENT(CameraAttacher);

void CameraAttacher::Bind(ClassBinder<CameraAttacher>& b) {
    b.Inherit<Component>();
    b.Field("target", &CameraAttacher::target);
    b.Field("distance", &CameraAttacher::distance);
    b.Field("height", &CameraAttacher::height);
    b.Field("heightDamping", &CameraAttacher::heightDamping);
    b.Field("newTarget", &CameraAttacher::newTarget);
}

void CameraAttacher::LateUpdate() {
    Transform* t = target.Get();
    if (!t) return;
    newTarget = t->position();
    Transform* cam = transform();
    // At the default damping of 2 and a 0.02 second frame, the height covers 4 percent of the
    // remaining gap. The x and z values follow at once.
    const float h = Smoothing::Lerp(cam->position().y, newTarget.y + height, heightDamping * Time::deltaTime());
    cam->SetPosition(glm::vec3(newTarget.x + distance, h, newTarget.z));
    cam->LookAt(newTarget);
}
