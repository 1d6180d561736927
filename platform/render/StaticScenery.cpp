/*
 * Enabling or disabling the component walks every renderer below its object and switches it
 * between static and ordinary, and a climb through the ancestors keeps those static that another
 * enabled marker still claims.
 */
#include "platform/render/StaticScenery.h"

#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/render/MeshRenderer.h"

REGISTER_COMPONENT(StaticScenery);

void StaticScenery::Bind(ClassBinder<StaticScenery>& b) { b.Inherit<Component>(); }

StaticGrid& StaticScenery::Grid() {
    static StaticGrid grid;
    return grid;
}

namespace {
bool CoversExcept(const Transform* t, const StaticScenery* except) {
    for (; t; t = t->parent()) {
        auto* s = t->gameObject()->GetComponent<StaticScenery>();
        if (s && s != except && s->enabled()) return true;
    }
    return false;
}
}  // namespace

bool StaticScenery::Covers(const Transform* t) { return CoversExcept(t, nullptr); }

void StaticScenery::MarkBelow(bool isStatic) {
    std::vector<MeshRenderer*> renderers;
    gameObject()->GetComponentsInChildren<MeshRenderer>(renderers, true);
    // Leaving this component out makes the answer independent of its own enabled flag during
    // OnDisable; renderers under a second, nested marker stay static.
    for (MeshRenderer* r : renderers) r->SetStatic(isStatic || CoversExcept(r->transform(), this));
}

void StaticScenery::OnEnable() { MarkBelow(true); }

void StaticScenery::OnDisable() { MarkBelow(false); }
