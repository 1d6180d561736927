// A point the sweeper drives into: the trash point, the water point or a start point. Its trigger
// volume reports the point's role (its tag, set by the mission set-up) to the driving-scene
// controller, which opens the matching refill.
#pragma once

#include <string>

#include "platform/engine/GameObject.h"

class TargetPointBehaviour : public Component {
    COMPONENT_CLASS(TargetPointBehaviour);

    std::string PlayerStartPointColliderTagName = "StartPointCollider";   // the sweeper's trigger collider
    bool IsPlayerLeaveTargetPoint = false;   // the sweeper has left the volume since the last report
    Ref<GameObject> InGameMenu;              // the controller's object; found by its tag when unset
    Ref<GameObject> EndPointMeshObject;      // shown when the point reports; may be unset

    void Awake() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};
