// Authoring aid: a polyline through points, drawn only in the authoring view; the game ignores it.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"

class PointsToCurveBehaviour : public Component {
    COMPONENT_CLASS(PointsToCurveBehaviour);

    std::vector<glm::vec3> _cuvePoints;
};
