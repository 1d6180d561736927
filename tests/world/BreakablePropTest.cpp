// Breakable props: what breaks them, how the pieces take over the intact model's place and
// motion, and how the pieces freeze and disappear.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Layers.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "support/EngineFixture.h"
#include "world/AssistantBehaviour.h"
#include "world/TorhetoBehaviour.h"

namespace {

// Tests breakable props by real collisions and by direct calls. The collision tests put a shipped
// prop on a ground box, let it settle, send a tagged box car into it and look at which of the
// children Standard and Broken is active. The handover test builds its own prop and calls
// OnCollisionEnter by hand, which leaves the physics step out of the result. The remaining tests
// time AssistantBehaviour, which freezes the pieces and makes them disappear.
class BreakablePropTest : public EngineFixture {
protected:
    GameObject* Ground() {
        GameObject* g = Make("Ground");
        // Half the box height below zero, so the top surface lies at y = 0.
        g->transform()->SetPosition(glm::vec3(0.0f, -0.5f, 0.0f));
        g->AddComponent<BoxCollider>()->SetSize(glm::vec3(200.0f, 1.0f, 200.0f));
        return g;
    }
    /// A box body with the given tag driving at `speed` along +z from z = -8.
    GameObject* Car(const std::string& tag, float speed) {
        GameObject* car = Make("Car");
        car->SetTag(tag);
        car->transform()->SetPosition(glm::vec3(0.0f, 0.8f, -8.0f));
        auto* rb = car->AddComponent<Rigidbody>();
        rb->SetMass(1800.0f);
        rb->SetUseGravity(false);
        // With gravity off and height and rotation locked, the car slides straight along z. Its
        // box spans 0.1 to 1.5 in height and so does not rub on the ground. The front starts at z
        // = -6.3 and at speed 10 reaches the origin after about 0.63 seconds, within the second
        // the tests wait.
        rb->SetConstraints(RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionY);
        car->AddComponent<BoxCollider>()->SetSize(glm::vec3(1.6f, 1.4f, 3.4f));
        rb->SetVelocity(glm::vec3(0.0f, 0.0f, speed));
        return car;
    }
    GameObject* Prop(const std::string& kind) {
        std::string error;
        const Prefab* p = Resources::LoadPrefab("Prefabs/Props/" + kind, error);
        // An ASSERT cannot be used in a function that returns a value, so a failed load is
        // recorded here and the null result is left for the caller to assert on.
        EXPECT_TRUE(p) << error;
        return p ? Instantiate(p) : nullptr;
    }
    // Gives null for a path that does not exist, so callers can assert on the result.
    static GameObject* Child(GameObject* g, const char* path) {
        Transform* t = g->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
};

TEST_F(BreakablePropTest, EveryKindBreaksUnderACarAndThePiecesFlyOn) {
    for (const char* kind : {"Bin", "Bench", "Cone", "Bollard", "Hydrant", "Barrier"}) {
        SCOPED_TRACE(kind);
        // Clears the world for each kind, which is why the ground has to be made again right after
        // it.
        Engine::Get().Reset();
        Ground();
        GameObject* prop = Prop(kind);
        ASSERT_TRUE(prop);
        EXPECT_EQ(prop->layer(), Layers::NameToLayer("DestroyableObject"));
        StepSeconds(0.5);   // the intact model settles on the ground
        GameObject* intact = Child(prop, "Standard");
        GameObject* broken = Child(prop, "Broken");
        ASSERT_TRUE(intact && broken);
        EXPECT_TRUE(intact->activeSelf());
        EXPECT_FALSE(broken->activeSelf());
        Car("CarControlObject", 10.0f);
        StepSeconds(1.0);
        EXPECT_FALSE(intact->activeSelf());
        ASSERT_TRUE(broken->activeSelf());
        float fastest = 0.0f;
        std::vector<Rigidbody*> pieces;
        // Collected after the broken version has been activated by the hit.
        broken->GetComponentsInChildren<Rigidbody>(pieces);
        ASSERT_GE(pieces.size(), 3u);
        // The car drives along +z, so that component shows whether the knock was passed on.
        for (Rigidbody* rb : pieces) fastest = std::max(fastest, rb->velocity().z);
        EXPECT_GT(fastest, 1.0f) << "the pieces did not take the knock";
    }
}

TEST_F(BreakablePropTest, AnUnlistedTagLeavesThePropIntact) {
    Ground();
    GameObject* prop = Prop("Bin");
    ASSERT_TRUE(prop);
    StepSeconds(0.5);
    // The same drive that breaks the bin in the test above; only the tag is different.
    Car("Untagged", 10.0f);
    StepSeconds(1.0);
    EXPECT_TRUE(Child(prop, "Standard")->activeSelf());
    EXPECT_FALSE(Child(prop, "Broken")->activeSelf());
}

TEST_F(BreakablePropTest, BrokenVersionTakesThePlaceAndTheVelocityByTheRules) {
    struct Case {
        bool wholeBody;       // the broken version has a body of its own
        bool kinematicPiece;  // its second piece is kinematic
        bool intactBody;
    };
    // The rows cover the choices in turn: a body on the broken version takes the velocity alone;
    // without one the pieces take it; a kinematic piece is left out; and with no body on the
    // intact model there is no velocity to hand over.
    const Case cases[] = {{true, false, true}, {false, false, true}, {false, true, true}, {false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.wholeBody << c.kinematicPiece << c.intactBody);
        Engine::Get().Reset();
        GameObject* root = Make("Prop");
        GameObject* intact = Make("Standard", root);
        // The position is compared in world space further down, so this local offset counts on the
        // root standing at the origin. Offset and turn are both non-zero, so a handover that
        // forgot either would fail.
        intact->transform()->SetLocalPosition(glm::vec3(2.0f, 0.0f, 3.0f));
        intact->transform()->SetLocalRotation(Transform::Euler(glm::vec3(0.0f, 40.0f, 0.0f)));
        GameObject* broken = Make("Broken", root);
        broken->SetActive(false);
        GameObject* a = Make("A", broken);
        GameObject* b = Make("B", broken);
        Rigidbody* whole = c.wholeBody ? broken->AddComponent<Rigidbody>() : nullptr;
        Rigidbody* ra = a->AddComponent<Rigidbody>();
        Rigidbody* rb = b->AddComponent<Rigidbody>();
        rb->SetIsKinematic(c.kinematicPiece);
        // Without gravity the velocity can come from the handover alone.
        for (Rigidbody* r : {ra, rb}) r->SetUseGravity(false);
        if (whole) whole->SetUseGravity(false);
        if (c.intactBody) {
            auto* body = intact->AddComponent<Rigidbody>();
            body->SetUseGravity(false);
            body->SetVelocity(glm::vec3(3.0f, 0.0f, 1.0f));
        }
        auto* t = intact->AddComponent<TorhetoBehaviour>();
        // The behaviour sits on the very object it has to switch off.
        t->StandardObject = intact;
        t->AssistantObject = broken;
        t->DestroyerTagList = {"NPCCars"};
        GameObject* car = Make("Car");
        car->SetTag("NPCCars");
        // A hand-made collision with just the other object filled in. No step runs afterwards, so
        // the velocities are read exactly as the handler left them.
        Collision hit;
        hit.gameObject = car;
        t->OnCollisionEnter(hit);
        EXPECT_FALSE(intact->activeSelf());
        EXPECT_TRUE(broken->activeSelf());
        EXPECT_LT(glm::length(broken->transform()->position() - glm::vec3(2.0f, 0.0f, 3.0f)), 1e-4f);
        EXPECT_NEAR(broken->transform()->localEulerAngles().y, 40.0f, 1e-3f);
        const glm::vec3 v = c.intactBody ? glm::vec3(3.0f, 0.0f, 1.0f) : glm::vec3(0.0f);
        if (whole) {
            EXPECT_LT(glm::length(whole->velocity() - v), 1e-4f);
            // When the whole body carries the motion, its piece must stay at rest and not receive
            // the velocity a second time.
            EXPECT_LT(glm::length(ra->velocity()), 1e-4f);
        } else {
            EXPECT_LT(glm::length(ra->velocity() - v), 1e-4f);
            EXPECT_LT(glm::length(rb->velocity() - (c.kinematicPiece ? glm::vec3(0.0f) : v)), 1e-4f);
        }
    }
}

TEST_F(BreakablePropTest, PiecesFallForASecondThenFreezeAndVanishInTheSameFrame) {
    Ground();
    GameObject* root = Make("Prop");
    GameObject* broken = Make("Broken", root);
    broken->SetActive(false);
    auto* a = broken->AddComponent<AssistantBehaviour>();
    a->DisablePhysicAfterDestroy = true;
    a->IsDisapear = true;
    GameObject* piece = Make("Piece", broken);
    // High enough to be still in the air when it freezes: a fall of one second covers about 5
    // metres.
    piece->transform()->SetPosition(glm::vec3(0.0f, 20.0f, 0.0f));
    auto* rb = piece->AddComponent<Rigidbody>();
    piece->AddComponent<BoxCollider>();
    StepSeconds(1.0);   // nothing counts while the broken version is inactive
    // The timer must start with activation; a count from creation would freeze the pieces at the
    // moment the prop breaks.
    EXPECT_FLOAT_EQ(a->DisablePhysicElapsedTime, 0.0f);
    broken->SetActive(true);
    // Stops just short of the full second, to catch the piece while it still falls freely.
    StepSeconds(0.9);
    EXPECT_TRUE(root->activeSelf());
    EXPECT_LT(rb->velocity().y, -5.0f);   // falling
    // The height shortly before the freeze. The piece must end up lower than this, which shows
    // that it went on falling after 0.9 seconds.
    const float frozenAt = piece->transform()->position().y;
    int frames = 0;
    // Runs frame by frame to the moment of vanishing; the limit of 60 makes a prop that never
    // vanishes fail instead of hanging the test.
    while (root->activeSelf() && frames < 60) { Step(1); ++frames; }
    EXPECT_FALSE(root->activeSelf());
    // The flag is cleared once the freeze has been carried out.
    EXPECT_FALSE(a->DisablePhysicAfterDestroy);
    EXPECT_FALSE(rb->useGravity());
    EXPECT_FALSE(rb->detectCollisions());
    EXPECT_EQ(rb->constraints(), RigidbodyConstraints::FreezeAll);
    EXPECT_GT(a->DisapearElapsedTime, a->DisapearTime);
    EXPECT_LT(piece->transform()->position().y, frozenAt);
    // The missing 0.1 seconds are about six frames of a sixtieth. A second full wait after the
    // freeze would take far longer than ten.
    EXPECT_LT(frames, 10);
}

TEST_F(BreakablePropTest, DisappearingDestroysTheParentOrTheObjectItself) {
    GameObject* root = Make("Prop");
    GameObject* broken = Make("Broken", root);
    auto* a = broken->AddComponent<AssistantBehaviour>();
    a->IsDisapear = true;
    // Set on the first object alone: that one takes its parent with it, while the lone object
    // without the flag is merely deactivated.
    a->DestroyAfterDisapear = true;
    GameObject* lone = Make("Lone");
    auto* b = lone->AddComponent<AssistantBehaviour>();
    b->IsDisapear = true;
    // The Ref handles read as null once their object is destroyed, whereas the raw pointer root
    // must not be used after the wait.
    Ref<GameObject> rootRef = root, loneRef = lone;
    StepSeconds(1.2);
    EXPECT_FALSE(rootRef.Get());
    ASSERT_TRUE(loneRef.Get());
    EXPECT_FALSE(lone->activeSelf());
}

}  // namespace
