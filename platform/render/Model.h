// A model read from a glTF file, in the game's frame (y up, +z forward, x right): nodes with their
// pieces of mesh, materials and images, on the CPU. The drawing back end uploads it on first use.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Reflection.h"

struct ModelVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
    glm::vec4 color;  // vertex colour (white where the file has none)
};

struct ModelMaterial {
    std::string name;
    Color baseColor;         // base colour factor
    int image = -1;          // index into Model::images, -1 = none
    bool paint = false;      // name starts with "Paint": takes the renderer's paint colour
    bool transparent = false;
    bool doubleSided = false;
};

/// RGBA pixels, top row first (the row at texture coordinate v = 0).
struct ModelImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

/// One piece of mesh with one material.
struct ModelPrimitive {
    std::vector<ModelVertex> vertices;
    std::vector<uint32_t> indices;  // three per triangle, counter-clockwise on screen seen from outside
    int material = -1;              // index into Model::materials, -1 = plain white
    int node = -1;                  // the node that carries it
    glm::vec3 boundsMin{0.0f}, boundsMax{0.0f};  // in the node's own frame
};

struct ModelNode {
    std::string name;
    int parent = -1;
    glm::mat4 local{1.0f};          // relative to the parent
    glm::mat4 model{1.0f};          // relative to the model's origin
    std::vector<int> primitives;    // carried by this node itself
    std::vector<int> children;
};

struct Model {
    std::string name;               // the resource path ("models/Sweeper_Mini")
    uint32_t id = 0;                // unique per loaded model, for the drawing back end's tables
    std::vector<ModelNode> nodes;
    std::vector<ModelPrimitive> primitives;
    std::vector<ModelMaterial> materials;
    std::vector<ModelImage> images;

    /// Index of the first node with this name, -1 if none.
    int FindNode(std::string_view nodeName) const;
    /// Triangles of the whole model.
    size_t TriangleCount() const;
};
