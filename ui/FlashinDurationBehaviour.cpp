/*
 * Adds up frame time in LateUpdate and deactivates its own object once the sum exceeds
 * DisplayDurationInSec.
 */
#include "ui/FlashinDurationBehaviour.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

REGISTER_COMPONENT(FlashinDurationBehaviour);

void FlashinDurationBehaviour::Bind(ClassBinder<FlashinDurationBehaviour>& b) {
    b.Inherit<Component>();
    b.Field("DisplayDurationInSec", &FlashinDurationBehaviour::DisplayDurationInSec);
    b.Field("ElapsedDisplayDurationInSec", &FlashinDurationBehaviour::ElapsedDisplayDurationInSec);
}

void FlashinDurationBehaviour::Awake() { ElapsedDisplayDurationInSec = 0.0f; }

void FlashinDurationBehaviour::LateUpdate() {
    ElapsedDisplayDurationInSec += Time::deltaTime();
    if (ElapsedDisplayDurationInSec > DisplayDurationInSec) {
        // Cleared before hiding, so that an object shown again counts from zero instead of being
        // hidden on its next frame.
        ElapsedDisplayDurationInSec = 0.0f;
        gameObject()->SetActive(false);
    }
}
