// Reads screenshots for the visual checks:
//   vardello_png_probe FILE [x y w h]          size, distinct colours and colour spread of a region
//   vardello_png_probe --diff A B [x y w h]    share of pixels that differ between two images
//   vardello_png_probe --stable-diff A0 A1 B   pixels equal in A0 and A1 (not animated) that differ in B
// Regions are in pixels from the top-left corner; the whole image when omitted.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include <stb_image.h>

namespace {

// Measures or compares images and prints one line of numbers, picking the mode from the first
// argument. Image holds the decoded pixels and frees them when it goes out of scope, and
// ParseRegion turns the trailing arguments into a rectangle checked against a loaded image, so
// loading has to come first. The result goes to stdout; messages go to stderr, and failures exit
// with 2.
struct Image {
    int w = 0, h = 0;
    unsigned char* px = nullptr;
    ~Image() { if (px) stbi_image_free(px); }
    bool Load(const char* file) {
        int n = 0;
        // The last argument forces three channels whatever the file holds, which is why pixel
        // offsets are multiplied by 3 throughout.
        px = stbi_load(file, &w, &h, &n, 3);
        if (!px) std::fprintf(stderr, "%s: %s\n", file, stbi_failure_reason());
        return px != nullptr;
    }
};

struct Region { int x = 0, y = 0, w = -1, h = -1; };

// The index at is where the region would begin. Nothing there selects the whole image; otherwise
// exactly four numbers must follow.
bool ParseRegion(int argc, char** argv, int at, const Image& img, Region& r) {
    if (argc == at) { r = {0, 0, img.w, img.h}; return true; }
    if (argc != at + 4) return false;
    r = {std::atoi(argv[at]), std::atoi(argv[at + 1]), std::atoi(argv[at + 2]), std::atoi(argv[at + 3])};
    // The far edge may touch the border: in an image 100 wide, x 90 with w 10 passes and w 11
    // fails.
    if (r.x < 0 || r.y < 0 || r.w <= 0 || r.h <= 0 || r.x + r.w > img.w || r.y + r.h > img.h) {
        std::fprintf(stderr, "region %d %d %d %d lies outside the %dx%d image\n", r.x, r.y, r.w, r.h, img.w, img.h);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::string(argv[1]) == "--stable-diff") {
        Image a0, a1, b;
        if (!a0.Load(argv[2]) || !a1.Load(argv[3]) || !b.Load(argv[4])) return 2;
        if (a0.w != a1.w || a0.h != a1.h || a0.w != b.w || a0.h != b.h) { std::fprintf(stderr, "images differ in size\n"); return 2; }
        // Adds up the differences of the three channels and ignores small ones: 8 + 8 + 8 = 24
        // still counts as equal, 9 + 8 + 8 = 25 does not.
        auto differs = [](const unsigned char* p, const unsigned char* q) {
            return std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 24;
        };
        long stable = 0, changed = 0;
        for (size_t i = 0; i < static_cast<size_t>(a0.w) * a0.h; ++i) {
            // A pixel that changed between the first two images moves by itself, so it says
            // nothing about the third.
            if (differs(a0.px + i * 3, a1.px + i * 3)) continue;
            ++stable;
            if (differs(a1.px + i * 3, b.px + i * 3)) ++changed;
        }
        // Without a single stable pixel the share is reported as 0 instead of dividing by zero.
        std::printf("stable %ld changed %ld share %.4f\n", stable, changed, stable ? static_cast<double>(changed) / stable : 0.0);
        return 0;
    }
    if (argc >= 4 && std::string(argv[1]) == "--diff") {
        Image a, b;
        if (!a.Load(argv[2]) || !b.Load(argv[3])) return 2;
        if (a.w != b.w || a.h != b.h) { std::fprintf(stderr, "images differ in size\n"); return 2; }
        Region r;
        // Checking against the first image is enough, since both have the same size by now.
        if (!ParseRegion(argc, argv, 4, a, r)) return 2;
        long changed = 0;
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) {
                const unsigned char* p = a.px + (static_cast<size_t>(y) * a.w + x) * 3;
                const unsigned char* q = b.px + (static_cast<size_t>(y) * b.w + x) * 3;
                if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 24) ++changed;
            }
        std::printf("changed %.4f\n", static_cast<double>(changed) / (static_cast<double>(r.w) * r.h));
        return 0;
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: vardello_png_probe FILE [x y w h] | --diff A B [x y w h]\n");
        return 2;
    }
    Image img;
    if (!img.Load(argv[1])) return 2;
    Region r;
    if (!ParseRegion(argc, argv, 2, img, r)) return 2;
    std::set<unsigned> colours;
    double sum[3] = {0, 0, 0}, sq[3] = {0, 0, 0};
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) {
            const unsigned char* p = img.px + (static_cast<size_t>(y) * img.w + x) * 3;
            // Packs the channels into one number, so the set counts each distinct colour once.
            colours.insert((p[0] << 16) | (p[1] << 8) | p[2]);
            for (int c = 0; c < 3; ++c) { sum[c] += p[c]; sq[c] += p[c] * p[c]; }
        }
    double n = static_cast<double>(r.w) * r.h, spread = 0;
    for (int c = 0; c < 3; ++c) {
        double mean = sum[c] / n;
        // Standard deviation as the root of mean square minus squared mean. Half the pixels at 0
        // and half at 200 give 20000 - 10000, so 100. Rounding can push a flat region slightly
        // below zero, and max keeps the root from becoming NaN.
        spread += std::sqrt(std::max(0.0, sq[c] / n - mean * mean));
    }
    std::printf("size %dx%d colours %zu spread %.2f mean %.0f %.0f %.0f\n", img.w, img.h, colours.size(), spread / 3,
                sum[0] / n, sum[1] / n, sum[2] / n);
    return 0;
}
