// The look of a sweeper on the garage stage: a copy of the sweeper's prefab with only its drawn
// parts kept (no body, wheels, brushes or sounds at work), so the garage always shows the sweeper
// as it drives.
#pragma once

#include <string>

#include "platform/engine/Component.h"

class GarageSweeperModel : public Component {
    COMPONENT_CLASS(GarageSweeperModel);

    std::string prefab;  // "Prefabs/Sweepers/Sweeper_Mini"

    void Awake() override;
};
