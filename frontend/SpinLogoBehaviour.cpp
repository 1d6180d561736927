/*
 * Restarts the spinning logo's rotation and scale tweens when the component is enabled.
 */
#include "frontend/SpinLogoBehaviour.h"

REGISTER_COMPONENT(SpinLogoBehaviour);

void SpinLogoBehaviour::Bind(ClassBinder<SpinLogoBehaviour>& b) {
    b.Inherit<Component>();
    b.Field("spinTweenRotation", &SpinLogoBehaviour::spinTweenRotation);
    b.Field("spinTweenScale", &SpinLogoBehaviour::spinTweenScale);
}

void SpinLogoBehaviour::OnEnable() {
    // A tween already playing is left alone, so it does not jump back to its start.
    if (UITweener* r = spinTweenRotation.Get(); r && !r->isPlaying()) {
        r->ResetToBeginning();
        r->PlayForward();
    }
    if (UITweener* s = spinTweenScale.Get(); s && !s->isPlaying()) {
        s->ResetToBeginning();
        s->PlayForward();
    }
}
