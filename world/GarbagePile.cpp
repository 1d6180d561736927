/*
 * Tracks how many items of a pile have been cleaned and swaps the pile between shown and hidden.
 * Items are gathered once, on waking or on the first hide; each report then raises the count, and
 * the last one hides the pile before the manager and the host are told, so both already find it
 * counted as cleaned.
 */
#include "world/GarbagePile.h"

#include "world/CleaningHost.h"
#include "world/FreeplayManager.h"
#include "world/GarbageBehaviour.h"

REGISTER_COMPONENT(GarbagePile);

void GarbagePile::Bind(ClassBinder<GarbagePile>& b) {
    b.Inherit<Component>();
    b.Field("garbages", &GarbagePile::garbages);
    b.Field("cleanedCount", &GarbagePile::cleanedCount);
    b.Property("IsCleaned", &GarbagePile::IsCleaned);
    b.Message("Respawn", &GarbagePile::Respawn);
    b.Message("Hide", &GarbagePile::Hide);
}

void GarbagePile::Awake() { CollectGarbages(); }

void GarbagePile::CollectGarbages() {
    if (!garbages.empty()) return;
    std::vector<GarbageBehaviour*> found;
    gameObject()->GetComponentsInChildren(found, true);
    for (GarbageBehaviour* g : found)
        if (g->gameObject() != gameObject()) garbages.emplace_back(g);
}

void GarbagePile::Respawn() {
    gameObject()->SetActive(true);
    for (const Ref<GarbageBehaviour>& g : garbages)
        if (GarbageBehaviour* item = g.Get()) item->Respawn();
    cleanedCount = 0;
}

void GarbagePile::Hide() {
    CollectGarbages();  // a pile hidden before it ever woke up still knows its items
    gameObject()->SetActive(false);
    cleanedCount = ItemCount();
}

void GarbagePile::OnGarbageCleaned(GarbageBehaviour* garbage) {
    (void)garbage;
    ++cleanedCount;
    // Equality lets the end of a round fire once: with 3 items the third report gives 3 == 3,
    // while a further one gives 4 and returns here.
    if (cleanedCount != ItemCount()) return;
    Hide();
    if (FreeplayManager* manager = FreeplayManager::Instance()) manager->OnPileCleaned(this);
    if (CleaningHost* host = CleaningHost::Instance()) host->OnGarbagePileCleared(this);
}
