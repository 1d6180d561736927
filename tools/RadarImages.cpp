// Paints the radar's pictures into <out>/textures/: the round background, the heading arrow in
// its middle, and one icon per kind of thing it shows (start, water and trash points, the
// mission point, garbage). RGBA PNG files, drawn with smooth edges from distance functions.
//   vardello_radar_images --out <generated-content>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <stb_image_write.h>

namespace {

struct Rgba { float r, g, b, a; };

Rgba Over(const Rgba& top, const Rgba& under) {
    const float a = top.a + under.a * (1.0f - top.a);
    if (a <= 0.0f) return {0, 0, 0, 0};
    auto mix = [&](float t, float u) { return (t * top.a + u * under.a * (1.0f - top.a)) / a; };
    return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), a};
}

/// Coverage of a shape whose signed distance (pixels, negative inside) is d.
float Cover(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

Rgba With(Rgba c, float coverage) { c.a *= coverage; return c; }

float Circle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }

float Box(float x, float y, float cx, float cy, float hw, float hh) {
    const float dx = std::fabs(x - cx) - hw, dy = std::fabs(y - cy) - hh;
    return std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f)) + std::min(std::max(dx, dy), 0.0f);
}

/// Distance to the triangle a, b, c (pixels; negative inside).
float Triangle(float x, float y, const float* a, const float* b, const float* c) {
    const float* p[3] = {a, b, c};
    float d = 1e9f, s = 1.0f;
    for (int i = 0; i < 3; ++i) {
        const float* u = p[i];
        const float* v = p[(i + 1) % 3];
        const float ex = v[0] - u[0], ey = v[1] - u[1];
        const float wx = x - u[0], wy = y - u[1];
        const float t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
        d = std::min(d, std::hypot(wx - ex * t, wy - ey * t));
        const float cross = ex * wy - ey * wx;
        if (cross < 0) s = -1.0f;
    }
    // Inside when the point is on the same side of every edge (the corners are in clockwise order).
    return s > 0 ? -d : d;
}

bool Paint(const std::string& path, int size, const std::function<Rgba(float x, float y)>& f) {
    std::vector<unsigned char> px(static_cast<size_t>(size * size * 4));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            Rgba c = f(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            unsigned char* o = &px[static_cast<size_t>((y * size + x) * 4)];
            o[0] = static_cast<unsigned char>(std::lround(std::clamp(c.r, 0.0f, 1.0f) * 255.0f));
            o[1] = static_cast<unsigned char>(std::lround(std::clamp(c.g, 0.0f, 1.0f) * 255.0f));
            o[2] = static_cast<unsigned char>(std::lround(std::clamp(c.b, 0.0f, 1.0f) * 255.0f));
            o[3] = static_cast<unsigned char>(std::lround(std::clamp(c.a, 0.0f, 1.0f) * 255.0f));
        }
    }
    return stbi_write_png(path.c_str(), size, size, 4, px.data(), size * 4) != 0;
}

/// A round icon: a dark rim, a coloured disc and a light mark drawn by `mark` (coverage 0..1).
std::function<Rgba(float, float)> Badge(int size, Rgba fill, const std::function<float(float, float)>& mark) {
    const float c = size * 0.5f, r = size * 0.5f - 1.5f;
    return [=](float x, float y) {
        Rgba out{0, 0, 0, 0};
        out = Over(With({0.08f, 0.1f, 0.14f, 0.9f}, Cover(Circle(x, y, c, c, r))), out);
        out = Over(With(fill, Cover(Circle(x, y, c, c, r - 2.0f))), out);
        out = Over(With({1, 1, 1, 1}, mark(x, y)), out);
        return out;
    };
}

}  // namespace

int main(int argc, char** argv) {
    std::string out;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--out") out = argv[i + 1];
    if (out.empty()) {
        std::fprintf(stderr, "radar images: --out DIR is required\n");
        return 1;
    }
    const std::string dir = out + "/textures";
    std::filesystem::create_directories(dir);

    struct Job { const char* name; int size; std::function<Rgba(float, float)> f; };
    const float bgC = 128.0f;
    std::vector<Job> jobs = {
        {"radar_bg", 256, [=](float x, float y) {
             const float d = Circle(x, y, bgC, bgC, 125.0f);
             const float rr = std::hypot(x - bgC, y - bgC);
             Rgba c = With({0.05f, 0.11f, 0.16f, 0.72f}, Cover(d));
             // Range rings at a third and two thirds, a cross through the middle, a bright rim.
             float lines = 0.0f;
             for (float ring : {42.0f, 84.0f}) lines = std::max(lines, Cover(std::fabs(rr - ring) - 0.6f));
             lines = std::max(lines, Cover(std::fabs(x - bgC) - 0.5f) * Cover(d));
             lines = std::max(lines, Cover(std::fabs(y - bgC) - 0.5f) * Cover(d));
             c = Over(With({0.45f, 0.85f, 0.75f, 0.35f}, lines * Cover(d)), c);
             c = Over(With({0.55f, 0.95f, 0.85f, 0.9f}, Cover(std::fabs(d + 2.0f) - 1.5f)), c);
             return c;
         }},
        {"radar_compass", 48, [](float x, float y) {
             // The sweeper's heading: an arrow pointing up, with a dark edge.
             const float tip[2] = {24, 4}, left[2] = {39, 42}, right[2] = {9, 42};
             const float d = Triangle(x, y, tip, left, right);
             const float notch = Circle(x, y, 24, 48, 12);
             const float shape = std::max(d, -notch);
             Rgba c = With({0.05f, 0.07f, 0.1f, 0.95f}, Cover(shape - 2.0f));
             return Over(With({1.0f, 1.0f, 1.0f, 1.0f}, Cover(shape)), c);
         }},
        {"radar_start", 32, Badge(32, {0.98f, 0.78f, 0.15f, 1}, [](float x, float y) {
             const float a[2] = {12, 9}, b[2] = {23, 16}, c[2] = {12, 23};
             return Cover(Triangle(x, y, a, b, c));
         })},
        {"radar_water", 32, Badge(32, {0.2f, 0.55f, 0.98f, 1}, [](float x, float y) {
             const float a[2] = {16, 7}, b[2] = {22, 18}, c[2] = {10, 18};
             return std::max(Cover(Circle(x, y, 16, 19, 6)), Cover(Triangle(x, y, a, b, c)));
         })},
        {"radar_trash", 32, Badge(32, {0.95f, 0.45f, 0.12f, 1}, [](float x, float y) {
             return std::max(Cover(Box(x, y, 16, 18, 5.5f, 6.5f)), Cover(Box(x, y, 16, 10, 7.5f, 1.2f)));
         })},
        {"radar_missionpoint", 32, Badge(32, {0.2f, 0.8f, 0.42f, 1}, [](float x, float y) {
             return Cover(std::fabs(x - 16) + std::fabs(y - 16) - 7.0f);
         })},
        {"radar_garbage", 14, [](float x, float y) {
             Rgba c = With({0.08f, 0.1f, 0.12f, 0.9f}, Cover(Circle(x, y, 7, 7, 6.0f)));
             return Over(With({0.72f, 0.9f, 0.3f, 1.0f}, Cover(Circle(x, y, 7, 7, 4.2f))), c);
         }},
    };
    for (const Job& j : jobs) {
        const std::string path = dir + "/" + j.name + ".png";
        if (!Paint(path, j.size, j.f)) {
            std::fprintf(stderr, "radar images: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    std::printf("radar images: wrote %zu images into %s\n", jobs.size(), dir.c_str());
    return 0;
}
