/*
 * Swaps an intact prop for its broken version when an object with a listed tag hits it. The
 * collision handler places and activates the broken version, passes on the intact body's velocity,
 * and only then switches the intact model off.
 */
#include "world/TorhetoBehaviour.h"

#include <algorithm>

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

REGISTER_COMPONENT(TorhetoBehaviour);

void TorhetoBehaviour::Bind(ClassBinder<TorhetoBehaviour>& b) {
    b.Inherit<Component>();
    b.Field("myTransform", &TorhetoBehaviour::myTransform);
    b.Field("StandardObject", &TorhetoBehaviour::StandardObject);
    b.Field("AssistantObject", &TorhetoBehaviour::AssistantObject);
    b.Field("DestroyerTagList", &TorhetoBehaviour::DestroyerTagList);
}

// Replaces whatever the bound field held with this object's own transform.
void TorhetoBehaviour::Awake() { myTransform = transform(); }

void TorhetoBehaviour::OnCollisionEnter(const Collision& collision) {
    if (!collision.gameObject) return;
    const std::string& other = collision.gameObject->tag();
    // Tags must match exactly, and an empty list means nothing breaks the prop.
    if (std::find(DestroyerTagList.begin(), DestroyerTagList.end(), other) == DestroyerTagList.end()) return;
    GameObject* intact = StandardObject.Get();
    Rigidbody* intactBody = intact ? intact->GetComponent<Rigidbody>() : nullptr;
    if (GameObject* broken = AssistantObject.Get()) {
        if (Transform* at = myTransform.Get()) {
            broken->transform()->SetPosition(at->position());
            broken->transform()->SetLocalRotation(at->localRotation());
        }
        // Activated only after it has been placed, so it does not appear at its old position
        // first.
        broken->SetActive(true);
        if (intactBody) {
            const glm::vec3 v = intactBody->velocity();
            // A body on the broken root takes the velocity alone; without one, it goes to the
            // bodies of the direct children, not to deeper ones.
            if (Rigidbody* whole = broken->GetComponent<Rigidbody>()) {
                whole->SetVelocity(v);
            } else {
                // The pieces fly on with the intact model; pieces held kinematic keep still.
                Transform* t = broken->transform();
                for (int i = 0; i < t->childCount(); ++i)
                    if (Rigidbody* piece = t->GetChild(i)->gameObject()->GetComponent<Rigidbody>(); piece && !piece->isKinematic())
                        piece->SetVelocity(v);
            }
        }
    }
    if (intact) intact->SetActive(false);
}
