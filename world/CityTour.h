// The fly-through: flies its object (a camera) along the streets from stop to stop (named points
// of the city), on the shortest routes of the road graph, a few metres above the road, looking
// ahead along the way. Loops back to the first stop.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/GameObject.h"

class CityTour : public Component {
    COMPONENT_CLASS(CityTour);

    std::vector<std::string> Stops;     // paths of the objects to pass, in order ("/City/Points/Start_Depot")
    std::string RoadGraphPath = "city/RoadGraph";
    float Speed = 22.0f;                // metres per second along the route
    float Height = 7.0f;                // metres above the road
    float LookAhead = 30.0f;            // metres along the route to the point looked at
    float TurnSmoothing = 0.35f;        // seconds for the view to follow a bend
    float Distance = 0.0f;              // metres travelled on the current lap
    float RouteLength = 0.0f;           // metres of one lap; 0 until the route is planned
    std::string CurrentDistrict;        // district of the road under the camera

    /// Districts the route passes through, in order of first visit.
    std::vector<std::string> DistrictsOnRoute() const;

    void Start() override;
    void LateUpdate() override;

private:
    glm::vec3 PointAt(float distance, int* district = nullptr) const;
    void Place(float dt);

    std::vector<glm::vec3> points_;
    std::vector<float> along_;        // distance of each point from the start
    std::vector<int> districts_;
    std::vector<std::string> districtNames_;
    glm::quat view_{1.0f, 0.0f, 0.0f, 0.0f};
    bool placed_ = false;
};
