/*
 * Checks once, at start, whether an ads handler exists and has ads enabled, and only then replaces
 * the object's local position.
 */
#include "ui/UiPosition.h"

#include "platform/engine/GameObject.h"
#include "services/AdsHandler.h"

REGISTER_COMPONENT(UiPosition);

void UiPosition::Bind(ClassBinder<UiPosition>& b) {
    b.Inherit<Component>();
    b.Field("adEnabledPosition", &UiPosition::adEnabledPosition);
}

void UiPosition::Start() {
    AdsHandler* ads = AdsHandler::Instance();
    if (ads && ads->AdsEnabled()) transform()->SetLocalPosition(adEnabledPosition);
}
