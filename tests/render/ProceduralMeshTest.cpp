// The procedural shapes: closed, unit-sized, with outward normals and front faces that OpenGL
// keeps when back faces are culled in the game's left-handed frame.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/ProceduralMesh.h"

namespace {
// Has BuildProceduralMesh make each shape and checks the vertices and indices it returns with
// plain vector arithmetic; no test here opens a window. One test walks the five shapes for size,
// normals and winding, another projects a box through a left-handed camera to tie that winding to
// the screen, and the last finds the segment limits by comparing vertex counts. The first two
// reach positions through the index list, three indices to a triangle.
std::string Name(MeshKind k) { return DescribeEnum(k).NameOf(static_cast<int64_t>(k)); }
}

TEST(ProceduralMesh, ShapesAreUnitSizedWithOutwardNormalsAndFrontFacesOutside) {
    for (MeshKind kind : {MeshKind::Box, MeshKind::Cylinder, MeshKind::Plane, MeshKind::Sphere, MeshKind::Cone}) {
        SCOPED_TRACE(Name(kind));
        // A regular ring of 12 points can touch the x and z axes on both sides, which the unit
        // extents below need; a ring of 5 could not.
        MeshData m = BuildProceduralMesh(kind, 12);
        ASSERT_FALSE(m.indices.empty());
        ASSERT_EQ(m.indices.size() % 3, 0u);
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (const MeshVertex& v : m.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
            EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
        }
        EXPECT_NEAR(hi.x - lo.x, 1.0f, 1e-4f);
        EXPECT_NEAR(hi.z - lo.z, 1.0f, 1e-4f);
        EXPECT_NEAR(hi.y - lo.y, kind == MeshKind::Plane ? 0.0f : 1.0f, 1e-4f);
        for (uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size());

        int wrong = 0, outward = 0, faces = 0;
        for (size_t t = 0; t < m.indices.size(); t += 3) {
            const MeshVertex& a = m.vertices[m.indices[t]];
            const MeshVertex& b = m.vertices[m.indices[t + 1]];
            const MeshVertex& c = m.vertices[m.indices[t + 2]];
            glm::vec3 cross = glm::cross(b.position - a.position, c.position - a.position);
            if (glm::length(cross) < 1e-7f) continue;  // the cone's tip
            ++faces;
            glm::vec3 n = a.normal + b.normal + c.normal;
            // The winding is right when the cross product points against the normals: a face with
            // normal (0, 0, -1) needs a cross product along +z. Zero counts as wrong too.
            if (glm::dot(cross, n) >= 0.0f) ++wrong;
            glm::vec3 centre = (a.position + b.position + c.position) / 3.0f;
            if (kind == MeshKind::Plane || glm::dot(n, centre) > 0.0f) ++outward;
        }
        EXPECT_EQ(wrong, 0) << "triangles wound for the wrong side";
        EXPECT_EQ(outward, faces) << "normals pointing inward";
    }
}

// A face turned toward a left-handed camera must come out counter-clockwise on screen.
TEST(ProceduralMesh, FrontFaceIsCounterClockwiseOnScreen) {
    MeshData m = BuildProceduralMesh(MeshKind::Box, 0);
    glm::mat4 view = glm::lookAtLH(glm::vec3(0, 0, -3), glm::vec3(0), glm::vec3(0, 1, 0));
    glm::mat4 proj = glm::perspectiveLH_NO(glm::radians(60.0f), 1.0f, 0.1f, 10.0f);
    int seen = 0;
    for (size_t t = 0; t < m.indices.size(); t += 3) {
        const MeshVertex& a = m.vertices[m.indices[t]];
        if (a.normal.z > -0.5f) continue;  // only the face toward the camera (-z)
        glm::vec2 s[3];
        for (int k = 0; k < 3; ++k) {
            glm::vec4 c = proj * view * glm::vec4(m.vertices[m.indices[t + k]].position, 1.0f);
            s[k] = glm::vec2(c) / c.w;
        }
        // Twice the signed area with y up: (0,0), (1,0), (0,1) gives 1 * 1 - 0 * 0 = 1, so
        // counter-clockwise is positive.
        float area = (s[1].x - s[0].x) * (s[2].y - s[0].y) - (s[2].x - s[0].x) * (s[1].y - s[0].y);
        EXPECT_GT(area, 0.0f);
        ++seen;
    }
    EXPECT_EQ(seen, 2);
}

TEST(ProceduralMesh, SegmentsAreClamped) {
    // Equal vertex counts show that 1 is raised to 3 segments, and below that 1000 is cut to 64.
    EXPECT_EQ(BuildProceduralMesh(MeshKind::Cylinder, 1).vertices.size(),
              BuildProceduralMesh(MeshKind::Cylinder, 3).vertices.size());
    EXPECT_EQ(BuildProceduralMesh(MeshKind::Sphere, 1000).vertices.size(),
              BuildProceduralMesh(MeshKind::Sphere, 64).vertices.size());
}
