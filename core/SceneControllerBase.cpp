#include "core/SceneControllerBase.h"

#include "data/GameData.h"

REGISTER_COMPONENT(SceneControllerBase);

void SceneControllerBase::Bind(ClassBinder<SceneControllerBase>& b) {
    b.Inherit<Component>();
    b.Field("curGameData", &SceneControllerBase::curGameData);
    // adsHandler is found through the "AdsHandler" tag when a controller starts.
    b.Message("UpdateUILayouts", &SceneControllerBase::UpdateUILayouts);
    b.Message("UpdatePlayerCoinsLabels", &SceneControllerBase::UpdatePlayerCoinsLabels);
}
