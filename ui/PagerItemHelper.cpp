/*
 * Switches between two objects on one message, showing one and hiding the other; if either is not
 * linked, the other is still switched.
 */
#include "ui/PagerItemHelper.h"

REGISTER_COMPONENT(PagerItemHelper);

void PagerItemHelper::Bind(ClassBinder<PagerItemHelper>& b) {
    b.Inherit<Component>();
    b.Field("InactivePagerItem", &PagerItemHelper::InactivePagerItem);
    b.Field("ActivePagerItem", &PagerItemHelper::ActivePagerItem);
    b.Message("SetPagerItemActive", &PagerItemHelper::SetPagerItemActive);
}

void PagerItemHelper::SetPagerItemActive(bool isActive) {
    if (GameObject* g = InactivePagerItem.Get()) g->SetActive(!isActive);
    if (GameObject* g = ActivePagerItem.Get()) g->SetActive(isActive);
}
