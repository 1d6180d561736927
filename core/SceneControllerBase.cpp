/*
 * Registers the scene controllers' base and binds its references and refresh messages by name, on
 * top of Component's own bindings.
 */
#include "core/SceneControllerBase.h"

#include "data/GameData.h"
#include "services/AdsHandler.h"

REGISTER_COMPONENT(SceneControllerBase);

void SceneControllerBase::Bind(ClassBinder<SceneControllerBase>& b) {
    b.Inherit<Component>();
    b.Field("curGameData", &SceneControllerBase::curGameData);
    b.Field("adsHandler", &SceneControllerBase::adsHandler);
    // Both methods are virtual, so calling through these pointers runs the derived controller's
    // override.
    b.Message("UpdateUILayouts", &SceneControllerBase::UpdateUILayouts);
    b.Message("UpdatePlayerCoinsLabels", &SceneControllerBase::UpdatePlayerCoinsLabels);
}
