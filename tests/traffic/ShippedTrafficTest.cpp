// The traffic the game ships: the generated traffic prefab on the generated city. Enough cars of
// enough models and colours, each a complete computer car, spread out on its loop, every
// district served, and all of them on the move a minute later.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include <pugixml.hpp>

#include "driving/InGameMain.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Resources.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/MeshRenderer.h"
#include "support/EngineFixture.h"
#include "traffic/AICarControll.h"
#include "traffic/CarTraficManager.h"
#include "vehicle/WheelAlignmentCS.h"

namespace {

using ShippedTraffic = EngineFixture;

TEST_F(ShippedTraffic, ThirtyCarsAndMoreOfSeveralModelsAndColoursDriveEveryDistrict) {
    ASSERT_EQ(LoadScene("<Scene name=\"City\"><Instance prefab=\"Prefabs/City/City\"/>"
                        "<Instance prefab=\"Prefabs/Traffic/Traffic\"/></Scene>"), "");
    std::map<std::string, std::string> districtOf;
    pugi::xml_document paths;
    ASSERT_TRUE(paths.load_file(Resources::FindFile("city/TrafficPaths").c_str()));
    for (pugi::xml_node p : paths.child("TrafficPaths").children("Path"))
        districtOf[p.attribute("name").as_string()] = p.attribute("district").as_string();

    std::vector<GameObject*> npcs;
    GameObject::FindGameObjectsWithTag("NPCCars", npcs);
    std::vector<CarTraficManager*> cars;
    std::set<std::string> models, paints, districts;
    for (GameObject* go : npcs) {
        SCOPED_TRACE(go->name());
        auto* car = go->GetComponent<CarTraficManager>();
        auto* extras = go->GetComponent<AICarControll>();
        ASSERT_TRUE(car && extras);
        cars.push_back(car);
        EXPECT_EQ(go->layer(), Layers::FindLayer("NPC-Cars"));
        EXPECT_FALSE(car->IsParked());
        EXPECT_GE(car->mTransforms.size(), 2u);
        ASSERT_TRUE(car->SplineRoot);
        districts.insert(districtOf[car->SplineRoot->name()]);
        models.insert(extras->AICarName);
        ASSERT_TRUE(car->engineSound);
        EXPECT_TRUE(car->engineSound->loop);
        EXPECT_TRUE(car->engineSound->playOnAwake);
        EXPECT_TRUE(extras->hitSound);
        std::vector<WheelAlignmentCS*> wheels;
        go->GetComponentsInChildren(wheels);
        EXPECT_EQ(wheels.size(), 4u);
        for (WheelAlignmentCS* w : wheels) EXPECT_TRUE(w->CorrespondingCollider);
        std::vector<MeshRenderer*> renderers;
        go->GetComponentsInChildren(renderers);
        for (MeshRenderer* r : renderers) {
            EXPECT_FALSE(r->Parts().empty()) << r->gameObject()->name() << " draws nothing";
            if (r->paint.a > 0.0f) paints.insert(std::to_string(r->paint.r) + " " + std::to_string(r->paint.g) + " " + std::to_string(r->paint.b));
        }
    }
    EXPECT_GE(cars.size(), 30u);
    EXPECT_GE(models.size(), 5u);
    EXPECT_GE(paints.size(), 6u);
    std::set<std::string> allDistricts;
    for (const auto& [path, district] : districtOf) allDistricts.insert(district);
    EXPECT_EQ(districts, allDistricts);

    // No two cars of one path start within 15 m of each other.
    for (size_t i = 0; i < cars.size(); ++i)
        for (size_t j = i + 1; j < cars.size(); ++j)
            if (cars[i]->SplineRoot == cars[j]->SplineRoot) {
                EXPECT_GE(glm::length(cars[i]->transform()->position() - cars[j]->transform()->position()), 15.0f)
                    << cars[i]->gameObject()->name() << " and " << cars[j]->gameObject()->name();
            }

    // A minute later every one of them has covered a good stretch of its loop.
    std::vector<glm::vec3> last;
    std::vector<float> travelled(cars.size(), 0.0f);
    for (CarTraficManager* c : cars) last.push_back(c->transform()->position());
    for (int s = 0; s < 50 * 60; ++s) {
        Step(1, 0.02f);
        if (s % 25) continue;
        for (size_t i = 0; i < cars.size(); ++i) {
            const glm::vec3 p = cars[i]->transform()->position();
            travelled[i] += glm::length(p - last[i]);
            last[i] = p;
        }
    }
    for (size_t i = 0; i < cars.size(); ++i) EXPECT_GT(travelled[i], 150.0f) << cars[i]->gameObject()->name();
}

}  // namespace

namespace {

// A car on a straight stretch of the shipped city: it stops behind the player's sweeper parked
// in its lane, without touching it, and drives on once the sweeper has gone.
TEST_F(ShippedTraffic, StopsBehindTheSweeperInItsLaneAndDrivesOnWhenItLeaves) {
    ASSERT_EQ(LoadScene("<Scene name=\"City\"><Instance prefab=\"Prefabs/City/City\"/>"
                        "<Instance prefab=\"Prefabs/Traffic/Traffic\"/>"
                        "<Instance prefab=\"Prefabs/Sweepers/Sweeper_Mini\" position=\"0 0 0\"/></Scene>"), "");
    StepSeconds(5.0, 0.02f);
    std::vector<GameObject*> npcs;
    GameObject::FindGameObjectsWithTag("NPCCars", npcs);
    // The first car with 60 m of straight lane ahead of it.
    CarTraficManager* car = nullptr;
    glm::vec3 spot{0.0f}, heading{0.0f};
    for (GameObject* go : npcs) {
        auto* c = go->GetComponent<CarTraficManager>();
        const size_t n = c->mTransforms.size();
        const glm::vec3 from = c->transform()->position();
        const glm::vec3 dir = glm::normalize(c->mTransforms[c->NextPathPoint]->position() - from);
        bool straight = true;
        float reach = 0.0f;
        for (size_t k = 0; reach < 60.0f && straight; ++k) {
            const glm::vec3 p = c->mTransforms[(c->NextPathPoint + k) % n]->position();
            const glm::vec3 off = p - from;
            reach = glm::dot(off, dir);
            straight = glm::length(off - dir * reach) < 0.3f;
        }
        if (straight && glm::length(c->gameObject()->GetComponent<Rigidbody>()->velocity()) > 4.0f) {
            car = c;
            heading = dir;
            spot = from + dir * 35.0f;
            break;
        }
    }
    ASSERT_TRUE(car) << "no car on a straight";
    GameObject* sweeper = GameObject::Find("Sweeper_Mini");
    sweeper->GetComponent<Rigidbody>()->SetVelocity(glm::vec3(0.0f));
    sweeper->transform()->SetPositionAndRotation(spot, glm::quatLookAt(-heading, glm::vec3(0, 1, 0)));
    StepSeconds(8.0, 0.02f);
    Rigidbody* body = car->gameObject()->GetComponent<Rigidbody>();
    EXPECT_LT(glm::length(body->velocity()), 0.3f) << "waits behind the sweeper";
    EXPECT_FALSE(car->bCollide) << "without touching it";
    const float gap = glm::length(car->transform()->position() - spot);
    EXPECT_GT(gap, 5.0f);
    EXPECT_LT(gap, 25.0f);

    sweeper->transform()->SetPosition(spot + glm::cross(heading, glm::vec3(0, 1, 0)) * 400.0f);
    StepSeconds(6.0, 0.02f);
    EXPECT_GT(glm::length(body->velocity()), 3.0f) << "drives on";
}

}  // namespace

namespace {

// In the driving scene: while the controller holds the traffic (the game paused, a message
// window) every car brakes to a stand whatever its fans see, and drives on when it lets go.
TEST_F(ShippedTraffic, EveryCarBrakesWhileTheDrivingSceneHoldsTheTraffic) {
    std::string error;
    ASSERT_TRUE(engine().LoadSceneNow(1, error)) << error;
    StepSeconds(8.0, 0.02f);
    InGameMain* controller = InGameMain::Instance();
    ASSERT_TRUE(controller);
    std::vector<GameObject*> npcs;
    GameObject::FindGameObjectsWithTag("NPCCars", npcs);
    ASSERT_GE(npcs.size(), 30u);
    auto fastest = [&] {
        float v = 0.0f;
        for (GameObject* go : npcs) v = std::max(v, glm::length(go->GetComponent<Rigidbody>()->velocity()));
        return v;
    };
    auto moving = [&] {
        int n = 0;
        for (GameObject* go : npcs) n += glm::length(go->GetComponent<Rigidbody>()->velocity()) > 2.0f;
        return n;
    };
    // The first drive opens on the cleaning tutorial: the player's OK closes it.
    for (int i = 0; i < 5 && InGameMain::ShouldStopTraffic(); ++i) {
        controller->OnClick(GAME_EVENT::BTN_INGAMEPOPUP_OK);
        StepSeconds(1.0, 0.02f);
    }
    ASSERT_FALSE(InGameMain::ShouldStopTraffic());
    StepSeconds(4.0, 0.02f);
    ASSERT_GT(moving(), 20);
    struct Case { const char* what; bool InGameMain::*flag; };
    for (const Case& c : {Case{"game paused", &InGameMain::IsGamePaused}, Case{"message window", &InGameMain::IsMessageGamePaused}}) {
        controller->*c.flag = true;
        ASSERT_TRUE(InGameMain::ShouldStopTraffic()) << c.what;
        Step(1, 0.02f);
        for (GameObject* go : npcs) {
            const auto* car = go->GetComponent<CarTraficManager>();
            EXPECT_TRUE(car->bBreak || glm::length(go->GetComponent<Rigidbody>()->velocity()) < 1.0f) << c.what << " " << go->name();
            EXPECT_FALSE(car->bGas) << c.what << " " << go->name();
        }
        StepSeconds(4.0, 0.02f);
        EXPECT_LT(fastest(), 0.5f) << c.what;
        controller->*c.flag = false;
        StepSeconds(4.0, 0.02f);
        EXPECT_GT(moving(), 20) << c.what << ": the traffic drives on";
    }
}

}  // namespace
