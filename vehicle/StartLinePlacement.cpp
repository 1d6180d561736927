/*
 * Registers itself as the current recovery placement on Awake and answers each request with its
 * own transform, whatever position and heading are passed in.
 */
#include "vehicle/StartLinePlacement.h"

#include "platform/engine/Transform.h"

REGISTER_COMPONENT(StartLinePlacement);

void StartLinePlacement::Bind(ClassBinder<StartLinePlacement>& b) { b.Inherit<Component>(); }

void StartLinePlacement::Awake() { RecoveryPlacement::SetCurrent(this); }

void StartLinePlacement::OnDestroy() {
    // A placement that registered later stays current when this one goes.
    if (RecoveryPlacement::Current() == this) RecoveryPlacement::SetCurrent(nullptr);
}

bool StartLinePlacement::PlaceFor(const glm::vec3&, const glm::vec3&, glm::vec3& outPosition, glm::quat& outRotation) {
    outPosition = transform()->position();
    outRotation = transform()->rotation();
    return true;
}
