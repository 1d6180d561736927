// The press-scale effect of a button: the target grows a little under the mouse and shrinks
// while pressed, easing back to its own scale on release.
#pragma once

#include <glm/glm.hpp>

#include "platform/gui/UIInteractive.h"

class UIButtonScale : public UIInteractive {
    COMPONENT_CLASS(UIButtonScale);

    Ref<GameObject> tweenTarget;           // scaled object; empty: this one
    glm::vec3 hover{1.05f, 1.05f, 1.05f};  // factors of the rest scale
    glm::vec3 pressed{0.9f, 0.9f, 0.9f};
    float duration = 0.1f;                 // seconds to reach a new scale

    bool IsHitTarget() const override { return false; }  // rides on the button's tap area
    void OnPointerPress(bool isPressed, const UIPointer& p) override;
    void OnPointerHover(bool over) override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    Transform* Target() const;
    void Capture();
    glm::vec3 rest_{1.0f};
    glm::vec3 goal_{1.0f};
    bool captured_ = false;
    bool moving_ = false;
};
