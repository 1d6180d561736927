/*
 * Builds the vertices and triangle indices of the unit shapes. BuildProceduralMesh picks one
 * builder, which appends to a shared MeshData with outward normals but no care for triangle order,
 * and FixWinding then turns the triangles that face the wrong way. The normals must therefore be
 * right before that last pass, as they are its only guide to which side is outside.
 */
#include "platform/render/ProceduralMesh.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kPi = 3.14159265358979f;

// Corners must go round the edge in order, because both triangles share the diagonal from a to c.
// The four vertices are new for each call, so neighbouring faces keep hard edges.
void Quad(MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
    auto base = static_cast<uint32_t>(m.vertices.size());
    m.vertices.push_back({a, n, {0, 0}});
    m.vertices.push_back({b, n, {1, 0}});
    m.vertices.push_back({c, n, {1, 1}});
    m.vertices.push_back({d, n, {0, 1}});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void Box(MeshData& m) {
    const float h = 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        for (int sign = -1; sign <= 1; sign += 2) {
            glm::vec3 n(0.0f), u(0.0f), v(0.0f);
            n[axis] = static_cast<float>(sign);
            // The other two axes span the face. Both signs use the same u and v, so opposite faces
            // start with opposite winding: for +x, u cross v points outward and FixWinding swaps
            // it, while -x stays.
            u[(axis + 1) % 3] = 1.0f;
            v[(axis + 2) % 3] = 1.0f;
            glm::vec3 c = n * h;
            Quad(m, c - u * h - v * h, c + u * h - v * h, c + u * h + v * h, c - u * h + v * h, n);
        }
    }
}

void Plane(MeshData& m) {
    Quad(m, {-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, {0, 1, 0});
}

// Side of a cylinder (topRadius = radius) or cone (topRadius = 0) plus its caps.
void Lathe(MeshData& m, int seg, float topRadius) {
    const float r = 0.5f, y0 = -0.5f, y1 = 0.5f;
    // For the cone this is 0.5, which makes the normal (cx, 0.5, cz) perpendicular to the side
    // line (-0.5, 1); for the cylinder it is 0.
    float slope = (r - topRadius) / (y1 - y0);  // normal tilt of the side
    // The last column repeats the first position with u = 1 instead of 0, so the texture doesn't
    // run backwards across the seam.
    for (int i = 0; i <= seg; ++i) {
        float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(seg);
        float cx = std::cos(a), cz = std::sin(a);
        glm::vec3 n = glm::normalize(glm::vec3(cx, slope, cz));
        float u = static_cast<float>(i) / static_cast<float>(seg);
        m.vertices.push_back({{cx * r, y0, cz * r}, n, {u, 0}});
        m.vertices.push_back({{cx * topRadius, y1, cz * topRadius}, n, {u, 1}});
    }
    for (int i = 0; i < seg; ++i) {
        // Column i holds its bottom vertex at 2i and its top one at 2i + 1. On a cone the second
        // triangle has two corners at the tip and so no area.
        auto b = static_cast<uint32_t>(2 * i);
        m.indices.insert(m.indices.end(), {b, b + 2, b + 3, b, b + 3, b + 1});
    }
    // Caps need their own rim vertices because their normals point straight up or down, unlike
    // those of the side.
    auto cap = [&](float y, float radius, float ny) {
        auto centre = static_cast<uint32_t>(m.vertices.size());
        m.vertices.push_back({{0, y, 0}, {0, ny, 0}, {0.5f, 0.5f}});
        for (int i = 0; i <= seg; ++i) {
            float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(seg);
            m.vertices.push_back({{std::cos(a) * radius, y, std::sin(a) * radius}, {0, ny, 0},
                                  {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}});
        }
        for (int i = 0; i < seg; ++i)
            m.indices.insert(m.indices.end(), {centre, centre + 1 + i, centre + 2 + i});
    };
    cap(y0, r, -1.0f);
    if (topRadius > 0.0f) cap(y1, topRadius, 1.0f);
}

void Sphere(MeshData& m, int seg) {
    // 16 segments give 8 rings, so 9 rows of 17 vertices; 3 segments still get 2 rings.
    int rings = std::max(2, seg / 2);
    for (int y = 0; y <= rings; ++y) {
        float v = static_cast<float>(y) / static_cast<float>(rings);
        float phi = v * kPi;
        for (int x = 0; x <= seg; ++x) {
            float u = static_cast<float>(x) / static_cast<float>(seg);
            float theta = u * 2.0f * kPi;
            glm::vec3 n(std::sin(phi) * std::cos(theta), -std::cos(phi), std::sin(phi) * std::sin(theta));
            m.vertices.push_back({n * 0.5f, n, {u, v}});
        }
    }
    auto row = static_cast<uint32_t>(seg + 1);
    for (int y = 0; y < rings; ++y) {
        for (int x = 0; x < seg; ++x) {
            uint32_t a = static_cast<uint32_t>(y) * row + static_cast<uint32_t>(x);
            // All vertices of the first and last row lie on a pole, so the triangle with two
            // corners there would have no area and is left out.
            if (y > 0) m.indices.insert(m.indices.end(), {a, a + 1, a + row + 1});
            if (y < rings - 1) m.indices.insert(m.indices.end(), {a, a + row + 1, a + row});
        }
    }
}

// Puts every triangle into screen-counter-clockwise order for its outward normal. In a
// left-handed frame that means cross(b - a, c - a) points away from the outside.
void FixWinding(MeshData& m) {
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const MeshVertex& a = m.vertices[m.indices[t]];
        const MeshVertex& b = m.vertices[m.indices[t + 1]];
        const MeshVertex& c = m.vertices[m.indices[t + 2]];
        glm::vec3 n = a.normal + b.normal + c.normal;
        // Only the sign counts, so the summed normal needs no normalising. Swapping two corners
        // reverses the triangle; one without area gives 0 and stays as it is.
        if (glm::dot(glm::cross(b.position - a.position, c.position - a.position), n) > 0.0f)
            std::swap(m.indices[t + 1], m.indices[t + 2]);
    }
}

}  // namespace

// At 16 segments a cylinder has 34 side vertices and 18 per cap, 70 in all.
MeshData BuildProceduralMesh(MeshKind kind, int segments) {
    int seg = std::clamp(segments, 3, 64);
    MeshData m;
    switch (kind) {
        case MeshKind::Box: Box(m); break;
        case MeshKind::Plane: Plane(m); break;
        case MeshKind::Cylinder: Lathe(m, seg, 0.5f); break;
        case MeshKind::Cone: Lathe(m, seg, 0.0f); break;
        case MeshKind::Sphere: Sphere(m, seg); break;
    }
    FixWinding(m);
    return m;
}
