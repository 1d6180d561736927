// Where a sweeper is put back in the city: on the lane nearest to it whose direction of travel is
// nearest to its heading, facing along the lane.
#pragma once

#include <string>

#include "platform/engine/GameObject.h"
#include "vehicle/RecoveryPlacement.h"

class RoadGraph;

class RoadRecoveryPlacement : public Component, public RecoveryPlacement {
    COMPONENT_CLASS(RoadRecoveryPlacement);

    std::string roadGraph = "city/RoadGraph";

    void Awake() override;
    void OnDestroy() override;
    bool PlaceFor(const glm::vec3& position, const glm::vec3& forward, glm::vec3& outPosition,
                  glm::quat& outRotation) override;

private:
    RoadGraph* graph_ = nullptr;
};
