// The traffic the game ships: the generated traffic prefab on the generated city. Enough cars of
// enough models and colours, each a complete computer car, spread out on its loop, every
// district served, and all of them on the move a minute later.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include <pugixml.hpp>

#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Resources.h"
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
