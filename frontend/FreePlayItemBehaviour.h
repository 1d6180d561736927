// The free-play entry at the head of the mission list: a tap starts free play.
#pragma once

#include "platform/engine/Component.h"

class FreePlayItemBehaviour : public Component {
    COMPONENT_CLASS(FreePlayItemBehaviour);

    void OnClick();
};
