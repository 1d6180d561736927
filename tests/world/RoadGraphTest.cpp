// The road graph: loading and its errors, nearest nodes by position and heading, shortest routes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "world/RoadGraph.h"

namespace {

// Two parallel lanes of a street along +x (eastbound at z = -2.5, westbound at z = 2.5) joined
// by U-turns at both ends, and a slow detour from node 1 over node 6 to node 3.
const char* kStreet = R"(<RoadGraph>
  <Node id="0" x="0" y="0" z="-2.5" district="Depot"/>
  <Node id="1" x="20" y="0" z="-2.5" district="Depot"/>
  <Node id="2" x="40" y="0" z="-2.5" district="Harbour"/>
  <Node id="3" x="40" y="0" z="2.5" district="Harbour"/>
  <Node id="4" x="20" y="0" z="2.5"/>
  <Node id="5" x="0" y="0" z="2.5"/>
  <Node id="6" x="30" y="0" z="-60"/>
  <Link from="0" to="1"/><Link from="1" to="2"/><Link from="2" to="3"/>
  <Link from="3" to="4"/><Link from="4" to="5"/><Link from="5" to="0"/>
  <Link from="1" to="6"/><Link from="6" to="3"/>
</RoadGraph>)";

RoadGraph Street() {
    RoadGraph g;
    std::string error;
    EXPECT_TRUE(g.Parse(kStreet, "street.xml", error)) << error;
    return g;
}

TEST(RoadGraphTest, LoadsNodesLinksDistrictsAndHeadings) {
    RoadGraph g = Street();
    ASSERT_EQ(g.NodeCount(), 7);
    EXPECT_EQ(g.LinkCount(), 8);
    EXPECT_EQ(g.DistrictOf(2), "Harbour");
    EXPECT_EQ(g.DistrictOf(4), "");
    EXPECT_EQ(g.Successors(1).size(), 2u);
    // Along the lane, not toward the detour or the U-turn.
    EXPECT_NEAR(g.GetNode(1).heading.x, 1.0f, 1e-5f);
    EXPECT_NEAR(g.GetNode(4).heading.x, -1.0f, 1e-5f);
    EXPECT_TRUE(g.IsStronglyConnected());
}

TEST(RoadGraphTest, BrokenFilesNameTheLineAndTheProblem) {
    struct Case {
        const char* xml;
        const char* message;
    };
    const Case cases[] = {
        {"<RoadGraph><Node id=\"0\" x=\"0\" y=\"0\" z=\"0\"/>\n<Node id=\"2\" x=\"1\" y=\"0\" z=\"0\"/></RoadGraph>",
         "g.xml:2: <Node>: id must be 1"},
        {"<RoadGraph><Node id=\"0\" x=\"nan\" y=\"0\" z=\"0\"/></RoadGraph>", "g.xml:1: <Node>: x, y and z must be numbers"},
        {"<RoadGraph><Node id=\"0\" x=\"0\" y=\"0\" z=\"0\"/>\n\n<Link from=\"0\" to=\"1\"/></RoadGraph>",
         "g.xml:3: <Link>: from and to must name nodes"},
        {"<RoadGraph><Node id=\"0\" x=\"0\" y=\"0\" z=\"0\"/><Link from=\"0\" to=\"0\"/></RoadGraph>", "two different nodes"},
        {"<RoadGraph><Edge/></RoadGraph>", "g.xml:1: <Edge>: unknown element"},
        {"<Graph/>", "g.xml: no <RoadGraph> element"},
        {"<RoadGraph><Node", "g.xml:1: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        RoadGraph g;
        std::string error;
        EXPECT_FALSE(g.Parse(c.xml, "g.xml", error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_EQ(g.NodeCount(), 0);
    }
    std::string error;
    EXPECT_EQ(RoadGraph::Load("city/NoSuchGraph", error), nullptr);
    EXPECT_NE(error.find("city/NoSuchGraph"), std::string::npos) << error;
}

TEST(RoadGraphTest, NearestNodeCanBeAskedToFaceTheCar) {
    RoadGraph g = Street();
    const glm::vec3 nearWestbound(21.0f, 0.0f, 2.0f);
    EXPECT_EQ(g.FindNearest(nearWestbound), 4);
    EXPECT_EQ(g.FindNearest(nearWestbound, glm::vec3(1.0f, 0.0f, 0.1f)), 1);    // heading east: the eastbound lane
    EXPECT_EQ(g.FindNearest(nearWestbound, glm::vec3(-1.0f, 0.0f, 0.0f)), 4);
    EXPECT_EQ(g.FindNearest(nearWestbound, glm::vec3(0.0f, 0.0f, 1.0f), 30.0f), -1);   // nothing runs north
    EXPECT_EQ(RoadGraph().FindNearest(nearWestbound), -1);
}

TEST(RoadGraphTest, RoutesTakeTheShortestWayAndReportWhatCannotBeReached) {
    RoadGraph g = Street();
    std::vector<int> route;
    ASSERT_TRUE(g.FindRoute(0, 4, route));
    EXPECT_EQ(route, (std::vector<int>{0, 1, 2, 3, 4}));   // not over the detour
    EXPECT_NEAR(g.RouteLength(route), 65.0f, 1e-3f);
    ASSERT_TRUE(g.FindRoute(4, 1, route));                 // one way only: round by the U-turn
    EXPECT_EQ(route, (std::vector<int>{4, 5, 0, 1}));
    ASSERT_TRUE(g.FindRoute(3, 3, route));
    EXPECT_EQ(route, std::vector<int>{3});
    EXPECT_FALSE(g.FindRoute(0, 99, route));
    EXPECT_TRUE(route.empty());

    RoadGraph oneWay;
    std::string error;
    ASSERT_TRUE(oneWay.Parse("<RoadGraph><Node id=\"0\" x=\"0\" y=\"0\" z=\"0\"/><Node id=\"1\" x=\"9\" y=\"0\" z=\"0\"/>"
                             "<Link from=\"0\" to=\"1\"/></RoadGraph>", "one.xml", error)) << error;
    EXPECT_FALSE(oneWay.IsStronglyConnected());
    EXPECT_FALSE(oneWay.FindRoute(1, 0, route));
    EXPECT_TRUE(oneWay.FindRoute(0, 1, route));

    // Distances to every node at once agree with the single routes; what cannot be reached is infinite.
    std::vector<float> distance;
    ASSERT_TRUE(g.DistancesFrom(4, distance));
    ASSERT_EQ(distance.size(), 7u);
    for (int to = 0; to < g.NodeCount(); ++to) {
        ASSERT_TRUE(g.FindRoute(4, to, route));
        EXPECT_NEAR(distance[static_cast<size_t>(to)], g.RouteLength(route), 1e-3f) << "to node " << to;
    }
    ASSERT_TRUE(oneWay.DistancesFrom(1, distance));
    EXPECT_TRUE(std::isinf(distance[0]));
    EXPECT_EQ(distance[1], 0.0f);
    EXPECT_FALSE(oneWay.DistancesFrom(5, distance));

    // A node with a stop on it is gone round where a way round exists, and counted where not.
    g.SetPenalty(2, 200.0f);
    ASSERT_TRUE(g.FindRoute(0, 4, route));
    EXPECT_EQ(route, (std::vector<int>{0, 1, 6, 3, 4}));
    ASSERT_TRUE(g.DistancesFrom(0, distance));
    EXPECT_NEAR(distance[2], 40.0f + 200.0f, 1e-3f);
    g.ClearPenalties();
    ASSERT_TRUE(g.FindRoute(0, 4, route));
    EXPECT_EQ(route, (std::vector<int>{0, 1, 2, 3, 4}));
}

}  // namespace
