/*
 * Awake collects the piles, puts their indices in random order and hides those past the first
 * startPiles. Each time a pile is cleaned, OnPileCleaned shuffles again and respawns the first
 * cleaned pile in that order that lies far enough away. Both go through order_, whose indices are
 * valid only for the piles present at the last Shuffle.
 */
#include "world/FreeplayManager.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <random>

#include "platform/engine/Application.h"
#include "world/GarbagePile.h"

REGISTER_COMPONENT(FreeplayManager);

void FreeplayManager::Bind(ClassBinder<FreeplayManager>& b) {
    b.Inherit<Component>();
    b.Field("startPointName", &FreeplayManager::startPointName);
    b.Field("emptyTrashPointName", &FreeplayManager::emptyTrashPointName);
    b.Field("refillWaterPointName", &FreeplayManager::refillWaterPointName);
    b.Field("startPiles", &FreeplayManager::startPiles);
    b.Field("minRespawnDistance", &FreeplayManager::minRespawnDistance);
    b.Field("piles", &FreeplayManager::piles);
    b.Field("PilesCleaned", &FreeplayManager::PilesCleaned);
    b.Property("StartPointName", &FreeplayManager::StartPointName);
    b.Property("EmptyTrashPointName", &FreeplayManager::EmptyTrashPointName);
    b.Property("RefillWaterPointName", &FreeplayManager::RefillWaterPointName);
    b.Property("VisiblePiles", &FreeplayManager::VisiblePiles);
}

void FreeplayManager::Awake() {
    instance_ = this;
    const std::string seed = Application::GetOption("seed");
    // Any non-empty option counts as a seed; text that is not a number parses as 0.
    seeded_ = !seed.empty();
    if (seeded_) seed_ = static_cast<uint32_t>(std::strtoul(seed.c_str(), nullptr, 10));
    std::vector<GarbagePile*> found;
    gameObject()->GetComponentsInChildren(found, false);
    piles.assign(found.begin(), found.end());
    // Reserved once, so the later shuffles during the drive need no allocation.
    order_.reserve(piles.size());
    Shuffle();
    // A negative startPiles hides every pile, and one above the pile count hides none. With 40
    // piles and the default 10, the last 30 entries of order_ are hidden.
    for (size_t i = std::max<int32_t>(startPiles, 0); i < order_.size(); ++i)
        if (GarbagePile* p = piles[order_[i].second].Get()) p->Hide();
}

int32_t FreeplayManager::VisiblePiles() const {
    int32_t n = 0;
    for (const Ref<GarbagePile>& p : piles)
        if (const GarbagePile* pile = p.Get()) n += pile->gameObject()->activeSelf();
    return n;
}

void FreeplayManager::OnDestroy() {
    // A newer manager may already have taken the place; it must not be cleared.
    if (instance_.Get() == this) instance_ = nullptr;
}

void FreeplayManager::Shuffle() {
    // A fresh clock-seeded generator each time, unless the run was given a seed (the same piles
    // then show and come back in every run with it); ties in the keys keep hierarchy order,
    // which sorting the (key, index) pairs gives without the buffer a stable sort would allocate.
    const uint32_t seed = seeded_ ? seed_ + shuffles_++
                                  : static_cast<uint32_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
    std::mt19937 random(seed);
    order_.clear();
    for (size_t i = 0; i < piles.size(); ++i)
        order_.emplace_back(static_cast<uint32_t>(random() >> 1), static_cast<uint32_t>(i));
    std::sort(order_.begin(), order_.end());
}

void FreeplayManager::OnPileCleaned(GarbagePile* pile) {
    if (!pile) return;
    ++PilesCleaned;
    // A new order each time, so the choice does not favour the same piles.
    Shuffle();
    const glm::vec3 from = pile->transform()->position();
    // Squared distances are compared to avoid a square root: the default 20 m becomes 400.
    const float minSq = minRespawnDistance * minRespawnDistance;
    for (const auto& [key, index] : order_) {
        GarbagePile* p = piles[index].Get();
        // The pile just cleaned is ruled out by name, and piles still to be swept are no
        // candidates.
        if (!p || p == pile || !p->IsCleaned()) continue;
        const glm::vec3 d = p->transform()->position() - from;
        if (glm::dot(d, d) > minSq) {
            p->Respawn();
            return;
        }
    }
}
