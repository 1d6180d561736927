/*
 * Runs two independent countdowns in LateUpdate, one that freezes the pieces and one that removes
 * the prop. Each counts only while its flag is set and clears the flag when it fires, so it acts
 * once.
 */
#include "world/AssistantBehaviour.h"

#include <vector>

#include "platform/engine/Time.h"
#include "platform/physics/Rigidbody.h"

REGISTER_COMPONENT(AssistantBehaviour);

void AssistantBehaviour::Bind(ClassBinder<AssistantBehaviour>& b) {
    b.Inherit<Component>();
    b.Field("DisablePhysicAfterDestroy", &AssistantBehaviour::DisablePhysicAfterDestroy);
    b.Field("DisablePhysicTime", &AssistantBehaviour::DisablePhysicTime);
    b.Field("DisablePhysicElapsedTime", &AssistantBehaviour::DisablePhysicElapsedTime);
    b.Field("IsDisapear", &AssistantBehaviour::IsDisapear);
    b.Field("DisapearTime", &AssistantBehaviour::DisapearTime);
    b.Field("DisapearElapsedTime", &AssistantBehaviour::DisapearElapsedTime);
    b.Field("DestroyAfterDisapear", &AssistantBehaviour::DestroyAfterDisapear);
}

void AssistantBehaviour::LateUpdate() {
    const float dt = Time::deltaTime();
    if (DisablePhysicAfterDestroy) {
        DisablePhysicElapsedTime += dt;
        if (DisablePhysicElapsedTime > DisablePhysicTime) {
            FreezePieces();
            // The elapsed time is not reset, so setting the flag again would freeze the pieces on
            // the next update.
            DisablePhysicAfterDestroy = false;
        }
    }
    if (IsDisapear) {
        DisapearElapsedTime += dt;
        if (DisapearElapsedTime > DisapearTime) {
            IsDisapear = false;
            Transform* parent = transform()->parent();
            // The parent is removed when there is one, taking this object and its siblings along;
            // a root object removes itself.
            GameObject* target = parent ? parent->gameObject() : gameObject();
            if (DestroyAfterDisapear) Destroy(target);
            else target->SetActive(false);
        }
    }
}

// With collisions off nothing would hold the pieces up, so gravity and all motion are stopped as
// well.
void AssistantBehaviour::FreezePieces() {
    std::vector<Rigidbody*> bodies;
    gameObject()->GetComponentsInChildren<Rigidbody>(bodies);   // its own object and active descendants
    for (Rigidbody* rb : bodies) {
        rb->SetDetectCollisions(false);
        rb->SetUseGravity(false);
        rb->SetConstraints(RigidbodyConstraints::FreezeAll);
    }
}
