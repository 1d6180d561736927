// Base of the components that react to the pointer (buttons, toggles, sliders, scroll views).
// An object with an enabled one is a tap target of its rectangle, unless it carries a UICollider,
// which then decides alone. The UI system calls these in hit order; "OnPress"(bool) and "OnClick"
// are also sent by name to the object for the game's own components.
#pragma once

#include <glm/glm.hpp>

#include "platform/engine/Component.h"

/// The pointer as an interactive component sees it.
struct UIPointer {
    glm::vec2 screen{0.0f};   // pixels, origin bottom-left
    glm::vec2 delta{0.0f};    // pixels moved since the last event
    glm::vec2 local{0.0f};    // in the receiving object's local units (virtual pixels)
    bool dragging = false;    // moved past the drag threshold since the press
};

class UIInteractive : public Component {
    COMPONENT_CLASS(UIInteractive);

    /// Whether taps stop at this object.
    virtual bool IsHitTarget() const { return enabled(); }
    virtual void OnPointerPress(bool pressed, const UIPointer& p) { (void)pressed; (void)p; }
    virtual void OnPointerClick(const UIPointer& p) { (void)p; }
    virtual void OnPointerDrag(const UIPointer& p) { (void)p; }
    virtual void OnPointerDragEnd(const UIPointer& p) { (void)p; }
    virtual void OnPointerHover(bool over) { (void)over; }
    /// True when a drag past the threshold turns the press into a scroll (no click follows).
    virtual bool CancelsClickOnDrag() const { return false; }
    /// True when the press follows the finger wherever it moves (sliders, scroll views); a
    /// finger that slides off anything else lets go of it.
    virtual bool TakesDrags() const { return false; }
};
