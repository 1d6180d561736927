/*
 * Stores the selected page index and passes it on to the dots by message, telling each linked dot
 * whether its place in the list matches.
 */
#include "ui/GridPagerHelper.h"

REGISTER_COMPONENT(GridPagerHelper);

void GridPagerHelper::Bind(ClassBinder<GridPagerHelper>& b) {
    b.Inherit<Component>();
    b.Field("PagerObjectList", &GridPagerHelper::PagerObjectList);
    b.Field("SelectedPageIndex", &GridPagerHelper::SelectedPageIndex);
    b.Message("SelectedPage", &GridPagerHelper::SelectedPage);
    b.Message("UpdatePagerControl", &GridPagerHelper::UpdatePagerControl);
}

void GridPagerHelper::SelectedPage(int32_t index) {
    SelectedPageIndex = index;
    UpdatePagerControl();
}

// Unselected dots are told false, so the earlier selection need not be remembered. An index
// outside the list turns all dots inactive.
void GridPagerHelper::UpdatePagerControl() {
    static const MessageId kSetActive("SetPagerItemActive");
    for (size_t i = 0; i < PagerObjectList.size(); ++i) {
        if (GameObject* dot = PagerObjectList[i].Get())
            dot->SendMessage(kSetActive, static_cast<int32_t>(i) == SelectedPageIndex);
    }
}
