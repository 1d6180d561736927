// Base of the two scene controllers (menu and driving): the profile, the ads handler and the two
// screen refreshes every controller offers.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

class GameData;
class AdsHandler;

class SceneControllerBase : public Component {
    COMPONENT_CLASS(SceneControllerBase);

    /// The player profile; found through the "GameData" tag by the controllers.
    Ref<GameData> curGameData;
    /// The advertising handler; may be null.
    Ref<AdsHandler> adsHandler;

    /// Shows the panels of the current GAME_STATE.
    virtual void UpdateUILayouts() {}
    /// Refreshes every coin display.
    virtual void UpdatePlayerCoinsLabels() {}
};
