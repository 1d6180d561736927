// Scene and prefab files: field values, references, records and arrays, copies, and bad files.
#include <filesystem>
#include <fstream>

#include "engine/Probe.h"
#include "platform/engine/Layers.h"
#include "support/EngineFixture.h"

using SceneFile = EngineFixture;

// Loads one scene with each way of writing a reference: Wheels/FL goes down from the object that
// holds the field, /Driver starts at the top of the scene, a single dot is the holder itself and
// two dots are its parent.
TEST_F(SceneFile, FieldsEnumsArraysAndReferences) {
    // Car names Driver before Driver appears in the text, so references can be resolved only once
    // the objects of the whole file exist.
    ASSERT_EQ(LoadScene(R"(<Scene name="F">
      <GameObject name="Car" tag="Player" layer="PlayerCar">
        <Probe label="car" count="4" speed="2.25" colour="Blue" numbers="3;1;4" target="Wheels/FL" other="/Driver"/>
        <GameObject name="Wheels"><GameObject name="FL"><Transform position="1 0 2"/></GameObject></GameObject>
      </GameObject>
      <GameObject name="Driver"><Probe label="driver" other="."/>
        <GameObject name="Seat"><Probe label="seat" target=".."/></GameObject></GameObject>
    </Scene>)"), "");
    GameObject* car = GameObject::Find("Car");
    ASSERT_TRUE(car);
    Probe* p = car->GetComponent<Probe>();
    EXPECT_EQ(p->count, 4);
    EXPECT_FLOAT_EQ(p->speed, 2.25f);
    EXPECT_EQ(p->colour, ProbeColour::Blue);
    EXPECT_EQ(p->numbers, (std::vector<int>{3, 1, 4}));
    ASSERT_TRUE(p->target);
    EXPECT_EQ(p->target->name(), "FL");
    // Wheels has no offset, so the world position of FL equals the local one in the file.
    EXPECT_FLOAT_EQ(p->target->transform()->position().z, 2.0f);
    // The path names an object, but the field holds a Probe, so the loader has to look up the
    // component of that type on the object it finds.
    ASSERT_TRUE(p->other);
    EXPECT_EQ(p->other->label, "driver");
    EXPECT_EQ(car->layer(), Layers::FindLayer("PlayerCar"));
    EXPECT_EQ(GameObject::Find("Driver/Seat")->GetComponent<Probe>()->target.Get(), GameObject::Find("Driver"));
    EXPECT_EQ(GameObject::Find("Driver")->GetComponent<Probe>()->other->label, "driver");
}

// Camera stands before Car, and its Source setter copies the probe's count on the spot. The 12
// arrives only if plain fields are filled before property setters run: too early a call would copy
// the default 0, and a null reference would give -1.
TEST_F(SceneFile, PropertySettersSeeTheFieldsOfTheWholeFile) {
    ASSERT_EQ(LoadScene(R"(<Scene name="P">
      <GameObject name="Camera"><QuietProbe Source="/Car"/></GameObject>
      <GameObject name="Car"><Probe count="12"/></GameObject>
    </Scene>)"), "");
    EXPECT_EQ(GameObject::Find("Camera")->GetComponent<QuietProbe>()->value, 12);
}

// Builds a prefab, copies the live object and checks that references inside the copy stay inside
// it. If they were carried over unchanged, the copy would still point at the first pile's Item.
TEST_F(SceneFile, InstancesKeepTheTemplateNameAndCopiesRemapReferences) {
    GameObject* a = Build(R"(<Prefab><GameObject name="Pile"><Probe target="Item" other="Item"/>
        <GameObject name="Item"><Probe label="item"/></GameObject></GameObject></Prefab>)");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->name(), "Pile");
    GameObject* b = Instantiate(a);
    ASSERT_TRUE(b);
    // The copy takes the name as it is, with no suffix added, so lookups by name go on working for
    // it.
    EXPECT_EQ(b->name(), "Pile");
    Probe* pb = b->GetComponent<Probe>();
    ASSERT_TRUE(pb->target);
    // Comparing parents tells the two Items apart, which their equal names could not do.
    EXPECT_EQ(pb->target->transform()->parent(), b->transform()) << "the copy points at its own child";
    ASSERT_TRUE(pb->other);
    // A reference to a component needs the same remapping as one to an object; both must end at
    // the same copied Item.
    EXPECT_EQ(pb->other->gameObject(), pb->target.Get());
}

// Feeds in one broken text at a time and checks three things: the message names the problem, it
// begins with the file name, and no object is left in the engine.
TEST_F(SceneFile, BadFilesNameTheFileTheLineAndTheProblem) {
    struct Case { const char* xml; const char* expected; };
    const Case cases[] = {
        {"<Scene>\n<GameObject name='A'>\n</Scene>", "bad.xml:3: XML error"},
        {"<Level/>", "bad.xml:1: <Level>: the root element must be <Scene> or <Prefab>"},
        {"<Scene>\n  <GameObject name='A'>\n    <Nope/>\n  </GameObject>\n</Scene>", "bad.xml:3: <Nope>: unknown component Nope"},
        {"<Scene>\n<GameObject name='A'><Probe speeed='1'/></GameObject></Scene>", "bad.xml:2: <Probe>: unknown field speeed of Probe"},
        {"<Scene><GameObject name='A' colour='x'/></Scene>", "<GameObject name=\"A\">: unknown attribute colour"},
        {"<Scene><GameObject name='A' active='yes'/></Scene>", "active must be true or false"},
        {"<Scene><GameObject name='A'><Probe colour='Purple'/></GameObject></Scene>", "bad value 'Purple' for colour (not a name of ProbeColour)"},
        {"<Scene><GameObject name='A'><Probe count='many'/></GameObject></Scene>", "bad value 'many' for count (expected int)"},
        {"<Scene><GameObject name='A'><Probe target='Missing/Child'/></GameObject></Scene>", "bad value 'Missing/Child' for target (no such object or component)"},
        {"<Scene><GameObject name='A'><Transform position='1 2'/></GameObject></Scene>", "bad vector '1 2' for position"},
        {"<Prefab><GameObject name='A'/><GameObject name='B'/></Prefab>", "a prefab holds exactly one <GameObject>"},
        {"<Scene><Instance name='X'/></Scene>", "missing attribute prefab"},
        {"<Scene><Instance prefab='Prefabs/DoesNotExist'/></Scene>", "cannot load prefab 'Prefabs/DoesNotExist'"},
    };
    for (const Case& c : cases) {
        std::string error;
        // The name bad.xml is merely passed in for messages; the text comes from memory. An error
        // may show up here or only at Instantiate, and since both write to the same string, the
        // test accepts either.
        auto p = Prefab::LoadString(c.xml, "bad.xml", error);
        if (p) {
            GameObject* go = p->Instantiate(nullptr, error);
            EXPECT_EQ(go, nullptr) << c.xml;
        }
        EXPECT_NE(error.find(c.expected), std::string::npos) << "for " << c.xml << "\n got: " << error;
        // Position 0 means that the message starts with the file name, which is stricter than
        // merely containing it.
        EXPECT_EQ(error.find("bad.xml"), 0u) << error;
        // An object may have been created before the bad element was reached, so a failed build
        // has to remove it again.
        EXPECT_TRUE(engine().roots().empty()) << "nothing half-built stays behind: " << c.xml;
    }
}

// Covers files that could run away with time or stack, such as prefabs that include themselves and
// very deep nesting, as well as elements and attributes in places that do not take them.
TEST_F(SceneFile, HostileFilesAreRefusedWithAMessage) {
    // Prefabs in a content directory of the test's own.
    std::string root = dataDir() + "/content";
    std::filesystem::create_directories(root + "/Prefabs");
    auto write = [&](const std::string& name, const std::string& xml) { std::ofstream(root + "/Prefabs/" + name + ".xml") << xml; };
    // Loop includes itself twice, so without a check the work would double at each level: ten
    // levels down there would already be 1024 instances to expand.
    write("Loop", "<Prefab><GameObject name='L'><Instance prefab='Prefabs/Loop'/><Instance prefab='Prefabs/Loop'/></GameObject></Prefab>");
    // A cycle through two files, which a comparison with the direct parent alone would miss.
    // Starting at Ping, the chain is Ping, Pong, Ping, and the message names the one met again.
    write("Ping", "<Prefab><GameObject name='P'><Instance prefab='Prefabs/Pong'/></GameObject></Prefab>");
    write("Pong", "<Prefab><GameObject name='Q'><Instance prefab='Prefabs/Ping'/></GameObject></Prefab>");
    write("Broken", "<Prefab>\n<GameObject name='B'>\n<Nope/>\n</GameObject></Prefab>");
    write("Fine", "<Prefab><GameObject name='F'><Probe/></GameObject></Prefab>");
    // From here on a prefab path is looked up under this directory, with .xml added to the name.
    Resources::SetContentRoot(root);

    std::string deep;
    // Equal numbers of opening and closing tags keep the XML well formed, so it is the depth limit
    // that has to refuse it. The result is 2.5 million characters long.
    for (int i = 0; i < 100000; ++i) deep += "<GameObject>";
    for (int i = 0; i < 100000; ++i) deep += "</GameObject>";
    // The text is a std::string because one case begins with a zero byte, where a plain C string
    // would end. Its length of 11 is three raw bytes plus the eight characters of the tag.
    struct Case { std::string xml; const char* expected; };
    const Case cases[] = {
        {"<Scene><Instance prefab='Prefabs/Loop'/></Scene>", "Prefabs/Loop includes itself"},
        {"<Scene><Instance prefab='Prefabs/Ping'/></Scene>", "Prefabs/Ping includes itself"},
        {"<Scene>\n<Instance prefab='Prefabs/Broken'/></Scene>", "bad.xml:2: <Instance>: cannot load prefab 'Prefabs/Broken': "},
        {"<Scene><Instance prefab='Prefabs/Broken'/></Scene>", "Broken.xml:3: <Nope>: unknown component Nope"},
        {"<Scene><Instance prefab='Prefabs/Fine' colour='Red'/></Scene>", "<Instance>: unknown attribute colour"},
        {"<Scene><Instance prefab='Prefabs/Fine' active='maybe'/></Scene>", "active must be true or false, not 'maybe'"},
        {"<Scene><Instance prefab='Prefabs/Fine'><Probe/></Instance></Scene>", "<Instance>: an instance holds no elements"},
        {"<Scene><GameObject name='A'><Transform position='1 2 3'><Probe/></Transform></GameObject></Scene>", "<Transform>: a transform holds no elements"},
        {"<Scene level='3'><GameObject name='A'/></Scene>", "<Scene>: unknown attribute level"},
        {"<Scene>" + deep + "</Scene>", "objects nest too deep"},
        {"<Scene><GameObject name='A'><Probe><numbers><Item valu='3'/></numbers></Probe></GameObject></Scene>", "<Item>: unknown attribute valu"},
        {"<Scene><GameObject name='A'><Probe><numbers><Entry value='3'/></numbers></Probe></GameObject></Scene>", "<Entry>: array numbers holds <Item> elements only"},
        {"<Scene><GameObject name='A'><Probe><label text='x'/></Probe></GameObject></Scene>", "<label>: unknown attribute text"},
        {"", "bad.xml:1: XML error"},
        {std::string("\x00\x01\xff<Scene/>", 11), "bad.xml:1: XML error"},
    };
    for (const Case& c : cases) {
        Log::ClearCapture();
        std::string error;
        auto p = Prefab::LoadString(c.xml, "bad.xml", error);
        if (p) {
            // Messages show the first 80 characters only, or a failure of the deep case would
            // print the whole text.
            EXPECT_EQ(p->Instantiate(nullptr, error), nullptr) << c.xml.substr(0, 80);
        }
        EXPECT_NE(error.find(c.expected), std::string::npos) << "for " << c.xml.substr(0, 80) << "\n got: " << error;
        EXPECT_TRUE(engine().roots().empty()) << "nothing half-built stays behind: " << c.xml.substr(0, 80);
    }
    std::string error;
    // The cycle check must look at the prefabs still open on the way down, not at all those seen
    // so far; otherwise the second Fine would be refused.
    auto fine = Prefab::LoadString("<Scene><Instance prefab='Prefabs/Fine'/><Instance prefab='Prefabs/Fine'/></Scene>", "ok.xml", error);
    ASSERT_TRUE(fine) << error;
    std::vector<GameObject*> made;
    EXPECT_TRUE(fine->Instantiate(nullptr, error, &made)) << "a prefab used twice side by side is no cycle: " << error;
    EXPECT_EQ(made.size(), 2u);
}

// Sets up two directories and checks which one wins when both hold a file, that the second is used
// when the first lacks it, and that paths leading outside are not resolved.
TEST_F(SceneFile, GeneratedContentIsFoundAfterTheContentDirectory) {
    // The build writes the generated half of the content beside the hand-written half.
    const std::string hand = dataDir() + "/content", made = dataDir() + "/generated";
    std::filesystem::create_directories(hand + "/Prefabs");
    std::filesystem::create_directories(made + "/Prefabs");
    // The same path exists in both directories, and the object names differ so that the result
    // shows which file was read.
    std::ofstream(hand + "/Prefabs/Both.xml") << "<Prefab><GameObject name='FromContent'/></Prefab>";
    std::ofstream(made + "/Prefabs/Both.xml") << "<Prefab><GameObject name='FromGenerated'/></Prefab>";
    std::ofstream(made + "/Prefabs/Made.xml") << "<Prefab><GameObject name='Made'/></Prefab>";
    // This file has to exist: the path ../generated/secret.txt, taken from the content directory,
    // leads straight to it. The empty answer below then comes from refusing the path and not from
    // a missing file.
    std::ofstream(made + "/secret.txt") << "x";
    // The root is static and outlives the test, so it is kept here and put back at the end.
    const std::string before = Resources::GeneratedRoot();
    Resources::SetContentRoot(hand);
    Resources::SetGeneratedRoot(made);

    const Prefab* both = Resources::LoadPrefab("Prefabs/Both");
    const Prefab* generated = Resources::LoadPrefab("Prefabs/Made");
    ASSERT_NE(both, nullptr);
    ASSERT_NE(generated, nullptr);
    std::string error;
    EXPECT_EQ(both->Instantiate(nullptr, error)->name(), "FromContent");
    EXPECT_EQ(generated->Instantiate(nullptr, error)->name(), "Made");
    // The result is the full path under the directory where the file was found. An empty string
    // stands both for a file that is in neither directory and for a path that is refused.
    EXPECT_EQ(Resources::ContentFile("Prefabs/Made.xml"), made + "/Prefabs/Made.xml");
    EXPECT_EQ(Resources::ContentFile("Prefabs/Missing.xml"), "");
    EXPECT_EQ(Resources::ContentFile("../generated/secret.txt"), "");
    EXPECT_EQ(Resources::ContentFile("/etc/passwd"), "");
    Resources::SetGeneratedRoot(before);
}
