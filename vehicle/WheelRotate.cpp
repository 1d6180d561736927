/*
 * Turns the model a little each frame, scaled by frame time: at the default 80, a 0.05 s frame
 * adds 4 degrees.
 */
#include "vehicle/WheelRotate.h"

#include "platform/engine/Time.h"

REGISTER_COMPONENT(WheelRotate);

void WheelRotate::Bind(ClassBinder<WheelRotate>& b) {
    b.Inherit<Component>();
    b.Field("wheelRotateSpeed", &WheelRotate::wheelRotateSpeed);
    b.Field("bEnable", &WheelRotate::bEnable);
}

void WheelRotate::Update() {
    if (bEnable) transform()->Rotate(glm::vec3(wheelRotateSpeed * Time::deltaTime(), 0.0f, 0.0f));
}
