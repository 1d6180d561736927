#include "ui/UiPosition.h"

#include "platform/engine/GameObject.h"

#if __has_include("services/AdsHandler.h")
#include "services/AdsHandler.h"
#define VARDELLO_HAS_ADS_HANDLER 1
#endif

REGISTER_COMPONENT(UiPosition);

void UiPosition::Bind(ClassBinder<UiPosition>& b) {
    b.Inherit<Component>();
    b.Field("adEnabledPosition", &UiPosition::adEnabledPosition);
}

void UiPosition::Start() {
#ifdef VARDELLO_HAS_ADS_HANDLER
    AdsHandler* ads = AdsHandler::Instance();
    if (ads && ads->AdsEnabled()) transform()->SetLocalPosition(adEnabledPosition);
#endif
}
