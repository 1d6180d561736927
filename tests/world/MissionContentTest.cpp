// The mission content: the tool on a small city of the test's own (spot choice, kinds, stains,
// free-play piles, bad tables), and the content built from the real city against the README.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "platform/engine/Layers.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"
#include "support/EngineFixture.h"
#include "world/FreeplayManager.h"
#include "world/GarbageBehaviour.h"
#include "world/GarbagePile.h"

namespace {

namespace fs = std::filesystem;

// The result of one scan over built content. items holds plain pointers to live components, so
// they may be used only while the scanned object still exists.
struct Counted {
    std::map<GARBAGE_TYPE, int> kinds;
    std::map<std::string, int> prefabs;  // by the instance's template name (the copy's root name)
    std::vector<GarbageBehaviour*> items;
    int Items() const { return static_cast<int>(items.size()); }
};

// Walks the whole subtree below root, so it does not matter how deep the garbage hangs under the
// mission. Neither the kinds nor the items are checked here; the tests compare them with their
// tables.
Counted CountGarbage(GameObject* root) {
    Counted c;
    std::vector<GarbageBehaviour*> found;
    root->GetComponentsInChildren(found, true);
    for (GarbageBehaviour* g : found) {
        c.kinds[g->GarbageType] += 1;
        c.items.push_back(g);
    }
    return c;
}

// The kind's enum value is the index into space, and the leading 0 takes the value before SMALL.
// Six SMALL and two MEDIUM give 6 * 1 + 2 * 2 = 10 units.
int Units(const Counted& c) {
    const int space[] = {0, 1, 2, 4, 8};  // SMALL..HEAVY, as in the catalogue
    int u = 0;
    for (const auto& [kind, n] : c.kinds) u += space[static_cast<int>(kind)] * n;
    return u;
}

// Folds stderr into stdout, because the tool reports its failures on stderr and the tests search
// the returned text for them. code becomes -1 when the command cannot be started or does not exit
// normally, which keeps a crash apart from the tool's own exit code 1.
std::string RunCommand(const std::string& command, int& code) {
    std::string out;
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) { code = -1; return out; }
    char buf[512];
    while (fgets(buf, sizeof buf, p)) out += buf;
    // pclose waits for the child and returns a wait status, not the exit code, so the status has
    // to be unpacked first.
    const int status = pclose(p);
    code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

// Runs the real tool as a separate process on inputs written to the test's own directory, then
// loads its output through Resources as the game would. A test changes an input by rewriting its
// file, or by changing readme, before it calls RunTool.
class MissionToolTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        dir = dataDir() + "/tool";
        fs::create_directories(dir + "/out");
        // Two districts along the x axis: North's spots every 5 m from the start point on,
        // South's farther out; the water point stands among North's spots.
        std::string spots = "<Spots>\n";
        // North's spots run from x = 0 to x = 65. Those at 30, 35, 40, 45 and 50 lie within 12 m
        // of the water point at (40, 2), which leaves 9 of the 14 free.
        for (int i = 0; i < 14; ++i)
            spots += "<Garbage x=\"" + std::to_string(5 * i) + "\" y=\"0\" z=\"0\" district=\"North\" place=\"kerb\"/>\n";
        // South runs from x = 200 to x = 225, so x alone tells the two districts apart.
        for (int i = 0; i < 6; ++i)
            spots += "<Garbage x=\"" + std::to_string(200 + 5 * i) + "\" y=\"0\" z=\"0\" district=\"South\" place=\"yard\"/>\n";
        // 25 piles is exactly the least the tool accepts for free play.
        for (int i = 0; i < 25; ++i)
            spots += "<Pile x=\"" + std::to_string(40 * i) + "\" y=\"0\" z=\"100\" district=\"North\"/>\n";
        Write("Spots.xml", spots + "</Spots>\n");
        // The Points parent sits at the origin without a rotation, so the positions below are
        // world positions as well. Start_Depot, Water_Depot and Trash_Recycling are the names free
        // play asks for; Start_Far serves only mission 2.
        Write("City.xml", R"(<Prefab><GameObject name="City"><GameObject name="Points"><Transform position="0 0 0"/>
            <GameObject name="Start_Depot" tag="MissionStartPoint"><Transform position="-20 0 0"/></GameObject>
            <GameObject name="Water_Depot" tag="MissionStartPoint"><Transform position="40 0 2"/></GameObject>
            <GameObject name="Trash_Recycling" tag="MissionStartPoint"><Transform position="500 0 0"/></GameObject>
            <GameObject name="Start_Far" tag="MissionStartPoint"><Transform position="300 0 0"/></GameObject>
            </GameObject></GameObject></Prefab>)");
        // The order of the Mission elements gives their numbers. m1 has icon -1 and so allows no
        // stains, while m2 has icon 1, whose stain is Decal_Oil.
        Write("GameSettings.xml", R"(<GameSettings><SweeperMissions>
            <Mission MissionObjName="m1" StartPosition="Start_Depot" MissionIconNr="-1"/>
            <Mission MissionObjName="m2" StartPosition="Start_Far" MissionIconNr="1"/>
            </SweeperMissions><GarbageSettings>
            <Garbage type="SMALL" CargoSpace="1"/><Garbage type="MEDIUM" CargoSpace="2"/>
            <Garbage type="LARGE" CargoSpace="4"/><Garbage type="HEAVY" CargoSpace="8"/>
            </GarbageSettings></GameSettings>)");
        readme = "# Content\n\n| # | MissionObjName | suggested garbage (cargo units) |\n|---|---|---|\n"
                 "| 1 | m1 | 10 |\n| 2 | m2 | 20 |\n\nText.\n\n"
                 "| # | districts | SMALL | MEDIUM | LARGE | HEAVY | stains | items | cargo units |\n"
                 "|---|---|---|---|---|---|---|---|---|\n"
                 "| 1 | North | 6 | 2 | 0 | 0 | 0 | 8 | 10 |\n"
                 "| 2 | South, North | 4 | 2 | 1 | 1 | 3 | 8 | 20 |\n";
    }
    // The generated root and the prefab cache outlive a single test, so both are put back here.
    // Otherwise a later test could load this test's small missions in place of the real ones.
    void TearDown() override {
        Resources::SetGeneratedRoot(VARDELLO_GENERATED_CONTENT);
        Resources::ClearCache();
        EngineFixture::TearDown();
    }
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the tool starts.
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir + "/" + name) << text; }
    // Writes readme out afresh on every call, so a change to the member takes effect with the next
    // run. No --graph is given, so the tool looks for one below the output directory and goes on
    // without lanes, which is enough for missions of fewer than 30 items.
    std::string RunTool(int& code) {
        Write("README.md", readme);
        return RunCommand(std::string(VARDELLO_MISSIONS_TOOL) + " --out " + dir + "/out --readme " + dir + "/README.md" +
                       " --catalogue " + dir + "/GameSettings.xml --spots " + dir + "/Spots.xml --city " + dir + "/City.xml",
                   code);
    }
    // Clears the cache after switching the root, so a prefab of the same path from another root
    // cannot answer. A load failure is recorded here and gives null, which the caller has to check
    // before using the result.
    GameObject* LoadBuilt(const std::string& name) {
        Resources::SetGeneratedRoot(dir + "/out");
        Resources::ClearCache();
        std::string error;
        const Prefab* p = Resources::LoadPrefab("Prefabs/Missions/" + name, error);
        EXPECT_TRUE(p) << error;
        return p ? Instantiate(p) : nullptr;
    }

    std::string dir, readme;
};

TEST_F(MissionToolTest, MissionsTakeTheNearestFreeSpotsOfTheirDistrictsInOrder) {
    int code = 0;
    const std::string out = RunTool(code);
    ASSERT_EQ(code, 0) << out;

    GameObject* m1 = LoadBuilt("Mission_001");
    ASSERT_TRUE(m1);
    EXPECT_EQ(m1->name(), "Mission_001");
    Counted c1 = CountGarbage(m1);
    EXPECT_EQ(c1.Items(), 8);
    EXPECT_EQ(c1.kinds[GARBAGE_TYPE::SMALL], 6);
    EXPECT_EQ(c1.kinds[GARBAGE_TYPE::MEDIUM], 2);
    EXPECT_EQ(Units(c1), 10);
    // Nearest to the start point (x = -20) first, skipping the spots within 12 m of the water
    // point at x = 40: 0, 5, ..., 25, then 55, 60.
    std::vector<int> xs;
    for (GarbageBehaviour* g : c1.items) {
        EXPECT_EQ(g->gameObject()->tag(), "Mission_Garbage");
        xs.push_back(static_cast<int>(std::lround(g->transform()->position().x)));
    }
    // Sorted, so the check is about which spots were taken and not about the order in which the
    // components were found.
    std::sort(xs.begin(), xs.end());
    EXPECT_EQ(xs, (std::vector<int>{0, 5, 10, 15, 20, 25, 55, 60}));
    // Looked up before mission 2 is loaded, as that brings a second object with this tag. The
    // items' mean x is 190 / 8 = 23.75, and the nearest item stands at 25.
    GameObject* point = GameObject::FindWithTag("MissionPoint");
    ASSERT_TRUE(point);
    EXPECT_NEAR(point->transform()->position().x, 25.0f, 0.01f) << "the item nearest the middle of the items";

    // Mission 2 starts far out: its first district's four items, then four of North's nearest.
    GameObject* m2 = LoadBuilt("Mission_002");
    // Four SMALL, two MEDIUM, one LARGE and one HEAVY make 4 + 4 + 4 + 8 = 20 units. Three of the
    // four SMALL ones are stains.
    Counted c2 = CountGarbage(m2);
    EXPECT_EQ(Units(c2), 20);
    int south = 0, oil = 0;
    for (GarbageBehaviour* g : c2.items) {
        south += g->transform()->position().x >= 200.0f;
        oil += g->garbageMat->GetMaterial().name == "Decal_Oil";
    }
    EXPECT_EQ(south, 4);
    EXPECT_EQ(oil, 3);

    GameObject* fp = LoadBuilt("Freeplay");
    ASSERT_TRUE(fp);
    FreeplayManager* manager = fp->GetComponent<FreeplayManager>();
    ASSERT_TRUE(manager);
    EXPECT_EQ(manager->StartPointName(), "Start_Depot");
    EXPECT_EQ(manager->RefillWaterPointName(), "Water_Depot");
    EXPECT_EQ(manager->EmptyTrashPointName(), "Trash_Recycling");
    EXPECT_EQ(manager->piles.size(), 25u);
    // The tool varies the piles by their index: index 2 gets the least, one SMALL and one MEDIUM,
    // and index 9 gets the most, five items.
    for (const Ref<GarbagePile>& pile : manager->piles) {
        EXPECT_GE(pile->ItemCount(), 2);
        EXPECT_LE(pile->ItemCount(), 5);
        for (const Ref<GarbageBehaviour>& g : pile->garbages) {
            ASSERT_TRUE(g) << pile->name();
            // The link has to hold both ways: the pile lists the item and the item knows its pile.
            EXPECT_EQ(g->Pile(), pile.Get());
        }
    }

    // The same inputs give the same bytes.
    std::ifstream first(dir + "/out/Prefabs/Missions/Mission_002.xml");
    std::stringstream a;
    a << first.rdbuf();
    // The first file has been read into memory by now, because this run replaces it.
    RunTool(code);
    std::ifstream second(dir + "/out/Prefabs/Missions/Mission_002.xml");
    std::stringstream b;
    b << second.rdbuf();
    EXPECT_EQ(a.str(), b.str());
}

// Each case puts one fault into a good README and expects exit code 1 together with a message that
// names the cause. The last part breaks the city instead.
TEST_F(MissionToolTest, BadTablesAndCitiesStopTheBuildNamingTheCause) {
    // from must occur in the good README, and its first occurrence is replaced by to. message
    // needs to be only a part of the output.
    struct Case { const char* what; std::string from, to; const char* message; };
    const std::string row1 = "| 1 | North | 6 | 2 | 0 | 0 | 0 | 8 | 10 |";
    // Each row breaks one rule and keeps the sums checked before it valid. Ten SMALL items still
    // make 10 units, for example, so the tool gets as far as finding only 9 free spots in North.
    const Case cases[] = {
        {"units off the suggestion", "| 1 | m1 | 10 |", "| 1 | m1 | 12 |", "README.md:12: mission 1: 10 cargo units, but its suggested garbage is 12"},
        {"kinds off the row", row1, "| 1 | North | 5 | 2 | 0 | 0 | 0 | 8 | 10 |", "the kinds add up to 7 items"},
        {"too few spots", row1, "| 1 | North | 10 | 0 | 0 | 0 | 0 | 10 | 10 |", "district North has 9 free garbage spots"},
        {"stains without a theme", row1, "| 1 | North | 6 | 2 | 0 | 0 | 2 | 8 | 10 |", "mission has no theme"},
        {"a missing row", row1 + "\n", "", "no row for mission 1"},
        {"no such district", "South, North", "Lake, North", "district Lake has 0 free garbage spots"},
    };
    const std::string good = readme;
    for (const Case& c : cases) {
        // Starts from the good text each time, so the faults do not pile up.
        readme = good;
        const size_t at = readme.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.what;
        readme.replace(at, c.from.size(), c.to);
        int code = 0;
        const std::string out = RunTool(code);
        EXPECT_EQ(code, 1) << c.what;
        EXPECT_NE(out.find(c.message), std::string::npos) << c.what << ": " << out;
    }

    // The README has to be good again, since the tool reads it before the city and would stop
    // there first.
    readme = good;
    Write("City.xml", "<Prefab><GameObject name=\"City\"/></Prefab>");
    int code = 0;
    std::string out = RunTool(code);
    EXPECT_EQ(code, 1);
    EXPECT_NE(out.find("no objects tagged MissionStartPoint"), std::string::npos) << out;
}

// ---- The content built from the real city ----

struct TableRow { int items = 0, units = 0; };

// Reads the table with a pattern of its own and not with the tool's parser, so a misreading in the
// tool shows up as a difference. Lines that do not match are passed over without a message; the
// test's check on the number of rows catches a lost one.
std::map<int, TableRow> ReadmeTable() {
    std::ifstream in(std::string(VARDELLO_SOURCE_CONTENT) + "/README.md");
    std::map<int, TableRow> rows;
    std::string line;
    // The pattern captures the mission number, the items and the units. The four kinds and the
    // stains between them must be numbers but are not kept.
    const std::regex row(R"(^\| (\d+) \| [A-Za-z, ]+ \| \d+ \| \d+ \| \d+ \| \d+ \| \d+ \| (\d+) \| (\d+) \|$)");
    std::smatch m;
    while (std::getline(in, line))
        if (std::regex_match(line, m, row)) rows[std::stoi(m[1])] = {std::stoi(m[2]), std::stoi(m[3])};
    return rows;
}

// Works on the content the build has generated, so the city and mission tools must have run before
// these tests.
class BuiltMissionContentTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Resources::SetGeneratedRoot(VARDELLO_GENERATED_CONTENT);
    }
};

TEST_F(BuiltMissionContentTest, EveryMissionHoldsTheTableAndLiesOnTheRoad) {
    const std::map<int, TableRow> table = ReadmeTable();
    // An empty or shortened table would let the loop below pass without checking every mission.
    ASSERT_EQ(table.size(), 12u);
    std::string cityError;
    const Prefab* cityPrefab = Resources::LoadPrefab("Prefabs/City/City", cityError);
    ASSERT_TRUE(cityPrefab) << cityError;
    // The city stays in the scene for the whole test, because the rays below have to hit its
    // colliders.
    Instantiate(cityPrefab);
    Step();
    const uint32_t road = Layers::GetMask("Road");
    // Walls and destroyable objects are in the mask so that one standing over the road is hit
    // first and fails the check. With the road alone the ray would pass straight through it.
    const uint32_t solid = road | Layers::GetMask("WallLayer", "DestroyableObject");
    // Casts from 40 m above the point to 20 m below it. The first thing hit must be road, at most
    // 0.3 m above or below the item; what describes the hit for the failure message.
    auto onRoad = [&](const glm::vec3& p, std::string& what) {
        RaycastHit hit;
        if (!Physics::Raycast(p + glm::vec3(0.0f, 40.0f, 0.0f), glm::vec3(0.0f, -1.0f, 0.0f), 60.0f, hit, solid)) {
            what = "nothing under it";
            return false;
        }
        what = hit.gameObject()->name() + " on layer " + Layers::LayerToName(hit.layer);
        return (road & (1u << hit.layer)) != 0 && std::fabs(hit.point.y - p.y) < 0.3f;
    };

    for (const auto& [number, row] : table) {
        char name[32];
        std::snprintf(name, sizeof name, "Mission_%03d", number);
        std::string error;
        const Prefab* prefab = Resources::LoadPrefab(std::string("Prefabs/Missions/") + name, error);
        ASSERT_TRUE(prefab) << error;
        GameObject* mission = Instantiate(prefab);
        const Counted c = CountGarbage(mission);
        EXPECT_EQ(c.Items(), row.items) << name;
        EXPECT_EQ(Units(c), row.units) << name;
        for (GarbageBehaviour* g : c.items) {
            std::string what;
            const glm::vec3 p = g->transform()->position();
            EXPECT_TRUE(onRoad(p, what)) << name << " " << g->name() << " at " << p.x << " " << p.z << ": " << what;
        }
        // From 30 items on the garbage lies in heaps along the lane: most items have a close neighbour.
        int inHeaps = 0;
        // Counts each item once, however many close neighbours it has. The limit of 1.8 m lies
        // between the tool's step within a heap, 1.7 m, and its least distance between separate
        // items, 2.5 m.
        for (GarbageBehaviour* a : c.items) {
            for (GarbageBehaviour* b : c.items) {
                if (a != b && glm::distance(a->transform()->position(), b->transform()->position()) < 1.8f) {
                    ++inHeaps;
                    break;
                }
            }
        }
        // More than half is enough, since the tool leaves out heap items that would fall off the
        // lane or too near a named point. Smaller missions lay one item a spot, so there no two
        // may be close.
        if (row.items >= 30) EXPECT_GT(inHeaps, row.items / 2) << name;
        else EXPECT_EQ(inHeaps, 0) << name;
        EXPECT_TRUE(GameObject::FindWithTag("MissionPoint"));
        // Removed at once, so the next mission's search for MissionPoint cannot find this one's
        // marker. The pointers in c are dead from here on.
        DestroyImmediate(mission);
    }

    std::string error;
    const Prefab* freeplay = Resources::LoadPrefab("Prefabs/Missions/Freeplay", error);
    ASSERT_TRUE(freeplay) << error;
    GameObject* fp = Instantiate(freeplay);
    FreeplayManager* manager = fp->GetComponent<FreeplayManager>();
    ASSERT_TRUE(manager);
    EXPECT_GE(manager->piles.size(), 25u);
    for (const Ref<GarbagePile>& pile : manager->piles) {
        // Checks the items and not just the pile's spot, as the items lie in a ring round it and
        // could reach over the kerb.
        for (const Ref<GarbageBehaviour>& g : pile->garbages) {
            std::string what;
            const glm::vec3 p = g->transform()->position();
            EXPECT_TRUE(onRoad(p, what)) << pile->name() << " " << g->name() << ": " << what;
        }
    }
}

}  // namespace
