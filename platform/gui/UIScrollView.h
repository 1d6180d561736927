// A scrolling view: dragging inside its rectangle (its clipping panel's, else its widget's) moves
// the content object; on release the content glides on and springs back inside the view, or a
// UICenterOnChild on the content snaps a child to the centre.
#pragma once

#include <glm/glm.hpp>

#include "platform/gui/UIEvent.h"
#include "platform/gui/UIInteractive.h"
#include "platform/gui/UIWidget.h"

ENGINE_ENUM(UIScrollMovement, Horizontal, Vertical, Unrestricted);

class UIScrollView : public UIInteractive {
    COMPONENT_CLASS(UIScrollView);

    UIScrollMovement movement = UIScrollMovement::Horizontal;
    Ref<GameObject> content;        // the moved object; empty: the first child
    float momentumAmount = 35.0f;   // how far a flick carries on
    float springStrength = 12.0f;   // pull back inside the view, per second
    bool restrictWithinPanel = true;

    UIEvent<> onDragStarted;
    UIEvent<> onDragFinished;

    bool isDragging() const { return dragging_; }
    /// The view rectangle in this object's local units.
    UIRect viewRect() const;
    GameObject* contentObject() const;

    /// Moves the content by a delta in this object's local units.
    void MoveRelative(glm::vec2 delta);
    /// Glides the content to a local position (of the content object).
    void SpringTo(glm::vec3 contentPosition, float strength);
    /// Puts the content back where it started.
    void ResetPosition();
    /// Moves the content back inside the view (at once, or by spring).
    void RestrictWithinBounds(bool instant);

    /// Press and drag as sent by items that forward their drags (UIDragScrollView).
    void Press(bool pressed);
    void DragScreen(glm::vec2 screenDelta);

    bool CancelsClickOnDrag() const override { return true; }
    void OnPointerPress(bool pressed, const UIPointer& p) override;
    void OnPointerDrag(const UIPointer& p) override;
    bool TakesDrags() const override { return true; }
    void Start() override;
    void Update() override;

private:
    glm::vec2 Constrain(glm::vec2 d) const;
    bool ContentBounds(UIRect& out) const;
    glm::vec3 start_{0.0f};
    bool started_ = false;
    bool pressed_ = false, dragging_ = false;
    glm::vec2 velocity_{0.0f};      // local units per second
    bool springing_ = false;
    glm::vec3 springTarget_{0.0f};
    float springStrength_ = 10.0f;
};
