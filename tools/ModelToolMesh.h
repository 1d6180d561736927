// The model tool's building blocks: flat-shaded convex pieces (bevelled boxes, prisms, cylinders,
// low-poly spheres) gathered per node and material, written out as a binary glTF file. Shapes are
// given in the game's frame (x right, y up, +z forward); the writer converts to glTF's.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace modeltool {

struct Mat {
    std::string name;   // "Paint…" names take the renderer's paint colour in the game
    glm::vec4 color;
    bool blend = false;
};

/// Triangles of one material in one node.
struct Part {
    std::vector<glm::vec3> pos, nrm;
    std::vector<uint32_t> idx;
};

struct Node {
    std::string name;
    glm::vec3 at{0.0f};              // the node's origin in the model
    std::map<int, Part> parts;       // by material index
};

class ModelBuilder {
public:
    explicit ModelBuilder(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }

    /// Material index by name (added on first use with this colour).
    int M(const std::string& name, glm::vec4 color, bool blend = false);
    int M(const std::string& name, uint32_t rgb) { return M(name, Rgb(rgb)); }
    static glm::vec4 Rgb(uint32_t rgb, float a = 1.0f);

    /// Starts a new node at `at`; later shapes go into it, given in model coordinates.
    void Begin(const std::string& node, glm::vec3 at = glm::vec3(0.0f));

    // ---- shapes, in model coordinates, all convex and flat shaded ----
    /// A convex polygon (points in order either way round); faces away from `inside`.
    void Poly(int mat, const std::vector<glm::vec3>& pts, glm::vec3 inside);
    /// A hexahedron from eight corners, corner i at bit 0 = +x, bit 1 = +y, bit 2 = +z.
    void Hull8(int mat, const glm::vec3 (&c)[8]);
    /// A box lo..hi with its edges cut at `bevel` metres.
    void BevelBox(int mat, glm::vec3 lo, glm::vec3 hi, float bevel);
    void Box(int mat, glm::vec3 lo, glm::vec3 hi) { BevelBox(mat, lo, hi, 0.0f); }
    /// A box whose top face is shrunk by `inset` (x) and `insetZ` (z): roofs, cabs, hoods.
    void Taper(int mat, glm::vec3 lo, glm::vec3 hi, float insetX, float insetZFront, float insetZBack);
    /// A convex cross-section (x, y) swept along z from z0 to z1: hopper and cab profiles.
    void PrismZ(int mat, const std::vector<glm::vec2>& section, float z0, float z1);
    /// A convex side profile (z, y) swept along x from x0 to x1.
    void PrismX(int mat, const std::vector<glm::vec2>& profile, float x0, float x1);
    /// A cylinder from `a` to `b` with `seg` sides, its rims cut at `bevel`.
    void Cylinder(int mat, glm::vec3 a, glm::vec3 b, float radius, int seg, float bevel = 0.0f);
    /// A cone (or a frustum with `topRadius` > 0) from base centre `a` to tip `b`.
    void Cone(int mat, glm::vec3 a, glm::vec3 b, float radius, float topRadius, int seg);
    /// A low-poly sphere squashed to `radii`.
    void Sphere(int mat, glm::vec3 c, glm::vec3 radii, int seg, int rings);

    size_t Triangles() const;
    /// The binary glTF bytes.
    std::string WriteGlb() const;

private:
    Part& Cur(int mat);

    std::string name_;
    std::vector<Mat> mats_;
    std::vector<Node> nodes_;
};

}  // namespace modeltool
