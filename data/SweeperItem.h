// One slot of the garage carousel: a catalogue slot and the scene object that shows that sweeper.
#pragma once

#include <cstdint>

#include "platform/engine/GameObject.h"

class SweeperItem {
    RECORD_CLASS(SweeperItem);

    int32_t SweeperIndex = 0;         // slot in GameData.GameSweeperSettings
    Ref<GameObject> SweeperObject;    // the slot's 3D model; may be null
};
