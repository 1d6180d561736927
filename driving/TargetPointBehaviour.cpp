/*
 * Watches a trigger volume and tells the driving controller when the sweeper enters it, passing
 * the point's tag as its role. Trash and water points report on every entry; a start point waits
 * for an exit first, which OnTriggerExit records in a flag that the next report clears.
 */
#include "driving/TargetPointBehaviour.h"

#include "platform/physics/Collider.h"

REGISTER_COMPONENT(TargetPointBehaviour);

namespace {
const MessageId kPlayerEnterTargetPoint("PlayerEnterTargetPoint");
constexpr const char* kTrashTag = "MissionTrashPoint";
constexpr const char* kWaterTag = "MissionWaterPoint";
// A point carrying the sweeper collider's own tag counts only after the sweeper has driven out.
constexpr const char* kStartTag = "StartPointCollider";
}  // namespace

void TargetPointBehaviour::Bind(ClassBinder<TargetPointBehaviour>& b) {
    b.Inherit<Component>();
    b.Field("PlayerStartPointColliderTagName", &TargetPointBehaviour::PlayerStartPointColliderTagName);
    b.Field("IsPlayerLeaveTargetPoint", &TargetPointBehaviour::IsPlayerLeaveTargetPoint);
    b.Field("InGameMenu", &TargetPointBehaviour::InGameMenu);
    b.Field("EndPointMeshObject", &TargetPointBehaviour::EndPointMeshObject);
}

void TargetPointBehaviour::Awake() {
    // An object set in the scene wins; the search by tag is only the fallback.
    if (!InGameMenu.Get()) InGameMenu = GameObject::FindWithTag("InGameMain");
}

void TargetPointBehaviour::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag(PlayerStartPointColliderTagName)) return;
    const std::string own = tag();   // a copy: the controller may re-tag the point while it answers
    const bool reports = own == kTrashTag || own == kWaterTag || (IsPlayerLeaveTargetPoint && own == kStartTag);
    if (!reports) return;
    // Cleared on a report of any role, so a start point needs a new exit before it reports again.
    IsPlayerLeaveTargetPoint = false;
    if (GameObject* menu = InGameMenu.Get())
        menu->SendMessage(kPlayerEnterTargetPoint, own, SendMessageOptions::RequireReceiver);
    if (GameObject* marker = EndPointMeshObject.Get()) marker->SetActive(true);
}

void TargetPointBehaviour::OnTriggerExit(Collider& other) {
    if (other.CompareTag(PlayerStartPointColliderTagName) && !IsPlayerLeaveTargetPoint) IsPlayerLeaveTargetPoint = true;
}
