/*
 * When ads are enabled at Awake, gives the RadarSystem on the same object its alternative offset.
 */
#include "ui/RadarPosition.h"

#include "services/AdsHandler.h"
#include "ui/RadarSystem.h"

REGISTER_COMPONENT(RadarPosition);

void RadarPosition::Bind(ClassBinder<RadarPosition>& b) {
    b.Inherit<Component>();
    b.Field("adsEnabledPosition", &RadarPosition::adsEnabledPosition);
}

void RadarPosition::Awake() {
    AdsHandler* ads = AdsHandler::Instance();
    if (!ads || !ads->AdsEnabled()) return;
    if (RadarSystem* radar = gameObject()->GetComponent<RadarSystem>()) {
        radar->PositionOffset = adsEnabledPosition;
        // RadarSystem's LateUpdate does not watch PositionOffset, so a running radar would keep
        // the old offset without this call.
        radar->CalculateScreenScale();
    }
}
