#include "core/SceneControllerBase.h"

REGISTER_COMPONENT(SceneControllerBase);

void SceneControllerBase::Bind(ClassBinder<SceneControllerBase>& b) {
    b.Inherit<Component>();
    // The profile and the ads handler live in folders above this one: referred to by class name.
    b.RefField("curGameData", &SceneControllerBase::curGameData, "GameData");
    b.RefField("adsHandler", &SceneControllerBase::adsHandler, "AdsHandler");
    b.Message("UpdateUILayouts", &SceneControllerBase::UpdateUILayouts);
    b.Message("UpdatePlayerCoinsLabels", &SceneControllerBase::UpdatePlayerCoinsLabels);
}
