// A fixed recovery placement: the sweeper is put back at this object's position, facing its +z
// (the drive-test ground's start line).
#pragma once

#include "platform/engine/GameObject.h"
#include "vehicle/RecoveryPlacement.h"

class StartLinePlacement : public Component, public RecoveryPlacement {
    COMPONENT_CLASS(StartLinePlacement);

    void Awake() override;
    void OnDestroy() override;
    bool PlaceFor(const glm::vec3& position, const glm::vec3& forward, glm::vec3& outPosition,
                  glm::quat& outRotation) override;
};
