// A free-play garbage pile: a group of garbage items (its children) that is shown and hidden as
// one. Cleaning its last item hides it and asks the free-play manager to show another pile.
#pragma once

#include <vector>

#include "platform/engine/GameObject.h"

class GarbageBehaviour;

class GarbagePile : public Component {
    COMPONENT_CLASS(GarbagePile);

    /// The pile's items; when none are given in the scene, its child garbage items (inactive ones too).
    std::vector<Ref<GarbageBehaviour>> garbages;
    int32_t cleanedCount = 0;   // items cleaned since the pile was last shown

    /// All items cleaned; a hidden pile counts as cleaned, and so does a pile without items.
    bool IsCleaned() const { return cleanedCount >= ItemCount(); }
    int32_t ItemCount() const { return static_cast<int32_t>(garbages.size()); }

    /// Shows the pile and makes each of its items lie again.
    void Respawn();
    /// Hides the pile; it counts as cleaned.
    void Hide();
    /// One of the pile's items has faded out (reported by the driving scene's controller).
    void OnGarbageCleaned(GarbageBehaviour* garbage);

    void Awake() override;

private:
    void CollectGarbages();
};
