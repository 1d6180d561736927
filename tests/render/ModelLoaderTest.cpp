// glTF models: the conversion into the game's frame, node hierarchy, materials, generated
// normals, the checks that turn a broken file into one clear error, and the models the model
// tool writes at build time.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <set>

#include <stb_image_write.h>

#include "platform/engine/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelLoader.h"
#include "support/EngineFixture.h"

namespace {

// One triangle (0,0,0) (1,0,0) (0,1,0) with indices 0 1 2, as base64 of 36 + 6 (+2 pad) bytes.
std::string TriangleBuffer(uint16_t lastIndex = 2) {
    std::string bytes(44, '\0');
    const float pos[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    // Copied in the host's byte order, which must be little-endian because glTF buffers are.
    std::memcpy(bytes.data(), pos, 36);
    const uint16_t idx[3] = {0, 1, lastIndex};
    // Offset 36 is repeated as the second buffer view's byteOffset in Gltf::Text; the two have to
    // change together.
    std::memcpy(bytes.data() + 36, idx, 6);
    return bytes;
}

// Packs three bytes into 24 bits and writes them as four 6-bit letters, with '=' for the letters a
// short last group lacks. A lone byte 77 gives n = 77 << 16, so the letters are 19 'T' and 16 'Q',
// and the result is "TQ==". The 44-byte triangle ends in a group of two and gets one '='.
std::string Base64(const std::string& in) {
    static const char* t = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < in.size(); i += 3) {
        // The cast to unsigned matters for bytes of 128 and up: a negative char would set the high
        // bits of n and spoil the other letters.
        uint32_t n = static_cast<uint8_t>(in[i]) << 16;
        if (i + 1 < in.size()) n |= static_cast<uint8_t>(in[i + 1]) << 8;
        if (i + 2 < in.size()) n |= static_cast<uint8_t>(in[i + 2]);
        out += t[(n >> 18) & 63];
        out += t[(n >> 12) & 63];
        out += i + 1 < in.size() ? t[(n >> 6) & 63] : '=';
        out += i + 2 < in.size() ? t[n & 63] : '=';
    }
    return out;
}

// A small .gltf: node "Root" at x = 1 with child "Child" at y = 2 carrying the triangle, material
// "PaintBody". Each key can be replaced to break one thing.
struct Gltf {
    // The members are spliced into the JSON as raw text, unquoted apart from uri, so a test can
    // put in a wrong number or list as it stands. The defaults together form a valid file.
    std::string uri = "data:application/octet-stream;base64," + Base64(TriangleBuffer());
    std::string bufferLength = "44";
    // Three VEC3 floats take 36 bytes and just fill the view; "4" would need 48.
    std::string positionCount = "3";
    // The view starts at 0 in a 44-byte buffer, so "60" overruns the buffer while the accessor
    // still fits its view.
    std::string viewLength = "36";
    std::string rootChildren = "[1]";
    // Builds the text anew on each call, so a member must be replaced before Text is called to
    // have an effect.
    std::string Text() const {
        return R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],
          "nodes":[{"name":"Root","translation":[1,0,0],"children":)" + rootChildren + R"(},
                   {"name":"Child","translation":[0,2,0],"mesh":0}],
          "meshes":[{"name":"Tri","primitives":[{"attributes":{"POSITION":0},"indices":1,"material":0}]}],
          "materials":[{"name":"PaintBody","pbrMetallicRoughness":{"baseColorFactor":[0.5,0.25,1,1]}}],
          "buffers":[{"uri":")" + uri + R"(","byteLength":)" + bufferLength + R"(}],
          "bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":)" + viewLength + R"(},
                         {"buffer":0,"byteOffset":36,"byteLength":6}],
          "accessors":[{"bufferView":0,"componentType":5126,"count":)" + positionCount + R"(,"type":"VEC3",
                        "min":[0,0,0],"max":[1,1,0]},
                       {"bufferView":1,"componentType":5123,"count":3,"type":"SCALAR"}]})";
    }
};

}  // namespace

using ModelLoading = EngineFixture;

TEST_F(ModelLoading, ConvertsIntoTheGameFrameWithHierarchyMaterialAndNormals) {
    Model m;
    std::string error;
    ASSERT_TRUE(ModelLoader::Parse(Gltf().Text(), false, "", "tri.gltf", m, error)) << error;
    ASSERT_EQ(m.nodes.size(), 2u);
    EXPECT_EQ(m.nodes[1].name, "Child");
    EXPECT_EQ(m.nodes[1].parent, 0);
    // The file's +x is the game's -x; the child's place composes with its parent's.
    glm::vec3 child(m.nodes[1].model[3]);
    // Root's 1 plus the child's 0 gives x = 1 in the file, mirrored to -1; y is 0 + 2 and is not
    // mirrored.
    EXPECT_NEAR(child.x, -1.0f, 1e-6f);
    EXPECT_NEAR(child.y, 2.0f, 1e-6f);
    ASSERT_EQ(m.primitives.size(), 1u);
    const ModelPrimitive& p = m.primitives[0];
    EXPECT_NEAR(p.vertices[1].position.x, -1.0f, 1e-6f);
    // The triangle faced +z in the file and still does: the generated normal, and the winding that
    // is counter-clockwise on screen in the left-handed frame (right-hand cross product inward).
    glm::vec3 a = p.vertices[p.indices[0]].position, b = p.vertices[p.indices[1]].position, c = p.vertices[p.indices[2]].position;
    // The corners become (0,0,0), (-1,0,0), (0,1,0). Taken in that order, the cross product's z is
    // -1 * 1 = -1; with two of them swapped it would be +1 and the triangle would show its other
    // side.
    EXPECT_LT(glm::cross(b - a, c - a).z, 0.0f);
    // The normal is therefore opposite to the cross product of the converted corners: mirroring x
    // leaves the file's +z normal alone but reverses the sense of the winding.
    EXPECT_NEAR(p.vertices[0].normal.z, 1.0f, 1e-5f);
    // The file has no COLOR_0; white is the neutral value when colours are multiplied.
    EXPECT_EQ(p.vertices[0].color, glm::vec4(1.0f));
    ASSERT_EQ(p.material, 0);
    // The base colour in the file says nothing of paint; the material is recognised by its name,
    // "PaintBody".
    EXPECT_TRUE(m.materials[0].paint);
    EXPECT_FLOAT_EQ(m.materials[0].baseColor.g, 0.25f);
    EXPECT_EQ(m.TriangleCount(), 1u);
}

TEST_F(ModelLoading, BaseColourTextureIsDecodedTopRowFirst) {
    // 2 x 2 pixels: red, green on the top row; blue, white below.
    const uint8_t px[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    std::string png;
    // The encoder may hand over its output in several pieces, so the callback appends. It captures
    // nothing, as it must to serve as a C function pointer, and gets the string through ctx.
    stbi_write_png_to_func([](void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size); },
                           &png, 2, 2, 4, px, 8);
    std::string text = Gltf().Text();
    std::string images = R"("images":[{"uri":"data:image/png;base64,)" + Base64(png) + R"("}],"textures":[{"source":0}],)";
    // Replacing zero characters is an insertion, here just before the key, which is why the
    // inserted text ends in a comma. The quotes in the search keep it from stopping at the
    // primitive's "material" key.
    text.replace(text.find("\"materials\""), 0, images);
    text.replace(text.find("\"baseColorFactor\""), 0, R"("baseColorTexture":{"index":0},)");
    Model m;
    std::string error;
    ASSERT_TRUE(ModelLoader::Parse(text, false, "", "textured.gltf", m, error)) << error;
    ASSERT_EQ(m.materials[0].image, 0);
    ASSERT_EQ(m.images.size(), 1u);
    EXPECT_EQ(m.images[0].width, 2);
    // Row order shows in the first bytes: red comes first, whereas an image stored bottom row
    // first would begin with blue.
    EXPECT_EQ(m.images[0].rgba, std::vector<uint8_t>(px, px + 16));
}

TEST_F(ModelLoading, GltfReadsItsBufferFromBesideIt) {
    // The unnamed stream is closed at the end of the statement, so the file is complete before
    // LoadFile opens it.
    std::ofstream(dataDir() + "/tri.bin", std::ios::binary) << TriangleBuffer();
    Gltf g;
    // A bare file name in place of the data URI is looked up in the directory of the .gltf.
    g.uri = "tri.bin";
    std::ofstream(dataDir() + "/tri.gltf") << g.Text();
    Model m;
    std::string error;
    ASSERT_TRUE(ModelLoader::LoadFile(dataDir() + "/tri.gltf", m, error)) << error;
    EXPECT_EQ(m.TriangleCount(), 1u);
}

// Breaks one thing per case and asks for a failed parse whose message holds both the file's name
// and a phrase for the problem. To add a case, change one member of a fresh Gltf, so that no
// second fault can be reported first.
TEST_F(ModelLoading, BrokenFilesGiveOneErrorNamingFileAndProblem) {
    // A non-empty text is parsed instead of g, for input that is no glTF at all; otherwise g
    // supplies the JSON.
    struct Case { const char* what; Gltf g; std::string text; const char* expected; };
    std::vector<Case> cases;
    cases.push_back({"not glTF", {}, "this is not json", "bad.gltf"});
    { Gltf g; g.positionCount = "4"; cases.push_back({"accessor past its view", g, "", "runs past the end of its buffer view"}); }
    { Gltf g; g.viewLength = "60"; cases.push_back({"view past its buffer", g, "", "runs past the end of its buffer"}); }
    { Gltf g; g.uri = "data:application/octet-stream;base64," + Base64(TriangleBuffer(7));
      cases.push_back({"index past the vertices", g, "", "index 7 is past the last vertex"}); }
    { Gltf g; g.rootChildren = "[1, 0]"; cases.push_back({"node cycle", g, "", "its own ancestor"}); }
    { Gltf g; g.uri = "../outside.bin"; cases.push_back({"buffer outside", g, "", "not a file beside the model"}); }
    { Gltf g; g.uri = "missing.bin"; cases.push_back({"buffer missing", g, "", "missing.bin"}); }
    for (const Case& c : cases) {
        Model m;
        std::string error;
        std::string text = c.text.empty() ? c.g.Text() : c.text;
        // The name serves the message only, since the text is passed in. The directory is a real
        // one, so the buffer cases fail because of their uri and not for want of a place to look.
        EXPECT_FALSE(ModelLoader::Parse(text, false, dataDir(), "bad.gltf", m, error)) << c.what;
        EXPECT_NE(error.find("bad.gltf"), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
    }
    Model m;
    std::string error;
    EXPECT_FALSE(ModelLoader::Parse("glTF\x02\0\0\0garbage", true, "", "bad.glb", m, error));
    EXPECT_NE(error.find("bad.glb"), std::string::npos) << error;
}

// A and B name the same absent model, to show that the second use adds no second message; C names
// a model that exists but a node that does not.
TEST_F(ModelLoading, MissingModelDrawsNothingAndIsReportedOnce) {
    GameObject* root = Build(R"(<Prefab><GameObject name="Root">
        <GameObject name="A"><MeshRenderer model="models/NoSuchThing"/></GameObject>
        <GameObject name="B"><MeshRenderer model="models/NoSuchThing"/></GameObject>
        <GameObject name="C"><MeshRenderer model="models/Prop_Bin" node="NoSuchNode"/></GameObject>
      </GameObject></Prefab>)");
    ASSERT_NE(root, nullptr);
    // Several frames, so that a message repeated on each frame would show up in the log as well.
    Step(3);
    auto* a = GameObject::Find("A")->GetComponent<MeshRenderer>();
    auto* b = GameObject::Find("B")->GetComponent<MeshRenderer>();
    auto* c = GameObject::Find("C")->GetComponent<MeshRenderer>();
    EXPECT_TRUE(a->Parts().empty());
    EXPECT_TRUE(b->Parts().empty());
    EXPECT_TRUE(c->Parts().empty());
    const std::string& log = Log::Captured();
    size_t first = log.find("Model \"models/NoSuchThing\"");
    // Has to stop the test on failure: npos + 1 wraps round to 0, and the search below would then
    // prove nothing.
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_EQ(log.find("Model \"models/NoSuchThing\"", first + 1), std::string::npos) << "reported twice:\n" << log;
    EXPECT_NE(log.find("no node \"NoSuchNode\""), std::string::npos) << log;
}

TEST_F(ModelLoading, NodeRendererDrawsItsNodeAtTheObjectAndPaintReachesPaintMaterials) {
    GameObject* root = Build(R"(<Prefab><GameObject name="Root">
        <GameObject name="Wheel"><MeshRenderer model="models/Sweeper_Mini" node="Wheel_FL"/></GameObject>
        <GameObject name="Car"><MeshRenderer model="models/Car_Small" paint="#00ff00"/></GameObject>
      </GameObject></Prefab>)");
    ASSERT_NE(root, nullptr);
    auto* wheel = GameObject::Find("Wheel")->GetComponent<MeshRenderer>();
    ASSERT_FALSE(wheel->Parts().empty());
    // Drawn about the object's own origin: the wheel's bounds are centred on it.
    EXPECT_LT(glm::length(wheel->BoundingCenter()), 0.1f);
    // A radius this small means that the renderer took the one wheel and not the whole vehicle.
    EXPECT_LT(wheel->BoundingRadius(), 0.6f);
    auto* car = GameObject::Find("Car")->GetComponent<MeshRenderer>();
    int painted = 0;
    // Parts carry their own paint flag, as the paint colour applies to some materials of a model
    // and leaves the others as they are.
    for (const RenderPart& p : car->Parts()) painted += p.paint ? 1 : 0;
    EXPECT_GT(painted, 0);
    EXPECT_GT(car->BoundingRadius(), 1.5f);  // the whole car, wheels and all
}

// Loads each listed model through the cache and checks it against its family's limits, then
// compares the sweepers' sizes with each other. A new model has to be added to a family here to be
// covered.
TEST_F(ModelLoading, EveryGameModelLoadsWithItsNodesAndWithinItsBudget) {
    // An empty nodes list asks for none, and paint = false means that paint is not checked, not
    // that it is forbidden.
    struct Family { std::vector<std::string> names; std::vector<std::string> nodes; size_t maxTriangles; bool paint; };
    const std::vector<std::string> sweeperNodes = {"Body", "Wheel_FL", "Wheel_FR", "Wheel_RL", "Wheel_RR", "Brush_L", "Brush_R", "Beacon"};
    const std::vector<std::string> carNodes = {"Body", "Wheel_FL", "Wheel_FR", "Wheel_RL", "Wheel_RR"};
    const Family families[] = {
        {{"Sweeper_Mini", "Sweeper_Compact", "Sweeper_City", "Sweeper_Vacuum", "Sweeper_Heavy", "Sweeper_Titan"}, sweeperNodes, 2999, false},
        {{"Car_Small", "Car_Saloon", "Car_Taxi", "Car_Van", "Car_Bus", "Car_Truck"}, carNodes, 1499, true},
        {{"Prop_Bin", "Prop_Bench", "Prop_Cone", "Prop_Bollard", "Prop_Lamp", "Prop_BusStop", "Prop_Tree", "Prop_Bush",
          "Prop_Hydrant", "Prop_Barrier"}, {}, 1500, false},
        {{"Building_House_A", "Building_House_B", "Building_House_C", "Building_House_D", "Building_Shop_A", "Building_Shop_B",
          "Building_Warehouse", "Building_Station", "Building_Depot"}, {}, 3000, true},
        {{"Garbage_Cans", "Garbage_Paper", "Garbage_Bag", "Garbage_Heap", "Garbage_Rubble", "Garbage_Tyres", "Decal_Acid",
          "Decal_Oil", "Decal_Sand", "Marker_Start", "Marker_Water", "Marker_Trash"}, {}, 1500, false},
    };
    for (const Family& f : families) {
        for (const std::string& name : f.names) {
            const Model* m = ModelLoader::Get("models/" + name);
            ASSERT_NE(m, nullptr) << name << "\n" << Log::Captured();
            EXPECT_GT(m->TriangleCount(), 0u) << name;
            // The limit itself is allowed, so 2999 and 1499 mean fewer than 3000 and 1500
            // triangles.
            EXPECT_LE(m->TriangleCount(), f.maxTriangles) << name;
            for (const std::string& node : f.nodes) EXPECT_GE(m->FindNode(node), 0) << name << " has no node " << node;
            bool paint = false;
            for (const ModelMaterial& mat : m->materials) paint = paint || mat.paint;
            if (f.paint) {
                EXPECT_TRUE(paint) << name << " has no Paint material";
            }
        }
    }
    // Bigger sweepers are bigger.
    float last = 0.0f;
    // The order of this list is the test: each sweeper must have a larger bounding box than the
    // one before it.
    for (const char* name : {"Sweeper_Mini", "Sweeper_Compact", "Sweeper_City", "Sweeper_Vacuum", "Sweeper_Heavy", "Sweeper_Titan"}) {
        const Model* m = ModelLoader::Get(std::string("models/") + name);
        ASSERT_NE(m, nullptr);
        // Starts inside out, so the first primitive replaces both corners whatever its position.
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (const ModelPrimitive& p : m->primitives) {
            // Primitive bounds are in the space of their node; the node's matrix brings them into
            // the model's before they are merged.
            lo = glm::min(lo, glm::vec3(m->nodes[p.node].model * glm::vec4(p.boundsMin, 1)));
            hi = glm::max(hi, glm::vec3(m->nodes[p.node].model * glm::vec4(p.boundsMax, 1)));
        }
        float volume = (hi.x - lo.x) * (hi.y - lo.y) * (hi.z - lo.z);
        EXPECT_GT(volume, last) << name;
        last = volume;
    }
}

// Compares two descriptions of the same vehicle: where the prefab puts the object that draws a
// node, and where the model file has that node. If they drift apart, wheels or brushes are drawn
// beside their place on the body.
TEST_F(ModelLoading, SweeperPrefabsPlaceEachModelNodeWhereTheModelHasIt) {
    for (const char* name : {"Sweeper_Mini", "Sweeper_Compact", "Sweeper_City", "Sweeper_Vacuum", "Sweeper_Heavy", "Sweeper_Titan"}) {
        std::string error;
        const Prefab* prefab = Resources::LoadPrefab(std::string("Prefabs/Sweepers/") + name, error);
        ASSERT_NE(prefab, nullptr) << error;
        GameObject* root = Instantiate(prefab);
        ASSERT_NE(root, nullptr);
        std::vector<MeshRenderer*> renderers;
        root->GetComponentsInChildren<MeshRenderer>(renderers, true);
        std::set<std::string> nodes;
        // Taking positions relative to the root makes the comparison independent of where the
        // prefab is placed in the world.
        glm::mat4 toRoot = glm::inverse(root->transform()->localToWorldMatrix());
        for (MeshRenderer* r : renderers) {
            EXPECT_EQ(r->model, std::string("models/") + name) << r->gameObject()->name();
            const Model* m = r->LoadedModel();
            ASSERT_NE(m, nullptr) << Log::Captured();
            int node = m->FindNode(r->node);
            ASSERT_GE(node, 0) << name << ": " << r->node;
            nodes.insert(r->node);
            // Column 3 of a matrix is its translation, with w = 1, so the product is the object's
            // origin as seen from the root.
            glm::vec3 placed(toRoot * r->transform()->localToWorldMatrix()[3]);
            glm::vec3 inModel(m->nodes[node].model[3]);
            // rfind with start 0 can match only at the beginning, so this tests for the prefix
            // "Brush". A brush more than 0.01 off the centre line is still held to the model's
            // position.
            bool centreBrush = r->node.rfind("Brush", 0) == 0 && std::abs(placed.x) < 0.01f;  // the brushes under the middle
            if (!centreBrush) {
                EXPECT_LT(glm::length(placed - inModel), 0.02f) << name << " " << r->gameObject()->name() << " " << r->node;
            }
        }
        // A set counts a node drawn by two renderers once. Eight is the body, four wheels, two
        // brushes and the beacon, so a node left out of the prefab shows up here.
        EXPECT_EQ(nodes.size(), 8u) << name << ": every node drawn";
        DestroyImmediate(root);
    }
}
