// A breakable street prop: when a car (an object whose tag is listed) runs into the intact model,
// the pre-built broken version takes its place and motion, and the intact model disappears.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/GameObject.h"

class TorhetoBehaviour : public Component {
    COMPONENT_CLASS(TorhetoBehaviour);

    Ref<Transform> myTransform;                 // where the broken version appears; this object's own
    Ref<GameObject> StandardObject;             // the intact model; must be set
    Ref<GameObject> AssistantObject;            // the broken version, inactive until the break
    std::vector<std::string> DestroyerTagList;  // tags of objects that break the prop

    void Awake() override;
    void OnCollisionEnter(const Collision& collision) override;
};
