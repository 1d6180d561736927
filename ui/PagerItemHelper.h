// One page dot: its inactive and active looks.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

class PagerItemHelper : public Component {
    COMPONENT_CLASS(PagerItemHelper);

    Ref<GameObject> InactivePagerItem;
    Ref<GameObject> ActivePagerItem;

    void SetPagerItemActive(bool isActive);
};
