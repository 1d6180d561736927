/*
 * Plays the title logo in two phases, driven by timers in LateUpdate. OnEnable shows the spinning
 * logo and hides the resting one; when the spin time is up, LateUpdate swaps them and starts the
 * wobble, then stops the wobble after its own time. The spinning logo's active flag tells whether
 * the spin phase is running.
 */
#include "frontend/LogoBehaviour.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

REGISTER_COMPONENT(LogoBehaviour);

void LogoBehaviour::Bind(ClassBinder<LogoBehaviour>& b) {
    b.Inherit<Component>();
    b.Field("sweeperLogoNormal", &LogoBehaviour::sweeperLogoNormal);
    b.Field("sweeperLogoSpin", &LogoBehaviour::sweeperLogoSpin);
    b.Field("SpinRotationDuration", &LogoBehaviour::SpinRotationDuration);
    b.Field("SpinRotationDeltaTime", &LogoBehaviour::SpinRotationDeltaTime);
    b.Field("NormalLogoAnimationDuration", &LogoBehaviour::NormalLogoAnimationDuration);
    b.Field("NormalLogoAnimationElapsedTime", &LogoBehaviour::NormalLogoAnimationElapsedTime);
    b.Field("normalLogoTween", &LogoBehaviour::normalLogoTween);
}

// A logo is shown or hidden with its object, so the spinning logo's own components restart
// their animations each time it appears.
void LogoBehaviour::OnEnable() {
    if (UISprite* normal = sweeperLogoNormal.Get()) normal->gameObject()->SetActive(false);
    if (UISprite* spin = sweeperLogoSpin.Get()) spin->gameObject()->SetActive(true);
    // A showing cut short mid-spin must not shorten the next one.
    SpinRotationDeltaTime = 0.0f;
}

void LogoBehaviour::LateUpdate() {
    const float dt = Time::deltaTime();
    UISprite* spin = sweeperLogoSpin.Get();
    if (spin && spin->gameObject()->activeSelf()) {
        SpinRotationDeltaTime += dt;
        // With a duration of 1 and frames of 0.4 s, the swap comes on the third frame, at 1.2; the
        // surplus is dropped.
        if (SpinRotationDeltaTime >= SpinRotationDuration) {
            SpinRotationDeltaTime = 0.0f;
            if (UISprite* normal = sweeperLogoNormal.Get()) {
                normal->gameObject()->SetActive(true);
                if (TweenRotation* wobble = normalLogoTween.Get()) {
                    wobble->ResetToBeginning();
                    wobble->PlayForward();
                }
            }
            spin->gameObject()->SetActive(false);
        }
    }
    TweenRotation* wobble = normalLogoTween.Get();
    if (wobble && wobble->isPlaying()) {
        NormalLogoAnimationElapsedTime += dt;
        if (NormalLogoAnimationElapsedTime > NormalLogoAnimationDuration) {
            NormalLogoAnimationElapsedTime = 0.0f;
            // Disabled before the rotation is set, so the tween does not turn the logo again. The
            // quaternion, w first, is the identity: upright.
            wobble->SetEnabled(false);
            if (UISprite* normal = sweeperLogoNormal.Get()) normal->transform()->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        }
    }
}
