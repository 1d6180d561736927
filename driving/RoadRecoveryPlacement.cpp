/*
 * Answers where to put a sweeper back by looking up a lane node in a road graph. The component
 * registers itself as the current placement on Awake, and PlaceFor loads the graph on first use.
 */
#include "driving/RoadRecoveryPlacement.h"

#include <cmath>

#include "world/RoadGraph.h"

REGISTER_COMPONENT(RoadRecoveryPlacement);

void RoadRecoveryPlacement::Bind(ClassBinder<RoadRecoveryPlacement>& b) {
    b.Inherit<Component>();
    b.Field("roadGraph", &RoadRecoveryPlacement::roadGraph);
}

void RoadRecoveryPlacement::Awake() { RecoveryPlacement::SetCurrent(this); }

void RoadRecoveryPlacement::OnDestroy() {
    // Another placement may have registered since; that one must stay.
    if (RecoveryPlacement::Current() == this) RecoveryPlacement::SetCurrent(nullptr);
}

bool RoadRecoveryPlacement::PlaceFor(const glm::vec3& position, const glm::vec3& forward, glm::vec3& outPosition,
                                     glm::quat& outRotation) {
    if (!graph_) graph_ = RoadGraph::Load(roadGraph);
    if (!graph_ || graph_->NodeCount() == 0) return false;
    // The lane running the sweeper's way if one is near, else simply the nearest lane.
    int node = graph_->FindNearest(position, forward, 90.0f);
    const int nearest = graph_->FindNearest(position);
    // The matching lane may be up to 15 units farther than the nearest: with the nearest at 5, one
    // at 18 is kept and one at 21 is dropped.
    if (node < 0 || glm::length(graph_->GetNode(node).position - position) >
                        glm::length(graph_->GetNode(nearest).position - position) + 15.0f)
        node = nearest;
    const RoadGraph::Node& n = graph_->GetNode(node);
    outPosition = n.position;
    outRotation = glm::angleAxis(std::atan2(n.heading.x, n.heading.z), glm::vec3(0.0f, 1.0f, 0.0f));
    return true;
}
