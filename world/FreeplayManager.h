// Free play's garbage: the root of the free-play content holds the piles, keeps a random part of
// them visible and shows a distant hidden pile whenever one is cleaned. It also names the three
// target points free play drives to.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"

class GarbagePile;

class FreeplayManager : public Component {
    COMPONENT_CLASS(FreeplayManager);

    /// The manager of the current free-play content; null when there is none.
    static FreeplayManager* Instance() { return instance_.Get(); }

    std::string startPointName = "target_central";                // target point the sweeper starts at
    std::string emptyTrashPointName = "target_industrial_office";  // where the hold is emptied
    std::string refillWaterPointName = "target_fashion";           // where water is refilled
    int32_t startPiles = 10;             // piles visible at start
    int32_t PilesCleaned = 0;            // piles swept clean in this drive (read-out)
    float minRespawnDistance = 20.0f;    // metres; a pile respawns only strictly farther than this
    std::vector<Ref<GarbagePile>> piles; // the active piles under the manager at creation, in hierarchy order

    const std::string& StartPointName() const { return startPointName; }
    const std::string& EmptyTrashPointName() const { return emptyTrashPointName; }
    const std::string& RefillWaterPointName() const { return refillWaterPointName; }

    /// Piles shown now (active).
    int32_t VisiblePiles() const;

    /// Shows one other hidden pile far enough from the one just cleaned (none when none qualifies).
    void OnPileCleaned(GarbagePile* pile);

    void Awake() override;
    void OnDestroy() override;

private:
    /// Fills order_ with the indices of `piles` in a fresh random order.
    void Shuffle();

    std::vector<std::pair<uint32_t, uint32_t>> order_;  // (random key, pile index), reused
    bool seeded_ = false;                                // the run was given a seed (--seed)
    uint32_t seed_ = 0;
    uint32_t shuffles_ = 0;
    static inline Ref<FreeplayManager> instance_;
};
