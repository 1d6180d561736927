// The sweepers and the traffic cars. Sweeper dimensions follow their physics prefabs
// (content/Prefabs/Sweepers): the wheel, brush and body numbers below are the prefabs' own, so
// that the drawn wheels sit on the physics wheels and the brushes on the brush triggers.
#include "tools/ModelToolModels.h"

#include <cmath>

namespace modeltool {

namespace {

struct SweeperSpec {
    const char* name;
    float width, height, length;  // the body's box collider
    float bottom;                 // underside of the body above the ground
    float wheelX, wheelZ, wheelR, tyreWidth;
    float brushX, brushZ, brushR;
    uint32_t body;                // body colour
    float cabLength;              // share of the length
    float hopperTop;              // share of the body top
    int hopper;                   // the hopper's shape, see HopperStyle
    uint32_t hopperColor;
};

// Each sweeper's hopper has its own outline, so that the six read apart at a glance.
enum HopperStyle { kSlopedBack = 0, kRoundTop, kBoxRibbed, kVacuumTank, kTipping, kWedge };

const SweeperSpec kSweepers[] = {
    {"Sweeper_Mini", 1.6f, 1.35f, 3.4f, 0.35f, 0.7f, 1.05f, 0.32f, 0.36f, 0.56f, 1.242f, 0.40f, 0xe8c22a, 0.40f, 0.84f, kSlopedBack, 0xe9e9e2},
    {"Sweeper_Compact", 1.8f, 1.55f, 4.0f, 0.35f, 0.78f, 1.25f, 0.36f, 0.38f, 0.66f, 1.466f, 0.40f, 0x3f9be0, 0.36f, 0.98f, kRoundTop, 0xe9e9e2},
    {"Sweeper_City", 2.1f, 1.95f, 4.8f, 0.35f, 0.9f, 1.45f, 0.40f, 0.40f, 0.81f, 1.69f, 0.40f, 0xe0562b, 0.32f, 1.0f, kBoxRibbed, 0xe9e9e2},
    {"Sweeper_Vacuum", 2.2f, 2.25f, 5.4f, 0.35f, 0.95f, 1.65f, 0.42f, 0.42f, 0.824f, 1.902f, 0.46f, 0x4fb35a, 0.30f, 1.0f, kVacuumTank, 0xe9e9e2},
    {"Sweeper_Heavy", 2.4f, 2.55f, 6.2f, 0.35f, 1.025f, 1.9f, 0.48f, 0.46f, 0.924f, 2.188f, 0.46f, 0x9a5fc8, 0.27f, 1.0f, kTipping, 0xe9e9e2},
    {"Sweeper_Titan", 2.5f, 2.85f, 7.2f, 0.35f, 1.075f, 2.2f, 0.55f, 0.50f, 0.938f, 2.53f, 0.52f, 0xc8c8c8, 0.25f, 1.0f, kWedge, 0x4f565e},
};

constexpr uint32_t kGlass = 0x27384a, kTyre = 0x1d1d1f, kRim = 0xc9ccd1, kChassis = 0x34373c,
                   kBristle = 0x8a6a3a, kBrushHub = 0x4a4d52, kBeacon = 0xff8c00, kHeadlight = 0xfff4c8,
                   kTaillight = 0xd8262a, kTank = 0x3a86c8, kRubber = 0x2a2a2a, kChrome = 0xb8bcc2;

// A wheel node: tyre with bevelled shoulders, rim, hub and wheel nuts, turning about x.
void Wheel(ModelBuilder& b, const std::string& node, glm::vec3 at, float r, float width, bool leftSide, bool detailed) {
    b.Begin(node, at);
    int tyre = b.M("Tyre", kTyre), rim = b.M("Rim", kRim), hub = detailed ? b.M("Hub", kChassis) : rim;
    float hw = 0.5f * width;
    // Traffic wheels are seen small and many at once: fewer sides, and no separate hub.
    b.Cylinder(tyre, at + glm::vec3(-hw, 0, 0), at + glm::vec3(hw, 0, 0), r, detailed ? 18 : 10, r * 0.18f);
    float out = leftSide ? -1.0f : 1.0f;  // the outer face
    b.Cylinder(rim, at + glm::vec3(out * hw * 0.6f, 0, 0), at + glm::vec3(out * (hw + 0.012f), 0, 0), r * 0.62f,
               detailed ? 12 : 8, detailed ? r * 0.05f : 0.0f);
    if (detailed) b.Cylinder(hub, at + glm::vec3(out * hw, 0, 0), at + glm::vec3(out * (hw + 0.04f), 0, 0), r * 0.22f, 8);
    for (int k = 0; k < (detailed ? 5 : 0); ++k) {
        float a = 6.2831853f * static_cast<float>(k) / 5.0f;
        glm::vec3 c = at + glm::vec3(out * (hw + 0.02f), std::sin(a) * r * 0.38f, std::cos(a) * r * 0.38f);
        b.Box(hub, c - glm::vec3(0.02f, r * 0.05f, r * 0.05f), c + glm::vec3(0.02f, r * 0.05f, r * 0.05f));
    }
}

// A side brush node: a disc of bristles around a hub, with a few tufts so its turning shows.
void Brush(ModelBuilder& b, const std::string& node, glm::vec3 at, float r) {
    b.Begin(node, at);
    int bristle = b.M("Bristle", kBristle), hub = b.M("BrushHub", kBrushHub);
    b.Cone(bristle, at + glm::vec3(0, -0.06f, 0), at + glm::vec3(0, 0.05f, 0), r, r * 0.8f, 16);
    b.Cylinder(hub, at + glm::vec3(0, 0.04f, 0), at + glm::vec3(0, 0.12f, 0), r * 0.35f, 8);
    for (int k = 0; k < 4; ++k) {
        float a = 1.5707963f * static_cast<float>(k);
        glm::vec3 d(std::cos(a), 0, std::sin(a));
        glm::vec3 side(-d.z, 0, d.x);
        glm::vec3 c = at + d * (r * 0.62f) + glm::vec3(0, 0.07f, 0);
        b.Hull8(hub, {c - d * (r * 0.3f) - side * 0.03f + glm::vec3(0, -0.02f, 0), c - d * (r * 0.3f) + side * 0.03f + glm::vec3(0, -0.02f, 0) ,
                      c - d * (r * 0.3f) - side * 0.03f + glm::vec3(0, 0.02f, 0), c - d * (r * 0.3f) + side * 0.03f + glm::vec3(0, 0.02f, 0),
                      c + d * (r * 0.3f) - side * 0.03f + glm::vec3(0, -0.02f, 0), c + d * (r * 0.3f) + side * 0.03f + glm::vec3(0, -0.02f, 0),
                      c + d * (r * 0.3f) - side * 0.03f + glm::vec3(0, 0.02f, 0), c + d * (r * 0.3f) + side * 0.03f + glm::vec3(0, 0.02f, 0)});
    }
}

}  // namespace

glm::vec3 SweeperBeaconPosition(const std::string& name) {
    for (const SweeperSpec& s : kSweepers) {
        if (name != s.name) continue;
        float top = s.bottom + s.height;
        float cabBack = 0.5f * s.length - s.cabLength * s.length;
        return {0.0f, top + 0.02f, cabBack + 0.28f * s.cabLength * s.length};
    }
    return glm::vec3(0.0f);
}

std::vector<ModelBuilder> Sweepers() {
    std::vector<ModelBuilder> out;
    for (const SweeperSpec& s : kSweepers) {
        ModelBuilder b(s.name);
        int paint = b.M("Body", s.body), glass = b.M("Glass", kGlass), chassis = b.M("Chassis", kChassis),
            hopper = b.M("Hopper", s.hopperColor), head = b.M("Headlight", kHeadlight), tail = b.M("Taillight", kTaillight),
            rubber = b.M("Rubber", kRubber), stripe = b.M("Stripe", 0xf2f2f2), chrome = b.M("Chrome", kChrome);
        float hw = 0.5f * s.width, hl = 0.5f * s.length, top = s.bottom + s.height;
        float bevel = 0.05f + 0.02f * s.width;
        float deck = s.wheelR * 1.55f;                      // top of the chassis frame
        float cabBack = hl - s.cabLength * s.length;
        float hopperTop = s.bottom + s.height * s.hopperTop;

        b.Begin("Body");
        // Frame and bumpers.
        b.BevelBox(chassis, {-hw * 0.86f, s.bottom, -hl + 0.1f}, {hw * 0.86f, deck, hl - 0.08f}, 0.04f);
        b.BevelBox(rubber, {-hw * 0.95f, s.bottom + 0.05f, hl - 0.16f}, {hw * 0.95f, s.bottom + 0.3f, hl}, 0.05f);
        b.BevelBox(rubber, {-hw * 0.95f, s.bottom + 0.05f, -hl}, {hw * 0.95f, s.bottom + 0.3f, -hl + 0.14f}, 0.05f);
        // Cab: painted lower half, glass cabin with a sloping windscreen, painted roof.
        float cabMid = deck + 0.42f * (top - deck);
        b.BevelBox(paint, {-hw, deck - 0.05f, cabBack}, {hw, cabMid, hl - 0.12f}, bevel);
        float roofY = top - 0.1f;
        float slope = 0.22f * (hl - cabBack);
        b.Taper(glass, {-hw * 0.95f, cabMid, cabBack + 0.04f}, {hw * 0.95f, roofY, hl - 0.16f}, 0.04f, slope, 0.0f);
        b.Taper(paint, {-hw * 0.97f, roofY, cabBack}, {hw * 0.97f, top, hl - 0.14f - slope}, 0.05f, 0.05f, 0.0f);
        // Pillars between the windows.
        for (float sx : {-1.0f, 1.0f}) {
            glm::vec3 p0(sx * hw * 0.955f, cabMid, hl - 0.2f);
            b.Hull8(paint, {p0 + glm::vec3(-0.04f, 0, -0.06f), p0 + glm::vec3(0.04f, 0, -0.06f),
                            glm::vec3(sx * hw * 0.92f - 0.04f, roofY, hl - 0.16f - slope - 0.06f), glm::vec3(sx * hw * 0.92f + 0.04f, roofY, hl - 0.16f - slope - 0.06f),
                            p0 + glm::vec3(-0.04f, 0, 0.04f), p0 + glm::vec3(0.04f, 0, 0.04f),
                            glm::vec3(sx * hw * 0.92f - 0.04f, roofY, hl - 0.16f - slope + 0.02f), glm::vec3(sx * hw * 0.92f + 0.04f, roofY, hl - 0.16f - slope + 0.02f)});
        }
        // Lights.
        for (float sx : {-1.0f, 1.0f}) {
            b.BevelBox(head, {sx * hw * 0.72f - 0.12f, cabMid - 0.22f, hl - 0.13f}, {sx * hw * 0.72f + 0.12f, cabMid - 0.08f, hl - 0.09f}, 0.02f);
            b.BevelBox(tail, {sx * hw * 0.8f - 0.08f, deck + 0.05f, -hl - 0.02f}, {sx * hw * 0.8f + 0.08f, deck + 0.2f, -hl + 0.12f}, 0.02f);
        }
        // Brush housings: an arm from the frame out to each side brush.
        for (float sx : {-1.0f, 1.0f}) {
            glm::vec3 bc(sx * s.brushX, 0.08f, s.brushZ);
            b.BevelBox(chassis, {bc.x - 0.08f, 0.2f, bc.z - 0.08f}, {bc.x + 0.08f, deck, bc.z + 0.08f}, 0.02f);
            b.BevelBox(paint, {bc.x - s.brushR * 0.55f, 0.2f, bc.z - s.brushR * 0.45f}, {bc.x + s.brushR * 0.55f, 0.32f, bc.z + s.brushR * 0.45f}, 0.03f);
        }
        float h0 = deck - 0.05f, hb = -hl + 0.12f, hf = cabBack - 0.06f;  // hopper floor, back, front
        float hx = hw * 0.94f;
        if (s.hopper != kVacuumTank) {
            switch (s.hopper) {
                case kSlopedBack:  // short and low, its back sloping down to the tail
                    b.PrismX(hopper, {{hf, h0}, {hf, hopperTop}, {hb + 0.45f * (hf - hb), hopperTop}, {hb, hopperTop - 0.35f * (hopperTop - h0)}, {hb, h0}}, -hx, hx);
                    break;
                case kRoundTop:    // a rounded lid over the whole hopper
                    b.PrismZ(hopper, {{-hx, h0}, {hx, h0}, {hx, hopperTop - 0.35f}, {hx * 0.7f, hopperTop - 0.08f}, {0.0f, hopperTop},
                                      {-hx * 0.7f, hopperTop - 0.08f}, {-hx, hopperTop - 0.35f}}, hb, hf);
                    break;
                case kTipping:     // a tall box that tips back on rams
                    b.BevelBox(hopper, {-hx, h0 + 0.1f, hb}, {hx, hopperTop, hf}, bevel * 1.4f);
                    for (float sx : {-1.0f, 1.0f})
                        b.Cylinder(chrome, {sx * hx * 0.7f, deck, hf - 0.4f}, {sx * hx * 0.7f, h0 + 0.3f, hf - 1.2f}, 0.07f, 8);
                    break;
                case kWedge:       // the big one: the top rises from the cab towards a rear spoiler
                    b.PrismX(hopper, {{hf, h0}, {hf, hopperTop - 0.35f}, {hb + 0.2f, hopperTop}, {hb, hopperTop}, {hb, h0}}, -hx, hx);
                    b.Box(paint, {-hx * 1.02f, hopperTop, hb - 0.05f}, {hx * 1.02f, hopperTop + 0.12f, hb + 0.55f});
                    break;
                default:           // the municipal box with ribs
                    b.BevelBox(hopper, {-hx, h0, hb}, {hx, hopperTop, hf}, bevel * 1.4f);
                    for (float z = hb + 0.38f; z < hf - 0.3f; z += 0.6f)
                        b.Box(hopper, {-hw * 0.97f, deck + 0.05f, z}, {hw * 0.97f, hopperTop - 0.08f, z + 0.08f});
                    break;
            }
            // Rear door frame and a band in the body colour along the hopper.
            b.BevelBox(b.M("Door", 0x8a9096), {-hw * 0.8f, deck + 0.1f, -hl + 0.07f},
                       {hw * 0.8f, std::max(deck + 0.3f, hopperTop - 0.35f * (s.hopper == kSlopedBack ? (hopperTop - h0) : 0.34f)), -hl + 0.14f}, 0.03f);
            float band0 = deck + 0.22f * (hopperTop - deck), band1 = deck + 0.34f * (hopperTop - deck);
            b.Box(paint, {-hx - 0.012f, band0, hb + 0.08f}, {hx + 0.012f, band1, hf - 0.05f});
            // Water tanks low on both sides, between the wheels.
            float tankR = 0.55f * s.wheelR;
            for (float sx : {-1.0f, 1.0f}) {
                b.Cylinder(b.M("Tank", kTank), {sx * (hw - tankR * 0.9f), s.bottom + tankR + 0.02f, -s.wheelZ + s.wheelR + 0.12f},
                           {sx * (hw - tankR * 0.9f), s.bottom + tankR + 0.02f, s.wheelZ - s.wheelR - 0.12f}, tankR, 10, tankR * 0.3f);
            }
        } else {
            // The vacuum: a round tank for a hopper, a suction hood between the front wheels and
            // the wide pipe from the hood up into the tank; no water tanks.
            float tankR = std::min(0.5f * (top - deck) * 0.98f, hw * 0.95f);
            float tankY = deck + tankR - 0.05f;
            b.Cylinder(hopper, {0, tankY, hb}, {0, tankY, hf - 0.02f}, tankR, 16, 0.12f);
            b.Cylinder(paint, {0, tankY, hb - 0.06f}, {0, tankY, hb + 0.04f}, tankR * 0.8f, 16, 0.03f);
            for (float z = hb + 0.6f; z < hf - 0.3f; z += 0.9f) b.Cylinder(paint, {0, tankY, z}, {0, tankY, z + 0.1f}, tankR + 0.03f, 16);
            b.BevelBox(chassis, {-hw * 0.85f, deck - 0.05f, hb + 0.2f}, {hw * 0.85f, tankY - tankR * 0.6f, hf - 0.1f}, 0.04f);
            int hood = b.M("Hood", 0x2f3338);
            b.Taper(hood, {-hw * 0.8f, 0.05f, 0.1f}, {hw * 0.8f, 0.45f, 1.05f}, 0.15f, 0.25f, 0.25f);
            b.Cylinder(chrome, {hw * 0.62f, 0.35f, 0.55f}, {hw * 0.62f, tankY, 0.05f}, 0.2f, 10, 0.02f);
            b.Cylinder(chrome, {hw * 0.62f, tankY, 0.05f}, {hw * 0.45f, tankY + tankR * 0.7f, hf - 0.3f}, 0.2f, 10, 0.02f);
        }
        // Mini and Compact carry a roof rack light; the two big ones a light bar and a tall exhaust.
        if (s.length >= 6.0f) {
            b.BevelBox(b.M("LightBar", 0xffb020), {-hw * 0.6f, top, hl - 0.9f}, {hw * 0.6f, top + 0.1f, hl - 0.7f}, 0.02f);
            b.Cylinder(chrome, {-hw * 0.8f, deck, cabBack - 0.15f}, {-hw * 0.8f, top + 0.45f, cabBack - 0.15f}, 0.07f, 8);
        }
        // Mudguards over the wheels.
        for (float sx : {-1.0f, 1.0f}) {
            for (float sz : {-1.0f, 1.0f}) {
                glm::vec3 w(sx * s.wheelX, s.wheelR, sz * s.wheelZ);
                float wx = sx * s.wheelX;
                b.Taper(chassis, {wx - 0.5f * s.tyreWidth - 0.04f, w.y + s.wheelR + 0.04f, w.z - s.wheelR * 1.1f},
                        {wx + 0.5f * s.tyreWidth + 0.04f, w.y + s.wheelR + 0.12f, w.z + s.wheelR * 1.1f}, 0.0f, 0.06f, 0.06f);
            }
        }
        // Big machines carry a ladder up to the cab.
        if (s.length >= 6.0f) {
            for (float y = deck + 0.2f; y < cabMid; y += 0.25f)
                b.Box(chrome, {-hw - 0.04f, y, hl - 0.9f}, {-hw + 0.02f, y + 0.04f, hl - 0.5f});
        }
        b.Box(stripe, {-hw * 1.003f, cabMid - 0.12f, cabBack + 0.05f}, {hw * 1.003f, cabMid - 0.04f, hl - 0.2f});

        b.Begin("Beacon", SweeperBeaconPosition(s.name));
        glm::vec3 bp = SweeperBeaconPosition(s.name);
        int beacon = b.M("Beacon", kBeacon);
        float br = 0.09f + 0.03f * s.width;
        b.Cylinder(chassis, bp, bp + glm::vec3(0, 0.06f, 0), br * 1.25f, 10);
        b.Cone(beacon, bp + glm::vec3(0, 0.06f, 0), bp + glm::vec3(0, 0.06f + br * 1.4f, 0), br, br * 0.55f, 10);

        const char* wheels[4] = {"Wheel_FL", "Wheel_FR", "Wheel_RL", "Wheel_RR"};
        for (int i = 0; i < 4; ++i) {
            float sx = (i % 2 == 0) ? -1.0f : 1.0f, sz = i < 2 ? 1.0f : -1.0f;
            Wheel(b, wheels[i], {sx * s.wheelX, s.wheelR, sz * s.wheelZ}, s.wheelR, s.tyreWidth, sx < 0.0f, true);
        }
        Brush(b, "Brush_L", {-s.brushX, 0.08f, s.brushZ}, s.brushR);
        Brush(b, "Brush_R", {s.brushX, 0.08f, s.brushZ}, s.brushR);
        out.push_back(std::move(b));
    }
    return out;
}

namespace {

struct CarSpec {
    const char* name;
    float width, length, height;  // overall
    float wheelR, wheelBase;      // wheel radius, half the distance between the axles
    float cabinFront, cabinBack;  // cabin along z as shares of the half length (+ forward)
    float waist;                  // height of the window line
    int kind;                     // 0 car, 1 taxi, 2 van, 3 bus, 4 truck
};

const CarSpec kCars[] = {
    {"Car_Small", 1.7f, 3.6f, 1.45f, 0.3f, 1.15f, 0.35f, -0.75f, 0.9f, 0},
    {"Car_Saloon", 1.82f, 4.5f, 1.45f, 0.33f, 1.4f, 0.3f, -0.55f, 0.88f, 0},
    {"Car_Taxi", 1.82f, 4.5f, 1.45f, 0.33f, 1.4f, 0.3f, -0.55f, 0.88f, 1},
    {"Car_Van", 2.0f, 5.0f, 2.25f, 0.36f, 1.65f, 0.62f, -0.95f, 1.15f, 2},
    {"Car_Bus", 2.5f, 11.0f, 3.0f, 0.5f, 3.6f, 0.95f, -0.97f, 1.2f, 3},
    {"Car_Truck", 2.5f, 8.0f, 3.3f, 0.5f, 2.6f, 0.98f, 0.45f, 1.5f, 4},
};

}  // namespace

std::vector<ModelBuilder> Cars() {
    std::vector<ModelBuilder> out;
    for (const CarSpec& s : kCars) {
        ModelBuilder b(s.name);
        int paint = b.M("PaintBody", 0xc83c3c), glass = b.M("Glass", kGlass), dark = b.M("Trim", 0x26282b),
            head = b.M("Headlight", kHeadlight), tail = b.M("Taillight", kTaillight), chrome = b.M("Chrome", kChrome);
        float hw = 0.5f * s.width, hl = 0.5f * s.length;
        float sill = s.wheelR * 0.7f;
        b.Begin("Body");
        // Lower body and bumpers.
        b.BevelBox(paint, {-hw, sill, -hl}, {hw, s.waist, hl}, 0.12f);
        b.BevelBox(dark, {-hw * 0.96f, sill - 0.06f, hl - 0.1f}, {hw * 0.96f, sill + 0.2f, hl + 0.04f}, 0.05f);
        b.BevelBox(dark, {-hw * 0.96f, sill - 0.06f, -hl - 0.04f}, {hw * 0.96f, sill + 0.2f, -hl + 0.1f}, 0.05f);
        float zf = s.cabinFront * hl, zb = s.cabinBack * hl;
        float roof = s.height;
        if (s.kind == 4) {
            // Truck: a cab at the front and a tall box behind it.
            b.Taper(glass, {-hw * 0.96f, s.waist, zf}, {hw * 0.96f, roof - 0.12f, hl - 0.05f}, 0.05f, 0.2f, 0.0f);
            b.BevelBox(paint, {-hw * 0.98f, roof - 0.14f, zf}, {hw * 0.98f, roof, hl - 0.25f}, 0.06f);
            b.BevelBox(paint, {-hw * 0.98f, s.waist, zf - 0.02f}, {hw * 0.98f, roof - 0.12f, zf + 0.5f}, 0.04f);
            b.BevelBox(b.M("Cargo", 0xe8e8e0), {-hw, s.waist - 0.35f, -hl + 0.05f}, {hw, roof + 0.25f, zf - 0.15f}, 0.08f);
        } else {
            float slopeF = s.kind >= 2 ? 0.25f : 0.55f, slopeB = s.kind >= 2 ? 0.05f : 0.35f;
            b.Taper(glass, {-hw * 0.94f, s.waist, zb}, {hw * 0.94f, roof - 0.06f, zf}, 0.12f, slopeF, slopeB);
            b.Taper(paint, {-hw * 0.84f, roof - 0.07f, zb + slopeB}, {hw * 0.84f, roof, zf - slopeF}, 0.04f, 0.04f, 0.04f);
            // Pillars cut the glass into windows (buses get many).
            int pillars = s.kind == 3 ? 8 : 1;
            for (int k = 0; k <= pillars; ++k) {
                float z = zb + slopeB + (zf - slopeF - zb - slopeB) * static_cast<float>(k) / static_cast<float>(pillars);
                if (s.kind != 3 && k != 1) continue;
                if (s.kind != 3) z = 0.5f * (zb + zf);
                b.Box(paint, {-hw * 0.95f, s.waist, z - 0.05f}, {hw * 0.95f, roof - 0.06f, z + 0.05f});
            }
        }
        if (s.kind == 1) {
            b.BevelBox(b.M("TaxiSign", 0xffd21f), {-0.3f, roof, -0.1f}, {0.3f, roof + 0.16f, 0.1f}, 0.03f);
            b.Box(dark, {-hw * 1.004f, s.waist - 0.2f, -hl * 0.6f}, {hw * 1.004f, s.waist - 0.12f, hl * 0.6f});
        }
        for (float sx : {-1.0f, 1.0f}) {
            b.BevelBox(head, {sx * hw * 0.68f - 0.14f, s.waist - 0.22f, hl - 0.04f}, {sx * hw * 0.68f + 0.14f, s.waist - 0.08f, hl + 0.01f}, 0.02f);
            b.BevelBox(tail, {sx * hw * 0.72f - 0.12f, s.waist - 0.2f, -hl - 0.01f}, {sx * hw * 0.72f + 0.12f, s.waist - 0.08f, -hl + 0.04f}, 0.02f);
            b.Box(chrome, {sx * (hw + 0.02f) - 0.03f, s.waist + 0.02f, zf - 0.1f}, {sx * (hw + 0.02f) + 0.03f, s.waist + 0.1f, zf + 0.02f});
            for (float sz : {-1.0f, 1.0f})
                b.Taper(dark, {sx * hw - 0.05f, s.wheelR * 1.7f, sz * s.wheelBase - s.wheelR * 1.15f},
                        {sx * hw + 0.03f, s.wheelR * 2.0f, sz * s.wheelBase + s.wheelR * 1.15f}, 0.0f, 0.1f, 0.1f);
        }
        const char* wheels[4] = {"Wheel_FL", "Wheel_FR", "Wheel_RL", "Wheel_RR"};
        for (int i = 0; i < 4; ++i) {
            float sx = (i % 2 == 0) ? -1.0f : 1.0f, sz = i < 2 ? 1.0f : -1.0f;
            Wheel(b, wheels[i], {sx * (hw - 0.14f), s.wheelR, sz * s.wheelBase}, s.wheelR, 0.24f, sx < 0.0f, false);
        }
        out.push_back(std::move(b));
    }
    return out;
}

}  // namespace modeltool
