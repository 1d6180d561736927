// The autopilot drives the sweeper across the city with the player's axes only: from the depot
// to points in other districts over the road graph, without getting stuck for good.
#include <gtest/gtest.h>

#include <cstdio>

#include "driving/Autopilot.h"
#include "platform/engine/Layers.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "support/EngineFixture.h"

using AutopilotDrive = EngineFixture;

TEST_F(AutopilotDrive, DrivesToPointsInOtherDistrictsAndStopsThere) {
    std::string error;
    ASSERT_TRUE(engine().LoadSceneFileNow(std::string(VARDELLO_SOURCE_CONTENT) + "/scenes/Driving.xml", error)) << error;
    auto* pilot = GameObject::Find("Autopilot")->GetComponent<Autopilot>();
    ASSERT_TRUE(pilot);
    GameObject* car = GameObject::FindWithTag("CarControlObject");
    ASSERT_TRUE(car);
    for (const char* point : {"Water_Depot", "Trash_Recycling", "Start_OldTown", "Water_Harbour"}) {
        // Mission 1's set-up switches off the points it does not use: bring the goal back.
        GameObject* goal = GameObject::Find(std::string("/City/Points/") + point);
        ASSERT_TRUE(goal) << point;
        goal->SetActive(true);
        pilot->DriveToObject(point);
        const float before = pilot->DistanceDriven;
        double seconds = 0.0;
        while (seconds < 300.0) {
            StepSeconds(1.0, 0.02f);
            seconds += 1.0;
            glm::vec3 d = goal->transform()->position() - car->transform()->position();
            d.y = 0.0f;
            if (glm::length(d) < pilot->arriveDistance + 1.0f) break;
        }
        std::printf("AUTOPILOT to %-16s %5.0f s %6.0f m back-outs %d recoveries %d\n", point, seconds,
                    pilot->DistanceDriven - before, pilot->BackOuts, pilot->Recoveries);
        EXPECT_LT(seconds, 300.0) << "did not reach " << point;
    }
    // It gets itself out of trouble now and then (the recovery key), never for good.
    EXPECT_LE(pilot->Recoveries, 4);
}

TEST_F(AutopilotDrive, ASweeperLostInTheCityIsPutBackOnTheNearestLane) {
    std::string error;
    ASSERT_TRUE(engine().LoadSceneFileNow(std::string(VARDELLO_SOURCE_CONTENT) + "/scenes/Driving.xml", error)) << error;
    GameObject* car = GameObject::FindWithTag("CarControlObject");
    auto* body = car->GetComponent<Rigidbody>();
    StepSeconds(1.0, 0.02f);
    // Dropped on its roof in the middle of a block of houses.
    body->MovePosition(car->transform()->position() + glm::vec3(37.0f, 3.0f, 41.0f));
    body->MoveRotation(Transform::Euler({0.0f, 0.0f, 180.0f}));
    Input::BeginFrame();
    Input::SetKey(KeyCode::R, true);
    engine().RunFrame(0.02f);
    Input::SetKey(KeyCode::R, false);
    StepSeconds(2.0, 0.02f);
    EXPECT_GT(car->transform()->up().y, 0.95f);
    // On a lane: a ray down hits the road.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(car->transform()->position() + glm::vec3(0, 2, 0), {0, -1, 0}, 5.0f, hit,
                                 1u << Layers::NameToLayer("Road")));
}
