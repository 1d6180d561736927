// Garbage items: who may clean what, pick-up by the running brush, the fade-out and its report,
// the idle brush, broken visuals and respawning.
#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/render/MeshRenderer.h"
#include "world/CleaningWorldFixture.h"

namespace {

// Checks a single garbage item from the brush's touch to the report at the end of its fade. Most
// tests build an item at the origin, move the brush over it and step the engine, so that the
// physics delivers the contact; the item then changes its collider, sound and colour, and
// HostProbe records what it reports. The brush's tag decides whether a contact picks up or only
// flashes the button, and GameModeState decides whether the sweeper's strength matters.
class GarbageBehaviourTest : public CleaningWorldFixture {
protected:
    // Reads the colour the renderer has now, not the stored StartColor or EndColor, so it follows
    // the fade.
    float Alpha(GarbageBehaviour* g) { return g->garbageMat->GetMaterial().color.a; }
    Collider* OwnCollider(GarbageBehaviour* g) { return g->gameObject()->GetComponent<Collider>(); }
    AudioSource* Sound(GarbageBehaviour* g) { return g->GarbageAudioSource.Get(); }
};

TEST_F(GarbageBehaviourTest, RunningBrushPicksUpOnceFadesAndReportsAfterTheFade) {
    // Mission mode: even a kind the Mini is too weak for in free play is cleaned.
    GarbageBehaviour* g = MakeGarbage("HEAVY");
    ASSERT_TRUE(g);
    EXPECT_EQ(g->StartColor, (Color{0.3f, 0.5f, 0.2f, 1.0f}));
    EXPECT_EQ(g->EndColor, (Color{0.3f, 0.5f, 0.2f, 0.0f}));
    SetBrush(true);
    MoveBrush(glm::vec3(0.0f));
    Step(3);
    EXPECT_TRUE(g->IsCleanable());
    EXPECT_TRUE(g->IsGarbageCleanStarted);
    // With its collider off the item cannot be touched again, which keeps a brush resting on it
    // from picking it up twice.
    EXPECT_FALSE(OwnCollider(g)->enabled());
    EXPECT_TRUE(Sound(g)->isPlaying());
    EXPECT_EQ(host.Count("OnGarbageCollected"), 1);

    // The brush stays on the item for the whole fade: one pick-up, one report.
    int frames = 3;
    // Counting starts at 3 for the steps already made above. The expected time is 48 frames of
    // fade plus one, 49 in all, with 3 frames of tolerance either way; the limit of 200 ends the
    // loop if the fade never finishes.
    while (!g->IsGarbageCleaned && frames < 200) { Step(); ++frames; }
    ASSERT_TRUE(g->IsGarbageCleaned);
    // 0.8 s of fade, then one more frame to read the colour at t = 1 back.
    EXPECT_NEAR(frames / 60.0, 0.8 + 1.0 / 60.0, 3.0 / 60.0);
    // Another half second under the running brush, in which a second pick-up or report would show
    // up in the counts.
    Step(30);
    EXPECT_EQ(host.Count("OnGarbageCollected"), 1);
    ASSERT_EQ(host.Count("GarbageCleared"), 1);
    EXPECT_EQ(host.cleared[0], g);
    EXPECT_EQ(Alpha(g), 0.0f);
    EXPECT_FALSE(Sound(g)->isPlaying());
    EXPECT_TRUE(g->gameObject()->activeSelf());  // invisible and untouchable, not deactivated
    EXPECT_FALSE(g->IsGarbageCleanStarted);
}

TEST_F(GarbageBehaviourTest, FreePlayLeavesTooHeavyGarbageAndSaysSoOncePerInstallation) {
    GameModeState::Active = GameMode::Freeplay;
    struct Case { const char* kind; int sweeperSlot; bool cleanable; };
    // The cases sit on both sides of a limit: LARGE is refused in slot 0 and taken in slot 1,
    // HEAVY is refused in slot 2 and taken in slot 3.
    const Case cases[] = {
        {"SMALL", 0, true}, {"LARGE", 0, false}, {"LARGE", 1, true}, {"HEAVY", 2, false}, {"HEAVY", 3, true},
    };
    for (const Case& c : cases) {
        DriveSweeper(c.sweeperSlot);
        // Each case needs a new item, built after the sweeper is chosen, because an item keeps its
        // first answer.
        GarbageBehaviour* g = MakeGarbage(c.kind);
        EXPECT_EQ(g->IsCleanable(), c.cleanable) << c.kind << " with slot " << c.sweeperSlot;
        DriveSweeper(5);  // the answer is cached: a later sweeper change does not alter it
        EXPECT_EQ(g->IsCleanable(), c.cleanable) << c.kind;
        DestroyImmediate(g->gameObject());
    }

    // The loop leaves slot 5 selected, so the weak sweeper has to be back before the heavy item is
    // built.
    DriveSweeper(0);
    GarbageBehaviour* heavy = MakeGarbage("HEAVY");
    SetBrush(true);
    MoveBrush(glm::vec3(0.0f));
    Step(10);
    EXPECT_FALSE(heavy->IsGarbageCleanStarted);
    EXPECT_TRUE(OwnCollider(heavy)->enabled());
    EXPECT_EQ(host.Count("DisplayAdvancedGarbageMessage"), 1);
    EXPECT_TRUE(StoredSettings::HasKey("AdvGarbageMessageShown"));
    EXPECT_EQ(host.Count("OnGarbageCollected"), 0);

    // Leaving and coming back, and a new start of the game (the store read again): no message.
    MoveBrush(glm::vec3(0.0f, 0.0f, -50.0f));
    Step(3);
    // Reading the store again shows that the flag was really saved; a flag kept only in memory
    // would not prove the message stays away after a restart.
    StoredSettings::Reload();
    MoveBrush(glm::vec3(0.0f));
    Step(3);
    EXPECT_EQ(host.Count("DisplayAdvancedGarbageMessage"), 1);
}

TEST_F(GarbageBehaviourTest, WithoutProfileOrKindNothingIsCleanable) {
    // The mode is still Mission, where strength does not matter, so the refusals here come from
    // the unknown kind and the missing profile alone.
    GarbageBehaviour* unknownKind = MakeGarbage("UNKNOWN");
    EXPECT_FALSE(unknownKind->IsCleanable());
    DestroyImmediate(gameData->gameObject());
    GarbageBehaviour* noProfile = MakeGarbage("SMALL");
    EXPECT_FALSE(noProfile->IsCleanable());
    // In free play an uncleanable item still gets the message from the running brush.
    GameModeState::Active = GameMode::Freeplay;
    SetBrush(true);
    MoveBrush(glm::vec3(0.0f));
    Step(3);
    EXPECT_FALSE(noProfile->IsGarbageCleanStarted);
    // Both items lie at the origin under the brush, yet there is one message, since it is shown
    // once per installation and not once per item.
    EXPECT_EQ(host.Count("DisplayAdvancedGarbageMessage"), 1);
}

TEST_F(GarbageBehaviourTest, IdleBrushFlashesOnEntryAndSwitchingOnPicksUpFromTheOverlap) {
    GarbageBehaviour* g = MakeGarbage("SMALL");
    MoveBrush(glm::vec3(0.0f));
    Step(10);
    EXPECT_EQ(host.Count("FlashCleanButton"), 1);  // once per entry, not every step
    EXPECT_FALSE(g->IsGarbageCleanStarted);
    // The steps spent away from the item let the physics register the exit; without them the
    // return would not count as a new entry.
    MoveBrush(glm::vec3(0.0f, 0.0f, -50.0f));
    Step(3);
    MoveBrush(glm::vec3(0.0f));
    Step(3);
    EXPECT_EQ(host.Count("FlashCleanButton"), 2);

    // Only the tag changes while the brush stays where it is, so no new entry happens and the
    // pick-up has to come from the ongoing overlap.
    SetBrush(true);
    Step(3);
    EXPECT_TRUE(g->IsGarbageCleanStarted);
    EXPECT_TRUE(Sound(g)->isPlaying());
    EXPECT_EQ(host.Count("OnGarbageCollected"), 0);  // picked up by the stay, not an entry
    StepSeconds(1.0);
    EXPECT_EQ(host.Count("GarbageCleared"), 1);
}

TEST_F(GarbageBehaviourTest, BrokenVisualsAreRemovedOrNeverCounted) {
    const std::string textureOnly = "shader=\"TextureOnly\" texture=\"road\" name=\"GarbageDecal\"";
    GameObject* noColour = Build("<Prefab>" + GarbageXml("Decal", "SMALL", glm::vec3(0.0f), textureOnly) + "</Prefab>");
    // A material without a colour cannot be faded, so the item is removed while it is being built.
    // Build may then give null or a dead object, and the check accepts either.
    EXPECT_FALSE(noColour && noColour->IsAlive());
    EXPECT_NE(Log::Captured().find("GarbageDecal"), std::string::npos) << Log::Captured();
    EXPECT_NE(Log::Captured().find("no colour"), std::string::npos);

    // The log still names GarbageDecal, which would match the search for "Garbage" below.
    Log::ClearCapture();
    GameObject* noRenderer = Build(R"(<Prefab><GameObject name="Bare">
        <GarbageBehaviour GarbageType="SMALL" GarbageObject="Visual"/><BoxCollider isTrigger="true"/>
        <GameObject name="Visual"/></GameObject></Prefab>)");
    EXPECT_FALSE(noRenderer && noRenderer->IsAlive());
    EXPECT_EQ(Log::Captured().find("Garbage"), std::string::npos) << "removed without a message";

    // Without a visual the item is taken up by the brush but only switched off, never counted.
    GameObject* noVisual = Build(R"(<Prefab><GameObject name="Ghost">
        <GarbageBehaviour GarbageType="SMALL"/><BoxCollider isTrigger="true"/></GameObject></Prefab>)");
    ASSERT_TRUE(noVisual && noVisual->IsAlive());
    SetBrush(true);
    MoveBrush(glm::vec3(0.0f));
    Step(5);
    EXPECT_FALSE(noVisual->activeSelf());
    // The component can still be read although its object is now inactive.
    GarbageBehaviour* ghost = noVisual->GetComponent<GarbageBehaviour>();
    EXPECT_FALSE(ghost->IsGarbageCleaned);
    EXPECT_FALSE(ghost->IsGarbageCleanStarted);
    EXPECT_EQ(host.Count("GarbageCleared"), 0);
}

TEST_F(GarbageBehaviourTest, ItemThatStartsInvisibleIsReportedOnTheFirstFadeFrame) {
    // Alpha is already 0, so the start and end colours are equal and there is nothing to fade.
    GameObject* go = Build("<Prefab>" + GarbageXml("Clear", "SMALL", glm::vec3(0.0f), "color=\"1 1 1 0\"") + "</Prefab>");
    GarbageBehaviour* g = go->GetComponent<GarbageBehaviour>();
    SetBrush(true);
    MoveBrush(glm::vec3(0.0f));
    for (int i = 0; i < 5 && !g->IsGarbageCleanStarted; ++i) Step();
    // Pick-up and report may fall in the same step, so either flag will do here; one more step is
    // made only if the report is still due.
    ASSERT_TRUE(g->IsGarbageCleanStarted || g->IsGarbageCleaned);
    if (!g->IsGarbageCleaned) Step();
    EXPECT_TRUE(g->IsGarbageCleaned);
    EXPECT_EQ(host.Count("GarbageCleared"), 1);
}

TEST_F(GarbageBehaviourTest, RespawnedItemLiesAgainAndFadesInFull) {
    GarbageBehaviour* g = MakeGarbage("MEDIUM");
    SetBrush(true);
    MoveBrush(glm::vec3(0.0f));
    StepSeconds(1.2);
    ASSERT_EQ(host.Count("GarbageCleared"), 1);
    // The brush has to be away before Respawn, which switches the collider back on; otherwise the
    // item would be picked up again at once.
    MoveBrush(glm::vec3(0.0f, 0.0f, -50.0f));
    Step(2);

    g->Respawn();
    EXPECT_TRUE(OwnCollider(g)->enabled());
    EXPECT_FALSE(g->IsGarbageCleaned);
    EXPECT_FALSE(g->IsGarbageCleanStarted);
    EXPECT_EQ(g->garbageMat->GetMaterial().color, g->StartColor);

    MoveBrush(glm::vec3(0.0f));
    Step(3);
    EXPECT_TRUE(g->IsGarbageCleanStarted);
    EXPECT_EQ(host.Count("OnGarbageCollected"), 2);
    // Three steps and half a second make about 0.55 s, short of the 0.8 s fade. If Respawn kept
    // the old fade time, the second report would already be here; the next half second brings the
    // total to about 1.05 s.
    StepSeconds(0.5);
    EXPECT_EQ(host.Count("GarbageCleared"), 1) << "a second fade takes its full time";
    EXPECT_GT(Alpha(g), 0.0f);
    StepSeconds(0.5);
    EXPECT_EQ(host.Count("GarbageCleared"), 2);
}

TEST_F(GarbageBehaviourTest, ShippedGarbageOfEveryKindIsSweptUp) {
    struct Case { const char* prefab; GARBAGE_TYPE kind; };
    const Case cases[] = {
        {"Garbage_Cans", GARBAGE_TYPE::SMALL},  {"Garbage_Paper", GARBAGE_TYPE::SMALL},
        {"Garbage_Bag", GARBAGE_TYPE::MEDIUM},  {"Garbage_Heap", GARBAGE_TYPE::LARGE},
        {"Garbage_Rubble", GARBAGE_TYPE::HEAVY}, {"Garbage_Tyres", GARBAGE_TYPE::HEAVY},
        {"Decal_Acid", GARBAGE_TYPE::SMALL},    {"Decal_Oil", GARBAGE_TYPE::SMALL},
        {"Decal_Sand", GARBAGE_TYPE::SMALL},
    };
    // The mode stays Mission, so the sweeper in slot 0 takes the LARGE and HEAVY prefabs as well.
    SetBrush(true);
    float x = 0.0f;
    for (const Case& c : cases) {
        const Prefab* prefab = Resources::LoadPrefab(std::string("Prefabs/Garbage/") + c.prefab);
        ASSERT_TRUE(prefab) << c.prefab;
        GameObject* go = Instantiate(prefab, glm::vec3(x, 0.0f, 0.0f), glm::quat(1, 0, 0, 0));
        ASSERT_TRUE(go && go->IsAlive()) << c.prefab << ": " << Log::Captured();
        EXPECT_EQ(go->tag(), "Mission_Garbage");
        GarbageBehaviour* g = go->GetComponent<GarbageBehaviour>();
        ASSERT_TRUE(g);
        EXPECT_EQ(g->GarbageType, c.kind) << c.prefab;
        EXPECT_TRUE(gameData->GameGarbageData.Contains(g->GarbageType));
        ASSERT_TRUE(OwnCollider(g) && OwnCollider(g)->isTrigger()) << c.prefab;
        MoveBrush(glm::vec3(x, 0.1f, 0.0f));  // the brush runs just above the road
        StepSeconds(1.0);
        EXPECT_TRUE(g->IsGarbageCleaned) << c.prefab;
        // Items lie 10 apart and the brush has a radius of 0.5, so it touches one prefab at a time
        // and the nine reports match the nine cases.
        x += 10.0f;
    }
    EXPECT_EQ(host.Count("GarbageCleared"), 9);
}

TEST_F(GarbageBehaviourTest, NoControllerNoCrash) {
    // With no host set, the idle brush first reaches the point where the button would flash, and
    // the running brush then takes the item through to the end of its fade, where the report would
    // go out.
    CleaningHost::SetInstance(nullptr);
    GarbageBehaviour* g = MakeGarbage("SMALL");
    MoveBrush(glm::vec3(0.0f));
    Step(3);
    SetBrush(true);
    StepSeconds(1.2);
    EXPECT_TRUE(g->IsGarbageCleaned);
}

}  // namespace
