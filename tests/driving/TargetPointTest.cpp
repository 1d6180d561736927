// Target points: which entries report, to whom, and what the report changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driving/TargetPointBehaviour.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "support/EngineFixture.h"

namespace {

/// Stands in for the driving-scene controller: records the tags it was told about.
class TargetPointReceiver : public Component {
    COMPONENT_CLASS(TargetPointReceiver);
    std::vector<std::string> tags;
    void PlayerEnterTargetPoint(const std::string& tagName) { tags.push_back(tagName); }
};

}  // namespace

// Registration and Bind stand outside the anonymous namespace and give the engine the handler
// under its message name. The point under test knows its controller only as a GameObject, so this
// binding is what lets the message arrive.
REGISTER_COMPONENT(TargetPointReceiver);
void TargetPointReceiver::Bind(ClassBinder<TargetPointReceiver>& b) {
    b.Inherit<Component>();
    b.Message("PlayerEnterTargetPoint", &TargetPointReceiver::PlayerEnterTargetPoint);
}

namespace {

// Builds one controller, one trash point with a hidden marker, and two colliders to feed it. Most
// tests call OnTriggerEnter and OnTriggerExit directly with these colliders, so an entry happens
// exactly when the test says so; only the last test leaves it to the physics step.
class TargetPointTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        GameObject* menu = Make("InGameMenu");
        // The tag has to be set before the TargetPointBehaviour is added below, because its Awake
        // looks the controller up by this tag.
        menu->SetTag("InGameMain");
        receiver = menu->AddComponent<TargetPointReceiver>();
        marker = Make("Marker");
        // Starts hidden, so a marker seen active later was switched on by the point.
        marker->SetActive(false);
        pointObject = Make("Trash_Depot");
        pointObject->AddComponent<BoxCollider>()->SetIsTrigger(true);
        point = pointObject->AddComponent<TargetPointBehaviour>();
        point->EndPointMeshObject = marker;
        GameObject* sweeper = Make("SweeperTrigger");
        // The point recognises the sweeper by this tag on the entering collider's object. The same
        // tag on the point itself means something else: there it selects the start point's rule,
        // as the tests below use it.
        sweeper->SetTag("StartPointCollider");
        sweeper->transform()->SetPosition(glm::vec3(100.0f, 0.0f, 0.0f));   // out of the way of real contacts
        sweeperCollider = sweeper->AddComponent<BoxCollider>();
        GameObject* car = Make("Car");
        car->SetTag("NPCCars");
        car->transform()->SetPosition(glm::vec3(-100.0f, 0.0f, 0.0f));
        carCollider = car->AddComponent<BoxCollider>();
    }

    TargetPointReceiver* receiver = nullptr;
    GameObject* marker = nullptr;
    GameObject* pointObject = nullptr;
    TargetPointBehaviour* point = nullptr;
    BoxCollider* sweeperCollider = nullptr;
    BoxCollider* carCollider = nullptr;
};

TEST_F(TargetPointTest, ReportsByItsOwnTagAndTheLeaveFlag) {
    struct Case {
        const char* ownTag;
        bool left;
        bool reports;
    };
    // Trash and water points report without a leave, the start point only when the flag is set.
    // MissionStartPoint and Untagged stay silent even with the flag set, so the flag alone is not
    // enough.
    const Case cases[] = {
        {"MissionTrashPoint", false, true},  {"MissionWaterPoint", false, true},
        {"StartPointCollider", false, false}, {"StartPointCollider", true, true},
        {"MissionStartPoint", true, false},   {"MissionStartPoint", false, false},
        {"Untagged", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ownTag) + (c.left ? " after a leave" : ""));
        receiver->tags.clear();
        pointObject->SetTag(c.ownTag);
        point->IsPlayerLeaveTargetPoint = c.left;
        point->OnTriggerEnter(*sweeperCollider);
        EXPECT_EQ(receiver->tags, c.reports ? std::vector<std::string>{c.ownTag} : std::vector<std::string>{});
        // A report uses the flag up, an ignored entry leaves it as it was: StartPointCollider goes
        // from true to false, MissionStartPoint stays true.
        EXPECT_EQ(point->IsPlayerLeaveTargetPoint, c.reports ? false : c.left);
    }
}

TEST_F(TargetPointTest, OtherCollidersChangeNothing) {
    pointObject->SetTag("MissionTrashPoint");
    point->OnTriggerEnter(*carCollider);
    // A traffic car's exit must not set the leave flag, or a passing car would arm the start point
    // while the sweeper still stands in it.
    point->OnTriggerExit(*carCollider);
    EXPECT_TRUE(receiver->tags.empty());
    EXPECT_FALSE(point->IsPlayerLeaveTargetPoint);
    EXPECT_FALSE(marker->activeSelf());
}

TEST_F(TargetPointTest, TrashPointReportsEveryEntryAndShowsItsMarker) {
    pointObject->SetTag("MissionTrashPoint");
    point->OnTriggerEnter(*sweeperCollider);
    EXPECT_TRUE(marker->activeSelf());
    point->OnTriggerExit(*sweeperCollider);
    EXPECT_TRUE(point->IsPlayerLeaveTargetPoint);
    point->OnTriggerEnter(*sweeperCollider);
    point->OnTriggerEnter(*sweeperCollider);   // twice in a row, without a leave
    EXPECT_EQ(receiver->tags, (std::vector<std::string>{"MissionTrashPoint", "MissionTrashPoint", "MissionTrashPoint"}));
    EXPECT_FALSE(point->IsPlayerLeaveTargetPoint);
}

// Enter with the flag false gives nothing, exit sets it, the second enter reports and clears it,
// and the third finds it false again. Four calls therefore leave one tag.
TEST_F(TargetPointTest, StartPointCountsOnlyAfterTheSweeperDroveOut) {
    pointObject->SetTag("StartPointCollider");
    point->OnTriggerEnter(*sweeperCollider);   // the sweeper starts inside
    EXPECT_TRUE(receiver->tags.empty());
    point->OnTriggerExit(*sweeperCollider);
    point->OnTriggerEnter(*sweeperCollider);
    point->OnTriggerEnter(*sweeperCollider);
    EXPECT_EQ(receiver->tags, std::vector<std::string>{"StartPointCollider"});
}

TEST_F(TargetPointTest, WithoutAControllerNothingIsSentButTheMarkerShows) {
    GameObject* lone = Make("Lone");
    // Adding the component to an inactive object holds back its Awake until SetActive below, by
    // which time the receiver has lost its tag and the lookup comes up empty.
    lone->SetActive(false);
    lone->SetTag("MissionWaterPoint");
    auto* p = lone->AddComponent<TargetPointBehaviour>();
    receiver->gameObject()->SetTag("Untagged");
    GameObject* m = Make("LoneMarker");
    m->SetActive(false);
    p->EndPointMeshObject = m;
    lone->SetActive(true);   // Awake finds no object tagged "InGameMain"
    p->OnTriggerEnter(*sweeperCollider);
    EXPECT_TRUE(receiver->tags.empty());
    EXPECT_TRUE(m->activeSelf());
}

TEST_F(TargetPointTest, AControllerWithoutTheHandlerIsAnError) {
    GameObject* deaf = Make("Deaf");
    // Overrides the controller found in Awake with an object that has no handler bound. The
    // unanswered message has to show up in the log under its name.
    point->InGameMenu = deaf;
    pointObject->SetTag("MissionWaterPoint");
    point->OnTriggerEnter(*sweeperCollider);
    EXPECT_NE(Log::Captured().find("PlayerEnterTargetPoint"), std::string::npos) << Log::Captured();
}

TEST_F(TargetPointTest, ASweeperDrivingIntoTheVolumeReportsThroughPhysics) {
    pointObject->SetTag("MissionWaterPoint");
    pointObject->GetComponent<BoxCollider>()->SetSize(glm::vec3(8.0f, 4.0f, 10.0f));
    GameObject* car = Make("Sweeper");
    car->transform()->SetPosition(glm::vec3(0.0f, 0.5f, -12.0f));
    auto* body = car->AddComponent<Rigidbody>();
    // There is no ground in this scene, so gravity would pull the car out of the volume's height
    // on the way.
    body->SetUseGravity(false);
    car->AddComponent<BoxCollider>()->SetSize(glm::vec3(1.6f, 1.0f, 3.0f));
    GameObject* trigger = Make("Trigger", car);
    // Only this child carries the sweeper's tag. The car's own solid collider crosses the volume
    // too but has no such tag, which is why one pass gives one report.
    trigger->SetTag("StartPointCollider");
    trigger->AddComponent<BoxCollider>()->SetIsTrigger(true);
    body->SetVelocity(glm::vec3(0.0f, 0.0f, 8.0f));
    // 8 units per second for 3 seconds is 24 units, from z = -12 to about 12, so the check against
    // 10 leaves some margin.
    StepSeconds(3.0);   // in at z = -5, out again at z = 5
    EXPECT_GT(car->transform()->position().z, 10.0f);
    EXPECT_EQ(receiver->tags, std::vector<std::string>{"MissionWaterPoint"});
    EXPECT_TRUE(point->IsPlayerLeaveTargetPoint);
}

}  // namespace
