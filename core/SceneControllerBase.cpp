#include "core/SceneControllerBase.h"

REGISTER_COMPONENT(SceneControllerBase);

void SceneControllerBase::Bind(ClassBinder<SceneControllerBase>& b) {
    b.Inherit<Component>();
    // curGameData and adsHandler are found by tag when the controller starts.
    b.Message("UpdateUILayouts", &SceneControllerBase::UpdateUILayouts);
    b.Message("UpdatePlayerCoinsLabels", &SceneControllerBase::UpdatePlayerCoinsLabels);
}
