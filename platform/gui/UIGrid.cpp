/*
 * Places children in equal cells, line by line, and then raises onReposition. The layout runs at
 * Start, on a direct call or message, and in the next Update after repositionNow is set.
 */
#include "platform/gui/UIGrid.h"

#include <algorithm>

#include "platform/engine/GameObject.h"

REGISTER_COMPONENT(UIGrid);

void UIGrid::Bind(ClassBinder<UIGrid>& b) {
    b.Inherit<Component>();
    b.Field("arrangement", &UIGrid::arrangement);
    b.Field("cellWidth", &UIGrid::cellWidth);
    b.Field("cellHeight", &UIGrid::cellHeight);
    b.Field("maxPerLine", &UIGrid::maxPerLine);
    b.Field("hideInactive", &UIGrid::hideInactive);
    b.Field("centered", &UIGrid::centered);
    b.Field("sortByName", &UIGrid::sortByName);
    b.Field("repositionNow", &UIGrid::repositionNow);
    b.Message("Reposition", &UIGrid::Reposition);
}

void UIGrid::GetChildList(std::vector<Transform*>& out) const {
    out.clear();
    Transform* t = transform();
    for (int i = 0; i < t->childCount(); ++i) {
        Transform* c = t->GetChild(i);
        if (!c->gameObject()->IsAlive()) continue;
        if (hideInactive && !c->gameObject()->activeSelf()) continue;
        out.push_back(c);
    }
    if (sortByName) {
        // The stable sort keeps children with equal names in child order.
        std::stable_sort(out.begin(), out.end(),
                         [](Transform* a, Transform* b) { return a->gameObject()->name() < b->gameObject()->name(); });
    }
}

void UIGrid::Reposition() {
    // Cleared first, so an onReposition handler can set it again and get another layout in a later
    // Update.
    repositionNow = false;
    // One buffer serves all grids; it is not read after onReposition is raised, so a handler may
    // lay out another grid.
    static std::vector<Transform*> children;
    GetChildList(children);
    const int n = static_cast<int>(children.size());
    const int per = maxPerLine > 0 ? maxPerLine : std::max(1, n);
    // Rounds up: 7 children at 3 per line need (7 + 2) / 3 = 3 lines.
    const int lines = n == 0 ? 0 : (n + per - 1) / per;
    const bool horizontal = arrangement == UIGridArrangement::Horizontal;
    const int cols = horizontal ? std::min(per, n) : lines;
    const int rows = horizontal ? lines : std::min(per, n);
    glm::vec2 offset(0.0f);
    if (centered && n > 0) {
        // Three columns of width 200 start at -200 and so sit at -200, 0 and 200.
        offset.x = -0.5f * static_cast<float>(cols - 1) * cellWidth;
        offset.y = 0.5f * static_cast<float>(rows - 1) * cellHeight;
    }
    for (int i = 0; i < n; ++i) {
        int along = i % per, across = i / per;
        int col = horizontal ? along : across;
        int row = horizontal ? across : along;
        // Starts from the current position so that z is kept.
        glm::vec3 p = children[i]->localPosition();
        p.x = offset.x + static_cast<float>(col) * cellWidth;
        p.y = offset.y - static_cast<float>(row) * cellHeight;
        children[i]->SetLocalPosition(p);
    }
    onReposition.Invoke();
}

void UIGrid::Start() { Reposition(); }

void UIGrid::Update() {
    if (repositionNow) Reposition();
}
