// Paints the game's tiling textures into content/textures/ as 256x256 PNG files:
//   vardello_synth_textures [output directory]
// Fixed seeds: the output is the same on every run.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <stb_image_write.h>

namespace {

// Computes each texture pixel by pixel from a colour function of u and v and saves it as a PNG.
// Noise gives smooth random values that wrap at the edges, Fbm adds up several grids of it, and
// Paint calls the colour function for each pixel and writes the file. The jobs in main share two
// sets of noise, fine for grain and coarse for broad patches.
constexpr int kSize = 256;

struct Rgb { float r, g, b; };

// Value noise that tiles over the texture.
struct Noise {
    std::vector<float> grid;
    int cells;
    Noise(int cellsAcross, uint32_t seed) : grid(static_cast<size_t>(cellsAcross * cellsAcross)), cells(cellsAcross) {
        for (float& v : grid) {
            // The seed must not be zero, which would fill the grid with zeros.
            seed ^= seed << 13; seed ^= seed >> 17; seed ^= seed << 5;
            v = static_cast<float>(seed & 0xffff) / 65535.0f;
        }
    }
    // The double remainder wraps negative indices too. With 8 cells, 8 becomes 0 and -1 becomes 7,
    // so the last cell blends into the first and the texture tiles.
    float At(int x, int y) const { return grid[static_cast<size_t>(((y % cells + cells) % cells) * cells + (x % cells + cells) % cells)]; }
    float operator()(float u, float v) const {  // u, v in 0..1
        float x = u * cells, y = v * cells;
        int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
        float fx = x - ix, fy = y - iy;
        // Eases the blend so that its slope is zero at the grid points, which avoids visible
        // creases there: 0.25 becomes about 0.16, and 0.5 stays 0.5.
        fx = fx * fx * (3 - 2 * fx);
        fy = fy * fy * (3 - 2 * fy);
        float a = At(ix, iy) + (At(ix + 1, iy) - At(ix, iy)) * fx;
        float b = At(ix, iy + 1) + (At(ix + 1, iy + 1) - At(ix, iy + 1)) * fx;
        return a + (b - a) * fy;
    }
};

float Fbm(const std::vector<Noise>& octaves, float u, float v) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (const Noise& n : octaves) { sum += n(u, v) * amp; norm += amp; amp *= 0.5f; }
    // Three octaves weigh 0.5, 0.25 and 0.125; dividing by their sum of 0.875 keeps the result
    // within 0 to 1. At least one octave is needed.
    return sum / norm;
}

bool Paint(const std::string& path, const std::function<Rgb(float u, float v)>& f) {
    std::vector<unsigned char> px(kSize * kSize * 3);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Samples at pixel centres, so u and v stay strictly between 0 and 1.
            Rgb c = f((x + 0.5f) / kSize, (y + 0.5f) / kSize);
            unsigned char* p = &px[(static_cast<size_t>(y) * kSize + x) * 3];
            // Clamped before the cast, which could not hold larger values; the added 0.5 rounds to
            // the nearest step.
            p[0] = static_cast<unsigned char>(std::clamp(c.r, 0.0f, 1.0f) * 255.0f + 0.5f);
            p[1] = static_cast<unsigned char>(std::clamp(c.g, 0.0f, 1.0f) * 255.0f + 0.5f);
            p[2] = static_cast<unsigned char>(std::clamp(c.b, 0.0f, 1.0f) * 255.0f + 0.5f);
        }
    return stbi_write_png(path.c_str(), kSize, kSize, 3, px.data(), kSize * 3) != 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string dir = argc > 1 ? argv[1] : "content/textures";
    // The grids have cells of 4, 2 and 1 pixels here, and of 32, 16 and 8 in the coarse set.
    std::vector<Noise> fine = {Noise(64, 11), Noise(128, 12), Noise(256, 13)};
    std::vector<Noise> coarse = {Noise(8, 21), Noise(16, 22), Noise(32, 23)};
    struct Job { const char* name; std::function<Rgb(float, float)> f; };
    const Job jobs[] = {
        {"asphalt", [&](float u, float v) {
             float n = 0.28f + 0.12f * Fbm(fine, u, v) + 0.05f * Fbm(coarse, u, v);
             return Rgb{n, n, n * 1.04f};
         }},
        {"road", [&](float u, float v) {  // one lane pair across u, dashed centre line along v
             float n = 0.27f + 0.11f * Fbm(fine, u, v) + 0.04f * Fbm(coarse, u, v);
             Rgb c{n, n, n * 1.04f};
             bool edge = std::abs(u - 0.04f) < 0.012f || std::abs(u - 0.96f) < 0.012f;
             // Each half of v holds a dash of 0.3 and a gap of 0.2. Two whole periods fit the
             // tile, so the dashes carry on across its edge.
             bool centre = std::abs(u - 0.5f) < 0.012f && std::fmod(v, 0.5f) < 0.3f;
             if (edge || centre) c = Rgb{0.85f, 0.85f, 0.8f};
             return c;
         }},
        {"sidewalk", [&](float u, float v) {  // square slabs with joints
             // Splits the tile into four by four slabs and gives the position within one. A slab
             // is 64 pixels wide, so a joint takes up 2 of them.
             float gu = std::fmod(u * 4.0f, 1.0f), gv = std::fmod(v * 4.0f, 1.0f);
             float joint = (gu < 0.03f || gv < 0.03f) ? 0.75f : 1.0f;
             float n = (0.58f + 0.1f * Fbm(fine, u, v)) * joint;
             return Rgb{n, n * 0.98f, n * 0.94f};
         }},
        {"grass", [&](float u, float v) {
             float n = Fbm(fine, u, v), m = Fbm(coarse, u, v);
             return Rgb{0.18f + 0.1f * m, 0.38f + 0.2f * n, 0.12f + 0.06f * n};
         }},
        {"facade", [&](float u, float v) {  // four by four windows on plaster
             float n = Fbm(fine, u, v);
             Rgb wall{0.72f + 0.06f * n, 0.66f + 0.06f * n, 0.58f + 0.05f * n};
             float gu = std::fmod(u * 4.0f, 1.0f), gv = std::fmod(v * 4.0f, 1.0f);
             if (gu > 0.22f && gu < 0.78f && gv > 0.2f && gv < 0.75f) {
                 // Rounding down to the window's corner gives all its pixels the same noise value,
                 // so each window has one even brightness: u = 0.6 is looked up at 0.5.
                 float glow = 0.2f + 0.25f * Fbm(coarse, std::floor(u * 4) / 4, std::floor(v * 4) / 4);
                 return Rgb{glow * 0.7f, glow * 0.85f, glow + 0.15f};
             }
             return wall;
         }},
    };
    int failures = 0;
    for (const Job& j : jobs) {
        std::string path = dir + "/" + j.name + ".png";
        // A failed write is counted and the remaining textures are still painted.
        if (Paint(path, j.f)) std::printf("%s\n", path.c_str());
        else { std::fprintf(stderr, "cannot write %s\n", path.c_str()); ++failures; }
    }
    return failures ? 1 : 0;
}
