// The page dots under a paged grid: one dot per page, the selected page's dot active.
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

class GridPagerHelper : public Component {
    COMPONENT_CLASS(GridPagerHelper);

    std::vector<Ref<GameObject>> PagerObjectList;  // one dot per page, each with a PagerItemHelper
    int32_t SelectedPageIndex = 0;

    void SelectedPage(int32_t index);
    void UpdatePagerControl();
};
