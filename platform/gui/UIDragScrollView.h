// Put on the items of a scroll view: pressing and dragging an item scrolls the view, and a drag
// past the threshold means no click for the item.
#pragma once

#include "platform/gui/UIInteractive.h"

class UIScrollView;

class UIDragScrollView : public UIInteractive {
    COMPONENT_CLASS(UIDragScrollView);

    Ref<UIScrollView> scrollView;  // empty: the nearest one above

    bool IsHitTarget() const override { return false; }  // rides on the item's own tap area
    bool CancelsClickOnDrag() const override { return true; }
    void OnPointerPress(bool pressed, const UIPointer& p) override;
    void OnPointerDrag(const UIPointer& p) override;
    bool TakesDrags() const override { return true; }

private:
    UIScrollView* View() const;
};
