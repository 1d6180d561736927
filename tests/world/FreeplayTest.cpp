// Free-play piles: the random start set, hiding a cleaned pile and showing a distant hidden one,
// and piles that are cleanable again after they come back.
#include <gtest/gtest.h>

#include <set>

#include "world/CleaningWorldFixture.h"
#include "platform/engine/Application.h"
#include "world/FreeplayManager.h"

namespace {

// Builds free-play scenes from XML, sweeps their piles and compares which ones are shown.
// MakeFreeplay gives a manager whose piles follow the given x positions, CleanPile sends the brush
// into a pile's items, and Visible reduces the result to a set of indices. A pile learns of its
// cleaned items through HostProbe, which passes them on in Freeplay mode only. Tests that call
// CleanPile switch the brush on first, because the fixture starts with it off.
class FreeplayTest : public CleaningWorldFixture {
protected:
    // The mode is set after the base SetUp, which sets Mission; in the other order HostProbe would
    // never tell a pile that its items are cleaned.
    void SetUp() override {
        CleaningWorldFixture::SetUp();
        GameModeState::Active = GameMode::Freeplay;
    }

    /// Free-play content with one pile of `itemsPerPile` items at each x position (z = 0).
    FreeplayManager* MakeFreeplay(const std::vector<float>& xs, int startPiles, int itemsPerPile = 2) {
        std::string xml = "<Prefab><GameObject name=\"Freeplay\"><FreeplayManager startPointName=\"Start_Depot\" "
                          "startPiles=\"" + std::to_string(startPiles) + "\"/>";
        for (size_t i = 0; i < xs.size(); ++i) {
            xml += "<GameObject name=\"Pile_" + std::to_string(i) + "\"><Transform position=\"" + std::to_string(xs[i]) +
                   " 0 0\"/><GarbagePile/>";
            // Kinds alternate from SMALL, so three items are SMALL, MEDIUM, SMALL. Tests that
            // clean a whole pile need the sweeper in slot 0 to be strong enough for both kinds.
            for (int k = 0; k < itemsPerPile; ++k)
                xml += GarbageXml("Garbage_" + std::to_string(k), k % 2 ? "MEDIUM" : "SMALL", glm::vec3(0.0f, 0.0f, k * 0.5f));
            xml += "</GameObject>";
        }
        xml += "</GameObject></Prefab>";
        GameObject* root = Build(xml);
        return root ? root->GetComponent<FreeplayManager>() : nullptr;
    }
    // Row(4, 30) gives 0, 30, 60 and 90. With a spacing of 30 even neighbouring piles are farther
    // apart than the respawn distance of 20, so distance never rules out a hidden pile.
    static std::vector<float> Row(int n, float spacing) {
        std::vector<float> xs;
        for (int i = 0; i < n; ++i) xs.push_back(i * spacing);
        return xs;
    }
    // Indices rather than pointers, so that sets taken from two different managers can be
    // compared.
    std::set<int> Visible(FreeplayManager* m) {
        std::set<int> v;
        for (size_t i = 0; i < m->piles.size(); ++i)
            if (m->piles[i]->gameObject()->activeSelf()) v.insert(static_cast<int>(i));
        return v;
    }
    /// Sweeps every item of a pile as the running brush would, and lets them fade out.
    void CleanPile(GarbagePile* pile) {
        // The trigger handler is called directly, so the brush need not be moved to the pile, but
        // its tag must already be the running one.
        for (const Ref<GarbageBehaviour>& g : pile->garbages) g->OnTriggerEnter(*brush);
        StepSeconds(1.0);
    }
};

TEST_F(FreeplayTest, StartShowsARandomSetOfStartPiles) {
    SetBrush(true);
    FreeplayManager* m = MakeFreeplay(Row(25, 30.0f), 10);
    ASSERT_TRUE(m);
    EXPECT_EQ(FreeplayManager::Instance(), m);
    EXPECT_EQ(m->StartPointName(), "Start_Depot");
    EXPECT_EQ(m->EmptyTrashPointName(), "target_industrial_office");
    ASSERT_EQ(m->piles.size(), 25u);
    const std::set<int> first = Visible(m);
    EXPECT_EQ(first.size(), 10u);
    EXPECT_EQ(m->VisiblePiles(), 10);
    // Hidden piles count as cleaned from the start, so IsCleaned must be the exact opposite of
    // being shown.
    for (size_t i = 0; i < m->piles.size(); ++i)
        EXPECT_EQ(m->piles[i]->IsCleaned(), first.count(static_cast<int>(i)) == 0) << "pile " << i;

    // Another start picks another set (3,268,760 sets of 10 out of 25: a repeat of all three is
    // not a chance worth counting on).
    bool differs = false;
    for (int run = 0; run < 3 && !differs; ++run) {
        DestroyImmediate(m->gameObject());
        m = MakeFreeplay(Row(25, 30.0f), 10);
        differs = Visible(m) != first;
    }
    EXPECT_TRUE(differs);

    // Fewer piles than startPiles: all of them stay.
    DestroyImmediate(m->gameObject());
    m = MakeFreeplay(Row(4, 30.0f), 10);
    EXPECT_EQ(Visible(m).size(), 4u);
}

TEST_F(FreeplayTest, ARunGivenASeedShowsAndBringsBackTheSamePiles) {
    SetBrush(true);
    Application::SetOption("seed", "7");
    std::set<int> shown[2], after[2];
    for (int run = 0; run < 2; ++run) {
        FreeplayManager* m = MakeFreeplay(Row(25, 30.0f), 10);
        ASSERT_TRUE(m);
        shown[run] = Visible(m);
        // The lowest shown index is cleaned, so both runs sweep the same pile as long as their
        // start sets agree.
        CleanPile(m->piles[static_cast<size_t>(*shown[run].begin())].Get());
        after[run] = Visible(m);
        DestroyImmediate(m->gameObject());
    }
    Application::SetOption("seed", "");
    EXPECT_EQ(shown[0], shown[1]);
    EXPECT_EQ(after[0], after[1]);
    // Cleaning hides one pile and brings back another, so the set has to change; if it did not,
    // the comparison of the two later sets would say nothing about the respawn choice.
    EXPECT_NE(shown[0], after[0]);
}

TEST_F(FreeplayTest, CleanedPileHidesAndOneDistantHiddenPileAppears) {
    SetBrush(true);
    FreeplayManager* m = MakeFreeplay(Row(25, 30.0f), 10);
    const std::set<int> before = Visible(m);
    GarbagePile* pile = m->piles[*before.begin()].Get();
    CleanPile(pile);
    EXPECT_FALSE(pile->gameObject()->activeSelf());
    EXPECT_TRUE(pile->IsCleaned());
    ASSERT_EQ(host.pilesCleared.size(), 1u);
    EXPECT_EQ(host.pilesCleared[0], pile);
    const std::set<int> after = Visible(m);
    EXPECT_EQ(after.size(), 10u);
    int shown = 0;
    // Counts piles shown now but not before. The cleaned one is gone and the total is still 10, so
    // exactly one must be new.
    for (int i : after) shown += before.count(i) == 0;
    EXPECT_EQ(shown, 1);
}

TEST_F(FreeplayTest, OnlyPilesStrictlyFartherThanTheRespawnDistanceComeBack) {
    SetBrush(true);
    struct Case { float otherDistance; bool respawns; };
    const Case cases[] = {{20.0f, false}, {19.0f, false}, {20.01f, true}};
    for (const Case& c : cases) {
        // Pile 0 is shown, pile 1 hidden at the given distance.
        FreeplayManager* m = MakeFreeplay({0.0f, c.otherDistance}, 2);
        // With startPiles at 2 both piles begin shown, so the hidden one is fixed here and not
        // left to the random start set.
        m->piles[1]->Hide();
        CleanPile(m->piles[0].Get());
        EXPECT_FALSE(m->piles[0]->gameObject()->activeSelf()) << c.otherDistance;
        EXPECT_EQ(m->piles[1]->gameObject()->activeSelf(), c.respawns) << c.otherDistance;
        DestroyImmediate(m->gameObject());
    }
}

TEST_F(FreeplayTest, RespawnedPileIsCleanableInFull) {
    SetBrush(true);
    FreeplayManager* m = MakeFreeplay({0.0f, 100.0f}, 1, 3);
    // Only one of the two piles starts shown, and which one is random, so the roles are read from
    // the scene. They lie 100 apart, so cleaning either can bring back the other.
    GarbagePile* a = m->piles[0]->gameObject()->activeSelf() ? m->piles[0].Get() : m->piles[1].Get();
    GarbagePile* b = a == m->piles[0].Get() ? m->piles[1].Get() : m->piles[0].Get();
    ASSERT_FALSE(b->gameObject()->activeSelf());
    CleanPile(a);
    ASSERT_TRUE(b->gameObject()->activeSelf());
    CleanPile(b);
    ASSERT_TRUE(a->gameObject()->activeSelf()) << "the first pile comes back";
    EXPECT_EQ(a->cleanedCount, 0);
    for (const Ref<GarbageBehaviour>& g : a->garbages) {
        EXPECT_FALSE(g->IsGarbageCleaned);
        EXPECT_TRUE(g->gameObject()->GetComponent<Collider>()->enabled());
        EXPECT_EQ(g->garbageMat->GetMaterial().color, g->StartColor);
    }
    // The probe's list already holds three items from each of the two earlier cleanings, so it
    // should go from 6 to 9.
    const size_t clearedBefore = host.cleared.size();
    CleanPile(a);
    EXPECT_EQ(host.cleared.size(), clearedBefore + 3);
    EXPECT_EQ(host.pilesCleared.size(), 3u);
}

// Both piles start shown, so IsCleaned is true here because they have no items, not because they
// are hidden. Neither hiding nor respawning may count as a pile being cleared.
TEST_F(FreeplayTest, PileWithoutItemsCountsAsCleanedAndNeverReports) {
    FreeplayManager* m = MakeFreeplay({0.0f, 100.0f}, 2, 0);
    for (const Ref<GarbagePile>& p : m->piles) EXPECT_TRUE(p->IsCleaned());
    // A pile with items whose cleaning brings the empty one back (hidden first).
    m->piles[1]->Hide();
    m->piles[0]->Respawn();
    EXPECT_TRUE(m->piles[0]->gameObject()->activeSelf());
    EXPECT_TRUE(host.pilesCleared.empty());
}

}  // namespace
