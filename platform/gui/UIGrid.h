// Lays its children out in cells, in child order: rows of `maxPerLine` (Horizontal) or columns
// (Vertical); the first child sits at the origin and rows grow downwards, or the block is centred.
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/gui/UIEvent.h"

class Transform;

ENGINE_ENUM(UIGridArrangement, Horizontal, Vertical);

class UIGrid : public Component {
    COMPONENT_CLASS(UIGrid);

    UIGridArrangement arrangement = UIGridArrangement::Horizontal;
    float cellWidth = 200.0f;   // virtual pixels
    float cellHeight = 200.0f;
    int32_t maxPerLine = 0;     // 0: one line
    bool hideInactive = true;   // inactive children take no cell
    bool centered = false;      // centre the block on the origin
    bool sortByName = false;
    bool repositionNow = false; // lay out at the next frame

    UIEvent<> onReposition;

    /// Places the children now.
    void Reposition();
    /// The children that take cells, in layout order.
    void GetChildList(std::vector<Transform*>& out) const;

    void Start() override;
    void Update() override;
};
