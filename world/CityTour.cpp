/*
 * Start turns the stops into one closed polyline over the road graph, with a running distance and
 * a district for each point. LateUpdate then advances Distance, and Place sets the camera from
 * points sampled along that line by PointAt. RouteLength stays 0 when no route could be planned,
 * which keeps the camera still and PointAt uncalled.
 */
#include "world/CityTour.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "world/RoadGraph.h"

REGISTER_COMPONENT(CityTour);

void CityTour::Bind(ClassBinder<CityTour>& b) {
    b.Inherit<Component>();
    b.Field("Stops", &CityTour::Stops);
    b.Field("RoadGraphPath", &CityTour::RoadGraphPath);
    b.Field("Speed", &CityTour::Speed);
    b.Field("Height", &CityTour::Height);
    b.Field("LookAhead", &CityTour::LookAhead);
    b.Field("TurnSmoothing", &CityTour::TurnSmoothing);
    b.Field("Distance", &CityTour::Distance);
    b.Field("RouteLength", &CityTour::RouteLength);
    b.Field("CurrentDistrict", &CityTour::CurrentDistrict);
}

void CityTour::Start() {
    RoadGraph* graph = RoadGraph::Load(RoadGraphPath);
    if (!graph) return;
    std::vector<GameObject*> objects;
    for (const std::string& path : Stops) {
        if (GameObject* stop = GameObject::Find(path)) objects.push_back(stop);
        else Log::Error("CityTour: no stop '" + path + "'");
    }
    // At each stop, the lane that runs toward the next stop: the route leaves without turning back.
    std::vector<int> stops;
    for (size_t i = 0; i < objects.size(); ++i) {
        const glm::vec3 at = objects[i]->transform()->position();
        const glm::vec3 next = objects[(i + 1) % objects.size()]->transform()->position();
        int node = graph->FindNearest(at, next - at, 80.0f);
        // When no node suits the direction of travel, the nearest one in any direction will do.
        if (node < 0) node = graph->FindNearest(at);
        if (node >= 0) stops.push_back(node);
    }
    if (stops.size() < 2) {
        Log::Error("CityTour: needs at least two stops on the road graph");
        return;
    }
    districtNames_ = graph->DistrictNames();
    std::vector<int> leg;
    for (size_t i = 0; i < stops.size(); ++i) {
        if (!graph->FindRoute(stops[i], stops[(i + 1) % stops.size()], leg)) {
            Log::Error("CityTour: no route from stop " + std::to_string(i) + " to the next");
            continue;
        }
        // A later leg skips its first node, the stop where the leg before it ended, so that point
        // is not stored twice.
        for (size_t k = points_.empty() ? 0 : 1; k < leg.size(); ++k) {
            points_.push_back(graph->GetNode(leg[k]).position);
            districts_.push_back(graph->GetNode(leg[k]).district);
        }
    }
    along_.assign(points_.size(), 0.0f);
    // along_ never decreases, which the binary search in PointAt relies on.
    for (size_t i = 1; i < points_.size(); ++i) along_[i] = along_[i - 1] + glm::length(points_[i] - points_[i - 1]);
    RouteLength = points_.size() > 1 ? along_.back() : 0.0f;
}

std::vector<std::string> CityTour::DistrictsOnRoute() const {
    std::vector<std::string> out;
    for (int d : districts_) {
        // Points without a known district are passed over.
        if (d < 0 || static_cast<size_t>(d) >= districtNames_.size()) continue;
        if (std::find(out.begin(), out.end(), districtNames_[static_cast<size_t>(d)]) == out.end())
            out.push_back(districtNames_[static_cast<size_t>(d)]);
    }
    return out;
}

// Needs at least two points and a positive RouteLength. With points at 0, 10 and 30 m, a distance
// of 16 picks the segment from 10 to 30 with t = 0.3, so the district is that of the point at 10.
glm::vec3 CityTour::PointAt(float distance, int* district) const {
    // The second fmod brings negative distances into the lap: on a 100 m route, -3 becomes 97 and
    // 103 becomes 3. Place asks for such values near both ends of the lap.
    const float s = std::fmod(std::fmod(distance, RouteLength) + RouteLength, RouteLength);
    const auto it = std::upper_bound(along_.begin(), along_.end(), s);
    // Keeps i - 1 and i valid even if rounding puts s at the very end.
    const size_t i = static_cast<size_t>(std::clamp<std::ptrdiff_t>(it - along_.begin(), 1, static_cast<std::ptrdiff_t>(points_.size()) - 1));
    const float span = along_[i] - along_[i - 1];
    // Two points in the same place would otherwise divide by zero.
    const float t = span > 1e-4f ? (s - along_[i - 1]) / span : 0.0f;
    if (district) *district = districts_[t < 0.5f ? i - 1 : i];
    return points_[i - 1] + (points_[i] - points_[i - 1]) * t;
}

void CityTour::Place(float dt) {
    int district = -1;
    // Averaging a stretch of the route rounds off the corners of junctions.
    glm::vec3 at(0.0f), ahead(0.0f);
    // The position averages five samples from 3 m behind to 3 m ahead. The look-at point averages
    // a wider stretch, 18 to 42 m ahead with the default LookAhead.
    for (int k = -2; k <= 2; ++k) {
        at += PointAt(Distance + 1.5f * static_cast<float>(k));   // a short stretch: Old Town's corners are tight
        ahead += PointAt(Distance + LookAhead + 6.0f * static_cast<float>(k));
    }
    at /= 5.0f;
    ahead /= 5.0f;
    PointAt(Distance, &district);
    CurrentDistrict = district >= 0 && static_cast<size_t>(district) < districtNames_.size() ? districtNames_[static_cast<size_t>(district)] : "";
    const glm::vec3 eye = at + glm::vec3(0.0f, Height, 0.0f);
    const glm::vec3 target = ahead + glm::vec3(0.0f, Height * 0.45f, 0.0f);
    transform()->SetPosition(eye);
    // LookAt works from the current position, so the position must be set first. The rotation it
    // leaves is only the goal, and is replaced by the smoothed view_ below.
    transform()->LookAt(target);
    const glm::quat want = transform()->rotation();
    // The first placement snaps to the goal. After that, a time of TurnSmoothing closes about 63%
    // of the remaining turn, whatever the frame rate.
    const float follow = placed_ && TurnSmoothing > 0.0f ? 1.0f - std::exp(-dt / TurnSmoothing) : 1.0f;
    view_ = placed_ ? glm::slerp(view_, want, follow) : want;
    placed_ = true;
    transform()->SetRotation(view_);
}

void CityTour::LateUpdate() {
    if (RouteLength <= 0.0f) return;
    const float dt = Time::deltaTime();
    Distance += Speed * dt;
    // Subtracting keeps the overshoot, so the lap joins without a jump.
    if (Distance >= RouteLength) Distance -= RouteLength;
    Place(dt);
}
