// The built city (generated at build time from content/city/Layout.txt): named points on lanes,
// a connected road graph, traffic loops that stay on the road and turn gently, garbage spots a
// sweeper can reach, walls all round, and the driving scene starting the Mini at Start_Depot.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "platform/engine/Layers.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "data/GameData.h"
#include "support/EngineFixture.h"
#include "support/GeneratedOverlay.h"
#include "driving/TargetPointBehaviour.h"
#include "world/CityTour.h"
#include "world/RoadGraph.h"

namespace {

// Checks the generated city by comparing several descriptions of the same place: the scene
// objects, the road graph, the XML side files and the colliders found by physics queries. The
// fixture loads the city and the graph before each test, and its helpers answer what lies below a
// point and how far the nearest lane is. The last tests load complete scenes and let the car or
// the tour camera move, so they also cover how the city is used.
const char* kPointNames[] = {"Start_Depot", "Start_MarketSquare", "Start_OldTown", "Start_Harbour", "Start_Station",
                             "Start_Industrial", "Water_Depot", "Water_Park", "Water_Harbour", "Water_Industrial",
                             "Trash_Depot", "Trash_Recycling", "Trash_Harbour", "Trash_Industrial"};
// The graph, the traffic loops, the garbage spots and the camera tour are each required to cover
// this whole list.
const char* kDistricts[] = {"Depot", "MarketSquare", "OldTown", "Harbour", "Station", "Industrial", "Park", "Recycling"};

class CityTest : public EngineFixture {
protected:
    // The base set-up must come first, as loading needs the engine. A fatal failure here keeps the
    // test body from running, so the tests can use graph without checking it.
    void SetUp() override {
        EngineFixture::SetUp();
        ASSERT_EQ(LoadScene(R"(<Scene name="City"><Instance prefab="Prefabs/City/City"/></Scene>)"), "");
        Step(1);
        std::string error;
        graph = RoadGraph::Load("city/RoadGraph", error);
        ASSERT_TRUE(graph) << error;
    }

    /// Layer of the first thing a ray straight down from `height` above `p` meets; -1 for nothing.
    static int LayerBelow(const glm::vec3& p, float height, float* hitY = nullptr) {
        RaycastHit hit;
        // The ray is 2 metres longer than the height, so a surface slightly below the point is
        // still found. The first hit counts: a roof or a bridge above the road hides it when the
        // height is large.
        if (!Physics::Raycast(p + glm::vec3(0.0f, height, 0.0f), glm::vec3(0.0f, -1.0f, 0.0f), height + 2.0f, hit)) return -1;
        if (hitY) *hitY = hit.point.y;
        return hit.layer;
    }

    /// Distance in the ground plane from `p` to the nearest link of the graph.
    float DistanceToLanes(const glm::vec3& p) const {
        float best = 1e30f;
        const glm::vec2 q(p.x, p.z);
        for (int a = 0; a < graph->NodeCount(); ++a)
            for (int b : graph->Successors(a)) {
                const glm::vec2 s(graph->GetNode(a).position.x, graph->GetNode(a).position.z);
                const glm::vec2 e(graph->GetNode(b).position.x, graph->GetNode(b).position.z);
                const glm::vec2 d = e - s;
                // Projects the point on the link and clamps to its ends. For a link from (0,0) to
                // (10,0) and the point (4,3), t is 40/100 = 0.4 and the distance 3; for (14,3) t
                // is clamped to 1 and the distance to the end is 5. The lower bound on the divisor
                // keeps a link of zero length from dividing by zero.
                const float t = glm::clamp(glm::dot(q - s, d) / glm::max(glm::dot(d, d), 1e-6f), 0.0f, 1.0f);
                best = std::min(best, glm::length(q - (s + d * t)));
            }
        return best;
    }

    // A file that cannot be found or read is recorded as a failure, and the caller gets a document
    // without the expected nodes.
    static pugi::xml_document SideFile(const std::string& path) {
        pugi::xml_document doc;
        const std::string file = Resources::ContentFile(path);
        EXPECT_FALSE(file.empty()) << path;
        EXPECT_TRUE(doc.load_file(file.c_str())) << file;
        return doc;
    }

    RoadGraph* graph = nullptr;
    // Looked up while the fixture is constructed, before SetUp, so the layer names must be known
    // without a loaded scene.
    const int road = Layers::NameToLayer("Road");
};

TEST_F(CityTest, NamedPointsStandOnLanesWithTriggerAndMarker) {
    std::vector<GameObject*> tagged;
    GameObject::FindGameObjectsWithTag("MissionStartPoint", tagged);
    EXPECT_EQ(tagged.size(), std::size(kPointNames));
    std::set<std::string> names;
    for (GameObject* g : tagged) names.insert(g->name());
    // A set drops duplicates, so a smaller size than the list betrays a repeated name.
    EXPECT_EQ(names.size(), tagged.size()) << "a point name is used twice";
    for (const char* name : kPointNames) {
        SCOPED_TRACE(name);
        GameObject* p = GameObject::Find(std::string("City/Points/") + name);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->tag(), "MissionStartPoint");
        auto* box = p->GetComponent<BoxCollider>();
        ASSERT_TRUE(box);
        EXPECT_TRUE(box->isTrigger());
        // Footprint of the trigger in square metres, regardless of which side is the longer one.
        EXPECT_GE(box->size().x * box->size().z, 60.0f);
        EXPECT_TRUE(p->GetComponent<TargetPointBehaviour>());
        EXPECT_TRUE(p->transform()->Find("Marker"));
        const glm::vec3 at = p->transform()->position();
        EXPECT_EQ(LayerBelow(at, 3.0f), road);
        const glm::vec3 forward = p->transform()->forward();
        // Searches with the direction of the point, within 20 metres; a negative result means that
        // no node fits.
        const int node = graph->FindNearest(at, forward, 20.0f);
        ASSERT_GE(node, 0);
        EXPECT_LT(glm::length(graph->GetNode(node).position - at), 10.0f);
        // Compares the nearest node in the point's direction with the nearest in any direction.
        // Equal distances mean the point faces along its closest lane. Distances are compared
        // instead of indices, so two nodes equally far away do not fail the test.
        EXPECT_NEAR(glm::length(graph->GetNode(node).position - at), glm::length(graph->GetNode(graph->FindNearest(at)).position - at), 1e-3f)
            << "the nearest lane runs the other way";
    }
}

TEST_F(CityTest, RoadGraphIsConnectedAndLiesOnTheRoad) {
    EXPECT_TRUE(graph->IsStronglyConnected());
    std::set<std::string> districts;
    int offRoad = 0;
    for (int i = 0; i < graph->NodeCount(); ++i) {
        districts.insert(graph->DistrictOf(i));
        // Counted and checked once after the loop, so a misplaced graph gives one failure with a
        // number and not one for each node.
        if (LayerBelow(graph->GetNode(i).position, 3.0f) != road) ++offRoad;
    }
    EXPECT_EQ(offRoad, 0);
    for (const char* d : kDistricts) EXPECT_TRUE(districts.count(d)) << d;
    // A route across the whole city: Depot in the north-west to the Harbour in the south-east.
    std::vector<int> route;
    const int from = graph->FindNearest(GameObject::Find("City/Points/Start_Depot")->transform()->position());
    const int to = graph->FindNearest(GameObject::Find("City/Points/Trash_Harbour")->transform()->position());
    // Asserted, because the length below has a meaning only for a route that was found.
    ASSERT_TRUE(graph->FindRoute(from, to, route));
    EXPECT_GT(graph->RouteLength(route), 800.0f);
}

TEST_F(CityTest, TrafficLoopsStayOnTheRightHandLaneAndTurnGently) {
    pugi::xml_document doc = SideFile("city/TrafficPaths.xml");
    GameObject* paths = GameObject::Find("City/TrafficPaths");
    ASSERT_TRUE(paths);
    const pugi::xml_node root = doc.child("TrafficPaths");
    std::set<std::string> covered;
    // Pairs the paths in the file with the children in the scene by position, so both must keep
    // the same order.
    int index = 0;
    for (const pugi::xml_node& path : root.children("Path")) {
        const std::string name = path.attribute("name").value();
        SCOPED_TRACE(name);
        ASSERT_LT(index, paths->transform()->childCount());
        Transform* object = paths->transform()->GetChild(index++);
        EXPECT_EQ(object->gameObject()->name(), name);
        covered.insert(path.attribute("district").value());
        std::vector<glm::vec3> pts;
        for (const pugi::xml_node& p : path.children("Point"))
            pts.push_back({p.attribute("x").as_float(), p.attribute("y").as_float(), p.attribute("z").as_float()});
        // Must be equal before the loop below fetches children by the index of the point.
        ASSERT_EQ(static_cast<int>(pts.size()), object->childCount());
        ASSERT_GE(pts.size(), 8u);
        float length = 0.0f;
        for (size_t i = 0; i < pts.size(); ++i) {
            // Rebuilds the expected name, such as WP_007 for the eighth point, which also proves
            // the order of the children.
            char wp[16];
            std::snprintf(wp, sizeof wp, "WP_%03d", static_cast<int>(i));
            Transform* w = object->GetChild(static_cast<int>(i));
            ASSERT_EQ(w->gameObject()->name(), wp);
            EXPECT_LT(glm::length(w->position() - pts[i]), 0.02f);
            // The path is a closed loop, so neighbours wrap round. The size is added before
            // subtracting 1 because the index is unsigned: with 8 points, the one before point 0
            // is (0 + 8 - 1) % 8 = 7.
            const glm::vec3 a = pts[(i + pts.size() - 1) % pts.size()], b = pts[i], c = pts[(i + 1) % pts.size()];
            // Adds the edge to the next point; through the wrap the last one closes the loop, so
            // the sum is the full circuit.
            length += glm::length(c - b);
            EXPECT_EQ(LayerBelow(b, 3.0f), road) << wp << " is off the road";
            // Radius of the circle through three consecutive way-points.
            const float ab = glm::length(b - a), bc = glm::length(c - b), ca = glm::length(a - c);
            const glm::vec3 n = glm::cross(b - a, c - a);
            const float area2 = glm::length(n);
            if (area2 > 1e-3f) {
                // The circle's radius is the product of the sides over four times the area, and
                // the cross product is already twice the area. Sides 6, 8 and 10 with a right
                // angle give 480 / (2 * 48) = 5, which is too sharp. Points in a line have no area
                // and are skipped by the condition above, which also avoids the division by zero.
                EXPECT_GE(ab * bc * ca / (2.0f * area2), 6.0f) << wp << " turns too sharply";
            }
            // On straight stretches, the way-point lies on a lane running the same way.
            const glm::vec3 dir = glm::normalize(c - a);
            const int node = graph->FindNearest(b, dir, 3.0f);
            // Both neighbouring edges must run within about 2.6 degrees of the lane's heading. In
            // bends and at crossings the path may leave the lane nodes, so those points are not
            // measured.
            if (node >= 0 && glm::dot(graph->GetNode(node).heading, glm::normalize(b - a)) > 0.999f &&
                glm::dot(graph->GetNode(node).heading, glm::normalize(c - b)) > 0.999f) {
                const glm::vec3 off = b - graph->GetNode(node).position;
                const glm::vec3 h = graph->GetNode(node).heading;
                // The cross product in the ground plane gives the sideways offset and ignores the
                // distance along the lane. With heading (0,0,1) and offset (0.4,0,5) it is 0.4,
                // which passes although the node is 5 metres away.
                EXPECT_LT(std::fabs(off.x * h.z - off.z * h.x), 0.6f) << wp << " is not on its lane";
            }
        }
        EXPECT_NEAR(length, path.attribute("length").as_float(), 1.0f);
    }
    EXPECT_GE(index, 12);
    // Together with the check inside the loop this rules out scene paths that the file does not
    // list.
    EXPECT_EQ(index, paths->transform()->childCount());
    for (const char* d : kDistricts) EXPECT_TRUE(covered.count(d)) << d << " has no traffic loop";
}

TEST_F(CityTest, GarbageSpotsLieOnTheRoadWithinReachOfALane) {
    pugi::xml_document doc = SideFile("city/Spots.xml");
    std::map<std::string, int> perDistrict;
    int piles = 0, bad = 0;
    const int wall = Layers::NameToLayer("WallLayer");
    for (const pugi::xml_node& s : doc.child("Spots").children()) {
        const glm::vec3 p(s.attribute("x").as_float(), s.attribute("y").as_float(), s.attribute("z").as_float());
        const std::string kind = s.name();
        if (kind == "Garbage") ++perDistrict[s.attribute("district").value()];
        else if (kind == "Pile") ++piles;
        float y = 0.0f;
        // Cast from 40 metres up, so a spot under a roof or a tree with a collider reports that
        // layer and not the road.
        const int layer = LayerBelow(p, 40.0f, &y);
        std::vector<Collider*> near;
        // The sphere covers 0.2 to 1.0 metres above the spot: clear of the road surface, yet low
        // enough to meet walls and props in the way. The wall layer is an index and has to be
        // shifted into a bit, while GetMask already returns bits.
        Physics::OverlapSphere(p + glm::vec3(0.0f, 0.6f, 0.0f), 0.4f, near, (1u << wall) | Layers::GetMask("DestroyableObject"));
        const float lane = DistanceToLanes(p);
        if (layer != road || std::fabs(y - p.y) > 0.05f || !near.empty() || lane > 4.0f) {
            // Reports the first five bad spots in detail and merely counts the rest, to keep the
            // output readable.
            if (++bad <= 5)
                ADD_FAILURE() << kind << " at " << p.x << " " << p.y << " " << p.z << ": layer " << layer << " at y " << y
                              << ", " << near.size() << " solid things around, " << lane << " m from a lane";
        }
    }
    EXPECT_EQ(bad, 0);
    // A district without any garbage is created here with count 0 and so fails as it should.
    for (const char* d : kDistricts) EXPECT_GE(perDistrict[d], 40) << d;
    EXPECT_GE(piles, 25);
}

TEST_F(CityTest, WallsCloseTheCityAllRound) {
    const int wall = Layers::NameToLayer("WallLayer");
    for (int side = 0; side < 4; ++side)
        for (float t = -620.0f; t <= 620.0f; t += 40.0f) {
            // Direction of the ray for each side, pointing inwards. Sides 0 and 1 shoot along x
            // and are swept along z, the other two the reverse.
            const glm::vec3 dir = side == 0 ? glm::vec3(1, 0, 0) : side == 1 ? glm::vec3(-1, 0, 0) : side == 2 ? glm::vec3(0, 0, 1) : glm::vec3(0, 0, -1);
            // Starts 700 metres out, one metre above zero. With a range of 100 the wall must stand
            // between 600 and 700 metres from the centre, and nothing of another layer may come
            // before it.
            const glm::vec3 from = -dir * 700.0f + (side < 2 ? glm::vec3(0, 1.0f, t) : glm::vec3(t, 1.0f, 0));
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast(from, dir, 100.0f, hit)) << "gap in the city wall at " << side << " " << t;
            EXPECT_EQ(hit.layer, wall);
        }
}

TEST_F(CityTest, DrivingSceneStartsTheMiniAtStartDepotAndItDrives) {
    // Mission 1 with one item far away (so it is not accomplished at once), by a profile that has
    // seen the first-drive tutorial (which would hold the game).
    GeneratedOverlay overlay(dataDir() + "/generated");
    overlay.Write("Prefabs/Missions/Mission_001",
                  R"(<Prefab><GameObject name="Mission_001"><Instance prefab="Prefabs/Garbage/Garbage_Paper" position="0 0 -600"/></GameObject></Prefab>)");
    // The profile has to exist before the scene is loaded, so that it is there when the scene's
    // objects start.
    GameObject* profile = Make("GameData");
    profile->SetTag("GameData");
    profile->AddComponent<GameData>()->IsTutorialDisplayed = true;
    std::ifstream in(std::string(VARDELLO_SOURCE_CONTENT) + "/scenes/Driving.xml");
    std::stringstream text;
    text << in.rdbuf();
    ASSERT_EQ(LoadScene(text.str(), 1), "");
    // A few steps let the car be put at its start before its position is read.
    Step(5);
    GameObject* mini = GameObject::Find("Sweeper_Mini");
    GameObject* start = GameObject::Find("City/Points/Start_Depot");
    ASSERT_TRUE(mini && start);
    EXPECT_TRUE(GameObject::FindWithTag("MainCamera"));
    const glm::vec3 at = mini->transform()->position();
    EXPECT_LT(glm::length(at - start->transform()->position()), 3.0f);
    // Allows about 8 degrees between the headings of the car and the point.
    EXPECT_GT(glm::dot(mini->transform()->forward(), start->transform()->forward()), 0.99f);
    Input::SetAxisSource("Vertical", Input::kScriptSource, 1.0f);
    StepSeconds(4.0);
    const glm::vec3 moved = mini->transform()->position() - at;
    // Measures the way along the start direction, so sliding sideways or rolling back does not
    // count as driving.
    EXPECT_GT(glm::dot(moved, start->transform()->forward()), 15.0f);
    // Still near street level after the drive: it has neither fallen through the road nor climbed
    // on something.
    EXPECT_NEAR(mini->transform()->position().y, 0.0f, 0.3f);
}

}  // namespace

namespace {

TEST_F(CityTest, FlyThroughPassesEveryDistrictAlongTheStreets) {
    std::ifstream in(std::string(VARDELLO_SOURCE_CONTENT) + "/scenes/CityTour.xml");
    std::stringstream text;
    text << in.rdbuf();
    ASSERT_EQ(LoadScene(text.str()), "");
    Step(2);
    GameObject* camera = GameObject::FindWithTag("MainCamera");
    ASSERT_TRUE(camera);
    auto* tour = camera->GetComponent<CityTour>();
    ASSERT_TRUE(tour);
    EXPECT_GT(tour->RouteLength, 2000.0f);
    std::vector<std::string> seen = tour->DistrictsOnRoute();
    for (const char* d : kDistricts) EXPECT_NE(std::find(seen.begin(), seen.end(), d), seen.end()) << d;
    // It flies at its speed, above the road and never inside a building.
    StepSeconds(2.0);
    // The two frames stepped after loading count too, each a sixtieth of a second. At a speed of
    // 15 the tour would be at 30 + 0.5 = 30.5.
    EXPECT_NEAR(tour->Distance, 2.0f * tour->Speed + 2.0f / 60.0f * tour->Speed, 1.0f);
    const int wall = Layers::NameToLayer("WallLayer");
    int inside = 0;
    for (float d = 0.0f; d < tour->RouteLength; d += 25.0f) {
        // Sets the place on the route by hand and steps once for the camera to follow, which
        // samples the whole tour every 25 metres without flying it in real time.
        tour->Distance = d;
        Step(1);
        const glm::vec3 p = camera->transform()->position();
        // Takes the point on the street below the camera and starts the ray half a metre under the
        // camera. If the first thing met is of the wall layer, the camera is above a wall or
        // building instead of the street.
        if (LayerBelow(p - glm::vec3(0.0f, tour->Height, 0.0f), tour->Height - 0.5f) == wall) ++inside;
    }
    EXPECT_EQ(inside, 0);
}

}  // namespace
