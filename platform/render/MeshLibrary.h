// Handles for everything the drawing draws with: meshes (procedural shapes and the pieces of loaded
// models) and textures (files under textures/ and images inside models). A renderer resolves its
// handles once; the back end keeps its uploads in tables indexed by handle, so a frame looks
// nothing up by name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/render/MeshRenderer.h"

struct Model;

/// Where a mesh handle's vertices come from: a procedural shape, or a piece of a model.
struct MeshSource {
    MeshKind kind = MeshKind::Box;
    int segments = 0;
    const Model* model = nullptr;  // set for a model's piece
    int primitive = -1;
};

/// Where a texture handle's pixels come from: a file name under textures/, or a model's image.
struct TextureSource {
    std::string file;
    const Model* model = nullptr;
    int image = -1;
};

namespace MeshLibrary {
/// Handle of a procedural shape (`segments` clamped as the shapes clamp it). Handles start at 0.
uint32_t Procedural(MeshKind kind, int segments);
/// Handle of the first piece of a model; its pieces have consecutive handles.
uint32_t ModelFirst(const Model& model);
size_t MeshCount();
const MeshSource& Mesh(uint32_t handle);

/// Texture handle 0 is "none" (plain white).
constexpr uint32_t kNoTexture = 0;
uint32_t TextureFile(std::string_view name);
/// Handle of a model's first image; its images have consecutive handles.
uint32_t ModelFirstTexture(const Model& model);
size_t TextureCount();
const TextureSource& Texture(uint32_t handle);
}  // namespace MeshLibrary
