// A fixed side-view follower: keeps the camera beside the target at a smoothed height.
#pragma once

#include <glm/glm.hpp>

#include "platform/engine/GameObject.h"

class CameraAttacher : public Component {
    COMPONENT_CLASS(CameraAttacher);

    Ref<Transform> target;
    float distance = 10.0f;       // along world x from the target
    float height = 8.0f;          // above the target
    float heightDamping = 2.0f;   // per second
    glm::vec3 newTarget{0.0f};

    void LateUpdate() override;
};
