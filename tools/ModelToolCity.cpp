// Street props, the building kit, garbage, decals and the point markers.
#include "tools/ModelToolModels.h"

#include <cmath>

namespace modeltool {

namespace {
// Assembles low-polygon models from boxes, cylinders, cones, spheres and eight-point hulls, all
// with literal coordinates where y points up and the ground is y = 0. Each model gets its own
// builder from a shared helper, registers its materials first, then passes the returned indices to
// the shape calls, and is finally moved into the vector its family function returns. Those
// functions share no changing state and use no random input, so every call yields the same models
// in the same order. An index belongs to the builder that returned it and must not be used with
// another.
constexpr float kTau = 6.2831853f;
// Colours are packed as 0xRRGGBB without alpha. See-through materials use a glm::vec4 instead, and
// pass true as the third argument of M.
constexpr uint32_t kMetal = 0x5b6168, kDarkMetal = 0x33373c, kWood = 0x9a6b3f, kLeaves = 0x4f9a3a, kLeavesDark = 0x3d7d2e,
                   kBark = 0x6b4a2e, kOrange = 0xff6a13, kWhite = 0xf4f4f0, kRed = 0xd6322e, kYellow = 0xf2c318,
                   kGlass = 0x2b3d52, kRoof = 0x8c4b3a, kFrame = 0xe9e4da;

// Gives the builder and its opening Begin the same name. That name also becomes the file name in
// the tool, so two models sharing one would overwrite each other.
ModelBuilder Start(const char* name) {
    ModelBuilder b(name);
    b.Begin(name);
    return b;
}
}  // namespace

// Each prop sits in its own block, so b and the material variables can be reused without mixing
// builders. Props with a front turn it to +z: the bench has its back at -z, the bus stop its rear
// glass, and the lamp reaches out towards +z.
std::vector<ModelBuilder> Props() {
    std::vector<ModelBuilder> out;
    {
        ModelBuilder b = Start("Prop_Bin");
        int body = b.M("Bin", 0x2f7d4f), lid = b.M("Lid", 0x256640), metal = b.M("Metal", kDarkMetal);
        b.Cone(body, {0, 0.02f, 0}, {0, 0.9f, 0}, 0.26f, 0.3f, 12);
        b.Cylinder(lid, {0, 0.9f, 0}, {0, 1.0f, 0}, 0.33f, 12, 0.03f);
        b.Cylinder(metal, {0, 0, 0}, {0, 0.04f, 0}, 0.22f, 12);
        out.push_back(std::move(b));
    }
    {
        ModelBuilder b = Start("Prop_Bench");
        int wood = b.M("Wood", kWood), metal = b.M("Metal", kDarkMetal);
        for (float x : {-0.75f, 0.75f}) {
            b.Box(metal, {x - 0.04f, 0, -0.22f}, {x + 0.04f, 0.45f, 0.22f});
            b.Box(metal, {x - 0.04f, 0.45f, -0.26f}, {x + 0.04f, 0.85f, -0.2f});
        }
        // Three seat slats 0.11 deep at a pitch of 0.14 leave gaps of 0.03. They start at y =
        // 0.42, below the leg tops at 0.45, so wood and metal interlock without a visible gap.
        for (int k = 0; k < 3; ++k) b.BevelBox(wood, {-0.95f, 0.42f, -0.2f + 0.14f * k}, {0.95f, 0.47f, -0.09f + 0.14f * k}, 0.015f);
        for (int k = 0; k < 2; ++k) b.BevelBox(wood, {-0.95f, 0.58f + 0.15f * k, -0.27f}, {0.95f, 0.68f + 0.15f * k, -0.22f}, 0.015f);
        out.push_back(std::move(b));
    }
    {
        ModelBuilder b = Start("Prop_Cone");
        int orange = b.M("Orange", kOrange), white = b.M("Reflector", kWhite), base = b.M("Base", 0x222222);
        b.BevelBox(base, {-0.22f, 0, -0.22f}, {0.22f, 0.05f, 0.22f}, 0.02f);
        // Each section starts at the radius where the one below ended (0.17 to 0.115, to 0.085, to
        // 0.02), which keeps the outline unbroken. Change a joint's height or radius in both
        // neighbouring calls.
        b.Cone(orange, {0, 0.05f, 0}, {0, 0.3f, 0}, 0.17f, 0.115f, 10);
        b.Cone(white, {0, 0.3f, 0}, {0, 0.42f, 0}, 0.115f, 0.085f, 10);
        b.Cone(orange, {0, 0.42f, 0}, {0, 0.7f, 0}, 0.085f, 0.02f, 10);
        out.push_back(std::move(b));
    }
    {
        ModelBuilder b = Start("Prop_Bollard");
        int metal = b.M("Metal", kDarkMetal), band = b.M("Reflector", kWhite);
        b.Cylinder(metal, {0, 0, 0}, {0, 0.85f, 0}, 0.1f, 10, 0.02f);
        // The band's radius is 0.005 larger than the post's; at equal radii the two surfaces would
        // coincide and flicker.
        b.Cylinder(band, {0, 0.68f, 0}, {0, 0.75f, 0}, 0.105f, 10);
        b.Sphere(metal, {0, 0.85f, 0}, {0.1f, 0.06f, 0.1f}, 10, 4);
        out.push_back(std::move(b));
    }
    {
        ModelBuilder b = Start("Prop_Lamp");
        int metal = b.M("Metal", kMetal), lamp = b.M("Lamp", 0xfff2b0);
        b.Cylinder(metal, {0, 0, 0}, {0, 0.3f, 0}, 0.16f, 8, 0.03f);
        b.Cylinder(metal, {0, 0.3f, 0}, {0, 5.6f, 0}, 0.07f, 8);
        b.Cylinder(metal, {0, 5.5f, 0}, {0, 5.6f, 1.2f}, 0.05f, 6);
        b.BevelBox(metal, {-0.16f, 5.45f, 1.0f}, {0.16f, 5.62f, 1.6f}, 0.04f);
        // The lamp's underside at 5.42 hangs 0.03 below the housing at 5.45, so it shows from the
        // street while its top is buried in the housing.
        b.Box(lamp, {-0.12f, 5.42f, 1.05f}, {0.12f, 5.46f, 1.55f});
        out.push_back(std::move(b));
    }
    {
        ModelBuilder b = Start("Prop_BusStop");
        int metal = b.M("Metal", kMetal), glass = b.M("Glass", glm::vec4(0.6f, 0.75f, 0.85f, 0.45f), true),
            roof = b.M("Roof", 0x2f5d8a), seat = b.M("Seat", kWood), sign = b.M("Sign", kYellow);
        for (float x : {-1.45f, 1.45f})
            for (float z : {-0.6f, 0.6f}) b.Box(metal, {x - 0.04f, 0, z - 0.04f}, {x + 0.04f, 2.4f, z + 0.04f});
        b.BevelBox(roof, {-1.6f, 2.4f, -0.75f}, {1.6f, 2.52f, 0.75f}, 0.04f);
        b.Box(glass, {-1.45f, 0.3f, -0.63f}, {1.45f, 2.3f, -0.6f});
        b.Box(glass, {-1.48f, 0.3f, -0.6f}, {-1.45f, 2.3f, 0.4f});
        b.BevelBox(seat, {-1.0f, 0.45f, -0.55f}, {1.0f, 0.52f, -0.2f}, 0.02f);
        b.Cylinder(metal, {1.8f, 0, 0.5f}, {1.8f, 2.6f, 0.5f}, 0.04f, 6);
        // A short cylinder along z makes a disc that faces front and back. It is centred on the
        // pole at z = 0.5.
        b.Cylinder(sign, {1.8f, 2.3f, 0.46f}, {1.8f, 2.3f, 0.54f}, 0.25f, 12);
        out.push_back(std::move(b));
    }
    {
        ModelBuilder b = Start("Prop_Tree");
        int bark = b.M("Bark", kBark), leaves = b.M("Leaves", kLeaves), dark = b.M("LeavesDark", kLeavesDark);
        b.Cone(bark, {0, 0, 0}, {0, 2.4f, 0}, 0.2f, 0.12f, 7);
        // The crown reaches down to 3.2 - 1.3 = 1.9, below the trunk's top at 2.4, so the trunk
        // ends inside the leaves.
        b.Sphere(leaves, {0, 3.2f, 0}, {1.5f, 1.3f, 1.5f}, 8, 5);
        b.Sphere(dark, {0.7f, 2.7f, 0.3f}, {0.9f, 0.8f, 0.9f}, 7, 4);
        b.Sphere(dark, {-0.6f, 3.9f, -0.3f}, {0.8f, 0.7f, 0.8f}, 7, 4);
        out.push_back(std::move(b));
    }
    {
        ModelBuilder b = Start("Prop_Bush");
        int leaves = b.M("Leaves", kLeaves), dark = b.M("LeavesDark", kLeavesDark);
        b.Sphere(leaves, {0, 0.45f, 0}, {0.8f, 0.55f, 0.7f}, 8, 4);
        b.Sphere(dark, {0.45f, 0.35f, 0.2f}, {0.5f, 0.4f, 0.45f}, 7, 4);
        b.Sphere(dark, {-0.4f, 0.38f, -0.15f}, {0.5f, 0.42f, 0.5f}, 7, 4);
        out.push_back(std::move(b));
    }
    {
        ModelBuilder b = Start("Prop_Hydrant");
        int red = b.M("Red", kRed), cap = b.M("Cap", kYellow);
        b.Cylinder(red, {0, 0, 0}, {0, 0.08f, 0}, 0.2f, 10, 0.02f);
        b.Cylinder(red, {0, 0.08f, 0}, {0, 0.65f, 0}, 0.14f, 10);
        b.Sphere(cap, {0, 0.66f, 0}, {0.15f, 0.12f, 0.15f}, 10, 4);
        // One cylinder runs right through the barrel and forms both side outlets: 0.24 less the
        // barrel radius 0.14 leaves 0.1 showing on each side.
        b.Cylinder(red, {-0.24f, 0.42f, 0}, {0.24f, 0.42f, 0}, 0.06f, 8);
        b.Cylinder(cap, {0, 0.4f, 0}, {0, 0.4f, 0.22f}, 0.07f, 8);
        out.push_back(std::move(b));
    }
    {
        ModelBuilder b = Start("Prop_Barrier");
        int red = b.M("Red", kRed), white = b.M("White", kWhite), foot = b.M("Foot", kDarkMetal);
        // Six boards 0.4 wide run edge to edge from -1.2 to 1.2, red for even k and white for odd.
        // At 0.05 half depth they stand just proud of the posts at 0.04, which therefore stay
        // hidden behind them.
        for (int k = 0; k < 6; ++k)
            b.Box(k % 2 ? white : red, {-1.2f + 0.4f * k, 0.7f, -0.05f}, {-0.8f + 0.4f * k, 0.95f, 0.05f});
        for (float x : {-1.1f, 1.1f}) {
            b.Box(foot, {x - 0.04f, 0, -0.04f}, {x + 0.04f, 0.95f, 0.04f});
            b.BevelBox(foot, {x - 0.08f, 0, -0.35f}, {x + 0.08f, 0.06f, 0.35f}, 0.02f);
        }
        out.push_back(std::move(b));
    }
    return out;
}

namespace {

// A unit building: footprint 1 x 1 centred on the origin, height 1, scaled by the city. Walls are
// painted; windows are dark panels standing just proud of the walls, in `floors` rows and
// `columns` per face.
void Windows(ModelBuilder& b, int mat, int floors, int columns, float from, float to, float sill) {
    // Distance the panes stand off the wall plane at 0.5. With 0 they would share the wall's plane
    // and flicker.
    float eps = 0.006f;
    // Splits the range from..to into equal storeys. For Building_House_A that is 0.06 to 0.76 in 3
    // floors, so fh is about 0.233. With zero floors the loop draws nothing.
    float fh = (to - from) / static_cast<float>(floors);
    for (int f = 0; f < floors; ++f) {
        // A pane fills its storey from the sill fraction up to 0.85, so sill must stay below 0.85
        // or the quad turns upside down. With fh 0.233 and sill 0.3, the lowest row spans about
        // 0.13 to 0.258.
        float y0 = from + fh * (f + sill), y1 = from + fh * (f + 0.85f);
        for (int c = 0; c < columns; ++c) {
            float w = 1.0f / static_cast<float>(columns);
            // Each pane takes the middle 56 percent of its column, leaving 22 percent of wall on
            // either side. With 3 columns the first runs from about -0.427 to -0.24. The same a
            // and e serve as x on the z faces and as z on the x faces.
            float a = -0.5f + w * (c + 0.22f), e = -0.5f + w * (c + 0.78f);
            float o = 0.5f + eps;
            b.Poly(mat, {{a, y0, o}, {e, y0, o}, {e, y1, o}, {a, y1, o}}, glm::vec3(0.0f));
            b.Poly(mat, {{a, y0, -o}, {e, y0, -o}, {e, y1, -o}, {a, y1, -o}}, glm::vec3(0.0f));
            b.Poly(mat, {{o, y0, a}, {o, y0, e}, {o, y1, e}, {o, y1, a}}, glm::vec3(0.0f));
            b.Poly(mat, {{-o, y0, a}, {-o, y0, e}, {-o, y1, e}, {-o, y1, a}}, glm::vec3(0.0f));
        }
    }
}

// One row of the house table. Both floors and columns go straight to Windows, and roof is a packed
// colour like the constants above.
struct HouseSpec {
    const char* name;
    int floors, columns;
    uint32_t roof;
    int roofKind;  // 0 gable, 1 flat with parapet, 2 hip
};

}  // namespace

// All walls fill the unit footprint from -0.5 to 0.5, while trims, roofs and panels overhang it
// slightly. Because the city scales the unit model, these small offsets grow with the building.
std::vector<ModelBuilder> Buildings() {
    std::vector<ModelBuilder> out;
    const HouseSpec houses[] = {
        {"Building_House_A", 3, 3, kRoof, 0},
        {"Building_House_B", 4, 4, 0x5a5f66, 1},
        {"Building_House_C", 2, 2, 0x7d3b2c, 2},
        {"Building_House_D", 5, 4, 0x47505a, 1},
    };
    for (const HouseSpec& h : houses) {
        ModelBuilder b = Start(h.name);
        int wall = b.M("PaintWall", 0xe2c9a0), glass = b.M("Window", kGlass), roof = b.M("Roof", h.roof),
            trim = b.M("Trim", kFrame);
        // A flat roof needs just 0.03 for its parapet, a pitched one 0.2 for its slope; either way
        // the house ends at height 1. The windows stop 0.04 below this line.
        float wallTop = h.roofKind == 1 ? 0.97f : 0.8f;
        b.Box(wall, {-0.5f, 0, -0.5f}, {0.5f, wallTop, 0.5f});
        b.Box(trim, {-0.505f, 0, -0.505f}, {0.505f, 0.04f, 0.505f});
        Windows(b, glass, h.floors, h.columns, 0.06f, wallTop - 0.04f, 0.3f);
        if (h.roofKind == 0) {
            // Hull8 takes eight corners: low x then high x at the bottom, the same at the top,
            // first for one z end and then for the other. Here both top corners of each end meet
            // at x = 0, which folds the box into a ridge along z.
            b.Hull8(roof, {{-0.52f, wallTop, -0.52f}, {0.52f, wallTop, -0.52f}, {0.0f, 1.0f, -0.52f}, {0.0f, 1.0f, -0.52f},
                           {-0.52f, wallTop, 0.52f}, {0.52f, wallTop, 0.52f}, {0.0f, 1.0f, 0.52f}, {0.0f, 1.0f, 0.52f}});
        } else if (h.roofKind == 2) {
            b.Taper(roof, {-0.53f, wallTop, -0.53f}, {0.53f, 1.0f, 0.53f}, 0.4f, 0.3f, 0.3f);
        } else {
            // This branch also catches any roofKind other than 0 and 2, but only 1 raises wallTop
            // to 0.97. The slab rises 0.005 above the wall so that its colour covers the wall's
            // top face, and its edge at 0.49 runs under the parapet, whose inner side is at 0.48.
            b.Box(roof, {-0.49f, wallTop - 0.001f, -0.49f}, {0.49f, wallTop + 0.005f, 0.49f});
            b.Box(trim, {-0.51f, wallTop, -0.51f}, {0.51f, 1.0f, -0.48f});
            b.Box(trim, {-0.51f, wallTop, 0.48f}, {0.51f, 1.0f, 0.51f});
            // The side parapets stop at z = -0.48 and 0.48, where the front and back ones begin,
            // so the corners do not overlap.
            b.Box(trim, {-0.51f, wallTop, -0.48f}, {-0.48f, 1.0f, 0.48f});
            b.Box(trim, {0.48f, wallTop, -0.48f}, {0.51f, 1.0f, 0.48f});
        }
        out.push_back(std::move(b));
    }
    for (int k = 0; k < 2; ++k) {
        ModelBuilder b = Start(k ? "Building_Shop_B" : "Building_Shop_A");
        // The variant k chooses the awning's material name as well as its colour, and later the
        // number of storeys.
        int wall = b.M("PaintWall", 0xd9d2c4), glass = b.M("Window", kGlass), shop = b.M("ShopGlass", 0x6fa8c8),
            awning = b.M(k ? "Awning" : "PaintAwning", k ? 0x2f8f6a : 0xc8463c), trim = b.M("Trim", kFrame);
        b.Box(wall, {-0.5f, 0, -0.5f}, {0.5f, 0.97f, 0.5f});
        // Shop windows all round the ground floor, an awning over the front, flats above.
        for (int side = 0; side < 4; ++side) {
            float eps = 0.006f;
            // Left unset here; the four tests below cover every value of side, so both corners are
            // assigned before the box is built.
            glm::vec3 lo, hi;
            if (side == 0) { lo = {-0.44f, 0.04f, 0.5f}; hi = {0.44f, 0.28f, 0.5f + eps}; }
            if (side == 1) { lo = {-0.44f, 0.04f, -0.5f - eps}; hi = {0.44f, 0.28f, -0.5f}; }
            if (side == 2) { lo = {0.5f, 0.04f, -0.44f}; hi = {0.5f + eps, 0.28f, 0.44f}; }
            if (side == 3) { lo = {-0.5f - eps, 0.04f, -0.44f}; hi = {-0.5f, 0.28f, 0.44f}; }
            b.Box(shop, lo, hi);
        }
        // The awning slopes away from the wall: its top falls from 0.36 at z = 0.5 to 0.29 at
        // 0.62. The shop glass ends at 0.28, just below the awning's lower edge at the wall.
        b.Hull8(awning, {{-0.48f, 0.3f, 0.5f}, {0.48f, 0.3f, 0.5f}, {-0.48f, 0.36f, 0.5f}, {0.48f, 0.36f, 0.5f},
                         {-0.48f, 0.27f, 0.62f}, {0.48f, 0.27f, 0.62f}, {-0.48f, 0.29f, 0.62f}, {0.48f, 0.29f, 0.62f}});
        b.Box(trim, {-0.51f, 0.36f, -0.51f}, {0.51f, 0.39f, 0.51f});
        // The flats start at 0.4, above the trim band that ends at 0.39, so no pane cuts into it.
        Windows(b, glass, k ? 4 : 3, 3, 0.4f, 0.95f, 0.25f);
        b.Box(trim, {-0.51f, 0.95f, -0.51f}, {0.51f, 1.0f, 0.51f});
        out.push_back(std::move(b));
    }
    {
        ModelBuilder b = Start("Building_Warehouse");
        int wall = b.M("PaintWall", 0x8fa3ad), roof = b.M("Roof", 0x6d7378), door = b.M("Door", 0xd0a030),
            glass = b.M("Window", kGlass);
        b.Box(wall, {-0.5f, 0, -0.5f}, {0.5f, 0.75f, 0.5f});
        // Same corner order as the gable, but the top corners stay at -0.2 and 0.2, giving a flat
        // strip along the ridge between two slopes.
        b.Hull8(roof, {{-0.52f, 0.75f, -0.52f}, {0.52f, 0.75f, -0.52f}, {-0.2f, 1.0f, -0.52f}, {0.2f, 1.0f, -0.52f},
                       {-0.52f, 0.75f, 0.52f}, {0.52f, 0.75f, 0.52f}, {-0.2f, 1.0f, 0.52f}, {0.2f, 1.0f, 0.52f}});
        for (float x : {-0.25f, 0.25f}) b.Box(door, {x - 0.16f, 0, 0.5f}, {x + 0.16f, 0.5f, 0.507f});
        // Six panes 0.1 long at a pitch of 0.15, set into both long sides from z = -0.42 to 0.43.
        for (int k = 0; k < 6; ++k) {
            float z = -0.42f + 0.15f * k;
            b.Box(glass, {0.5f, 0.58f, z}, {0.507f, 0.68f, z + 0.1f});
            b.Box(glass, {-0.507f, 0.58f, z}, {-0.5f, 0.68f, z + 0.1f});
        }
        for (int k = 0; k < 9; ++k) b.Box(roof, {-0.5f + 0.111f * k, 0.0f, -0.508f}, {-0.48f + 0.111f * k, 0.75f, -0.5f});
        out.push_back(std::move(b));
    }
    {
        ModelBuilder b = Start("Building_Station");
        int wall = b.M("PaintWall", 0xc9a27a), glass = b.M("Window", kGlass), roof = b.M("Roof", 0x3f6f8f),
            trim = b.M("Trim", kFrame), clock = b.M("Clock", kWhite);
        b.Box(wall, {-0.5f, 0, -0.5f}, {0.5f, 0.6f, 0.5f});
        b.Box(wall, {-0.14f, 0, -0.14f}, {0.14f, 1.0f, 0.14f});
        // The axis lies at wall height and the radius 0.46 is less than the half depth 0.5, so the
        // lower half stays inside the walls and the upper half forms an arch.
        b.Cylinder(roof, {-0.5f, 0.6f, 0}, {0.5f, 0.6f, 0}, 0.46f, 16);
        b.Box(trim, {-0.51f, 0.57f, -0.51f}, {0.51f, 0.61f, 0.51f});
        for (int k = 0; k < 5; ++k) {
            float x = -0.4f + 0.2f * k;
            b.Box(glass, {x - 0.06f, 0.08f, 0.5f}, {x + 0.06f, 0.5f, 0.507f});
            b.Box(glass, {x - 0.06f, 0.08f, -0.507f}, {x + 0.06f, 0.5f, -0.5f});
        }
        b.Cylinder(clock, {0, 0.86f, 0.14f}, {0, 0.86f, 0.155f}, 0.09f, 16);
        out.push_back(std::move(b));
    }
    {
        ModelBuilder b = Start("Building_Depot");
        int wall = b.M("PaintWall", 0xd8d4c8), door = b.M("Door", 0xe8922a), roof = b.M("Roof", 0x56606a),
            stripe = b.M("Stripe", 0x2f6db0), glass = b.M("Window", kGlass);
        b.Box(wall, {-0.5f, 0, -0.5f}, {0.5f, 0.85f, 0.5f});
        b.Taper(roof, {-0.51f, 0.85f, -0.51f}, {0.51f, 1.0f, 0.51f}, 0.02f, 0.2f, 0.2f);
        for (int k = 0; k < 3; ++k) {
            float x = -0.32f + 0.32f * k;
            b.Box(door, {x - 0.12f, 0, 0.5f}, {x + 0.12f, 0.55f, 0.507f});
            // Five thin slats per door, at heights 0.05 to 0.45. They begin at z = 0.507, the
            // door's outer face, so they lie on top of it as ribs.
            for (int s = 0; s < 5; ++s) b.Box(roof, {x - 0.12f, 0.1f * s + 0.05f, 0.507f}, {x + 0.12f, 0.1f * s + 0.06f, 0.51f});
        }
        b.Box(stripe, {-0.505f, 0.62f, -0.505f}, {0.505f, 0.68f, 0.505f});
        // Four panes 0.14 wide with gaps of 0.08 span exactly -0.4 to 0.4 on the back wall.
        for (int k = 0; k < 4; ++k) b.Box(glass, {-0.4f + 0.22f * k, 0.72f, -0.507f}, {-0.26f + 0.22f * k, 0.8f, -0.5f});
        out.push_back(std::move(b));
    }
    return out;
}

std::vector<ModelBuilder> GarbageAndDecals() {
    std::vector<ModelBuilder> out;
    {
        ModelBuilder b = Start("Garbage_Cans");
        int red = b.M("CanRed", kRed), blue = b.M("CanBlue", 0x2f6fd0), metal = b.M("CanTop", 0xc0c4c8);
        const glm::vec3 at[3] = {{0, 0.06f, 0}, {0.16f, 0.06f, 0.1f}, {-0.1f, 0.06f, 0.15f}};
        for (int k = 0; k < 3; ++k) {
            float a = 0.9f * k;
            // Half the can's axis, turned 0.9 radians further for each can so that they lie in
            // different directions. For k = 0 it is (0.08, 0, 0), a can 0.16 long; the metal end
            // adds a tenth of d, 0.008, at one end.
            glm::vec3 d(std::cos(a) * 0.08f, 0, std::sin(a) * 0.08f);
            b.Cylinder(k == 1 ? blue : red, at[k] - d, at[k] + d, 0.055f, 8);
            b.Cylinder(metal, at[k] + d, at[k] + d * 1.1f, 0.05f, 8);
        }
        out.push_back(std::move(b));
    }
    {
        ModelBuilder b = Start("Garbage_Paper");
        int paper = b.M("Paper", 0xf0ece0), print = b.M("Print", 0xb8c4d0);
        b.Sphere(paper, {0, 0.07f, 0}, {0.09f, 0.07f, 0.08f}, 6, 3);
        b.Sphere(print, {0.15f, 0.05f, 0.05f}, {0.06f, 0.05f, 0.07f}, 5, 3);
        // A thin sheet lifted 0.005 off the ground. Its upper corners alternate between 0.015 and
        // 0.02, so it is not perfectly flat.
        b.Hull8(paper, {{-0.25f, 0.005f, -0.1f}, {-0.05f, 0.005f, -0.16f}, {-0.25f, 0.015f, -0.1f}, {-0.05f, 0.02f, -0.16f},
                        {-0.22f, 0.005f, 0.12f}, {0.0f, 0.005f, 0.05f}, {-0.22f, 0.02f, 0.12f}, {0.0f, 0.015f, 0.05f}});
        out.push_back(std::move(b));
    }
    {
        ModelBuilder b = Start("Garbage_Bag");
        int bag = b.M("Bag", 0x2a2d33), tie = b.M("Tie", 0xe8c020);
        b.Sphere(bag, {0, 0.3f, 0}, {0.32f, 0.3f, 0.28f}, 9, 5);
        b.Cone(bag, {0, 0.52f, 0}, {0, 0.72f, 0}, 0.1f, 0.03f, 6);
        b.Cylinder(tie, {0, 0.6f, 0}, {0, 0.64f, 0}, 0.06f, 6);
        out.push_back(std::move(b));
    }
    {
        ModelBuilder b = Start("Garbage_Heap");
        int a = b.M("HeapDark", 0x5a4a3a), c = b.M("HeapLight", 0x8c7a5a), bag = b.M("Bag", 0x2a2d33), box = b.M("Box", 0xb08850);
        // The centre is at 0.1 but the vertical radius is 0.45, so much of the ball lies below
        // ground and the rest looks like a mound.
        b.Sphere(a, {0, 0.1f, 0}, {0.9f, 0.45f, 0.75f}, 9, 4);
        b.Sphere(c, {0.3f, 0.2f, 0.2f}, {0.45f, 0.4f, 0.4f}, 7, 4);
        b.Sphere(bag, {-0.4f, 0.35f, -0.1f}, {0.3f, 0.28f, 0.26f}, 7, 4);
        b.BevelBox(box, {0.1f, 0.3f, -0.45f}, {0.5f, 0.62f, -0.1f}, 0.02f);
        out.push_back(std::move(b));
    }
    {
        ModelBuilder b = Start("Garbage_Rubble");
        int stone = b.M("Stone", 0x9a958c), brick = b.M("Brick", 0xa8553a), dust = b.M("Dust", 0x7a756c);
        b.Sphere(dust, {0, 0.0f, 0}, {0.8f, 0.25f, 0.7f}, 8, 3);
        const glm::vec3 at[6] = {{0.2f, 0.2f, 0.1f}, {-0.3f, 0.15f, 0.2f}, {0.0f, 0.3f, -0.2f}, {0.4f, 0.1f, -0.3f}, {-0.4f, 0.1f, -0.3f}, {0.1f, 0.45f, 0.05f}};
        for (int k = 0; k < 6; ++k) {
            // Size cycles through 0.12, 0.15 and 0.18 while the material alternates, so the six
            // pieces cover every pairing of size and material once. For k = 2 the half extents are
            // 0.18, 0.126 and 0.144.
            float s = 0.12f + 0.03f * (k % 3);
            b.BevelBox(k % 2 ? brick : stone, at[k] - glm::vec3(s, s * 0.7f, s * 0.8f), at[k] + glm::vec3(s, s * 0.7f, s * 0.8f), 0.03f);
        }
        out.push_back(std::move(b));
    }
    {
        ModelBuilder b = Start("Garbage_Tyres");
        int tyre = b.M("Tyre", 0x1d1d1f), rim = b.M("Rim", 0x8c9096);
        for (int k = 0; k < 3; ++k) {
            // Tyres are 0.2 thick at a pitch of 0.21, leaving 0.01 between them. The rim disc
            // rises 0.005 above each tyre and so fits in that gap.
            float y = 0.11f + 0.21f * k;
            glm::vec3 c(0.04f * (k % 2), y, -0.03f * k);
            b.Cylinder(tyre, c - glm::vec3(0, 0.1f, 0), c + glm::vec3(0, 0.1f, 0), 0.38f, 14, 0.06f);
            b.Cylinder(rim, c + glm::vec3(0, 0.1f, 0), c + glm::vec3(0, 0.105f, 0), 0.2f, 10);
        }
        // The standing tyre has its centre at a height equal to its radius, 0.38, so it just
        // touches the ground.
        b.Cylinder(tyre, {0.6f, 0.38f, 0.2f}, {0.6f, 0.38f, 0.4f}, 0.38f, 14, 0.06f);
        out.push_back(std::move(b));
    }
    // Decals: flat irregular blots lying just above the road, drawn see-through.
    struct Blot { const char* name; glm::vec4 color; int lobes; };
    const Blot blots[] = {
        {"Decal_Acid", glm::vec4(0.55f, 0.9f, 0.2f, 0.75f), 7},
        {"Decal_Oil", glm::vec4(0.06f, 0.06f, 0.08f, 0.8f), 5},
        {"Decal_Sand", glm::vec4(0.85f, 0.72f, 0.45f, 0.85f), 9},
    };
    for (const Blot& d : blots) {
        ModelBuilder b = Start(d.name);
        // Skips the six characters of "Decal_", so the material of Decal_Acid is called Acid.
        // Every name in the table must keep a prefix of that length.
        int m = b.M(d.name + 6, d.color, true);
        std::vector<glm::vec3> rim;
        const int n = 20;
        for (int k = 0; k < n; ++k) {
            float a = kTau * k / n;
            // The radius stays between 0.64 and 1.06. Whole multiples of the angle make the
            // outline close on itself after a full turn. Keep lobes below 10: with 20 points, 10
            // lobes would sample the sine only at its zeros and the bulges would vanish.
            float r = 0.85f + 0.15f * std::sin(a * d.lobes) + 0.06f * std::cos(a * 3.0f + 1.0f);
            rim.push_back({std::cos(a) * r, 0.02f, std::sin(a) * r});
        }
        // A fan of triangles around the centre; the modulo joins the last rim point, 19, back to
        // point 0. Since the radius is always positive, the triangles do not overlap.
        for (int k = 0; k < n; ++k) b.Poly(m, {glm::vec3(0, 0.02f, 0), rim[k], rim[(k + 1) % n]}, {0, -1, 0});
        for (int k = 0; k < 3; ++k) {
            float a = kTau * (0.15f + 0.31f * k);
            // Three loose drops around the blot. A drop reaches in to 1.15 - 0.12 = 1.03 and the
            // rim can reach 1.06, so they may overlap; the extra 0.001 of height keeps them out of
            // the same plane.
            glm::vec3 c(std::cos(a) * 1.15f, 0.021f, std::sin(a) * 1.15f);
            std::vector<glm::vec3> drop;
            for (int j = 0; j < 8; ++j) drop.push_back(c + glm::vec3(std::cos(kTau * j / 8) * 0.12f, 0, std::sin(kTau * j / 8) * 0.12f));
            b.Poly(m, drop, {0, -1, 0});
        }
        out.push_back(std::move(b));
    }
    return out;
}

std::vector<ModelBuilder> Markers() {
    // A ring on the ground, a see-through column of light and a sign at the top, seen from far.
    struct Kind { const char* name; uint32_t color; int sign; };
    const Kind kinds[] = {{"Marker_Start", 0x38d05a, 0}, {"Marker_Water", 0x2f9bff, 1}, {"Marker_Trash", 0xffa126, 2}};
    std::vector<ModelBuilder> out;
    for (const Kind& k : kinds) {
        ModelBuilder b = Start(k.name);
        // Unpacked once so that the beam can reuse the same red, green and blue with an alpha of
        // 0.28.
        glm::vec4 c = ModelBuilder::Rgb(k.color);
        int solid = b.M("Sign", c), beam = b.M("Beam", glm::vec4(c.r, c.g, c.b, 0.28f), true), white = b.M("White", kWhite);
        b.Cylinder(solid, {0, 0.0f, 0}, {0, 0.06f, 0}, 3.0f, 24);
        // The white disc is 0.01 higher and 0.4 smaller in radius than the coloured one, so only a
        // coloured ring 0.4 wide remains visible around it.
        b.Cylinder(white, {0, 0.0f, 0}, {0, 0.07f, 0}, 2.6f, 24);
        b.Cylinder(beam, {0, 0.07f, 0}, {0, 9.0f, 0}, 1.6f, 16);
        // Centre of the sign. The lowest of the three shapes, the flagpole, ends at 9.2, still
        // clear of the beam's top at 9.0; keep that margin when changing a sign.
        glm::vec3 s(0, 10.5f, 0);
        if (k.sign == 0) {
            // A flag.
            b.Cylinder(white, s + glm::vec3(0, -1.3f, 0), s + glm::vec3(0, 1.4f, 0), 0.08f, 8);
            // The free edge spans only 0.2 to 0.75 against 0.2 to 1.3 at the pole, so the flag
            // narrows away from it.
            b.Hull8(solid, {s + glm::vec3(0, 0.2f, -0.05f), s + glm::vec3(1.6f, 0.2f, -0.05f), s + glm::vec3(0, 1.3f, -0.05f), s + glm::vec3(1.6f, 0.75f, -0.05f),
                            s + glm::vec3(0, 0.2f, 0.05f), s + glm::vec3(1.6f, 0.2f, 0.05f), s + glm::vec3(0, 1.3f, 0.05f), s + glm::vec3(1.6f, 0.75f, 0.05f)});
        } else if (k.sign == 1) {
            // A drop.
            b.Sphere(solid, s, {0.9f, 0.9f, 0.9f}, 12, 6);
            // At 0.5 above its centre the ball is about 0.75 wide in radius, so the cone's base of
            // 0.68 is hidden inside it and the two read as one drop.
            b.Cone(solid, s + glm::vec3(0, 0.5f, 0), s + glm::vec3(0, 1.9f, 0), 0.68f, 0.0f, 12);
        } else {
            // A bin.
            b.Cone(solid, s + glm::vec3(0, -1.0f, 0), s + glm::vec3(0, 0.8f, 0), 0.7f, 0.85f, 12);
            b.Cylinder(white, s + glm::vec3(0, 0.8f, 0), s + glm::vec3(0, 1.05f, 0), 0.95f, 12, 0.05f);
        }
        out.push_back(std::move(b));
    }
    return out;
}

}  // namespace modeltool
