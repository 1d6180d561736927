// Vertex data of the procedural shapes, built once per shape and segment count on the CPU.
// Unit sizes: box 1x1x1, cylinder and cone diameter 1 and height 1, plane 1x1 on the ground,
// sphere diameter 1; all centred on the origin. Triangles wind counter-clockwise on screen when
// seen from outside (front faces for OpenGL in the game's left-handed frame).
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/MeshRenderer.h"

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;  // three per triangle
};

/// Builds the shape; `segments` is clamped to 3..64 (ignored by box and plane).
MeshData BuildProceduralMesh(MeshKind kind, int segments);
