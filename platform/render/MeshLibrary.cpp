/*
 * Hands out integer handles for meshes and textures and records where the data of each comes from;
 * no geometry or pixels are made here. A handle is an index into a table that only grows, so it
 * stays valid for the whole run. Asking again for the same source returns the same handle.
 */
#include "platform/render/MeshLibrary.h"

#include <algorithm>
#include <deque>
#include <map>

#include "platform/render/Model.h"

namespace {

// The deques hold the records by handle, and the maps find the handle of a source already
// registered.
struct Tables {
    std::deque<MeshSource> meshes;  // a deque: references handed out stay valid as it grows
    std::map<std::pair<int, int>, uint32_t> procedural;
    std::map<uint32_t, uint32_t> modelMeshes;    // model id -> first handle
    std::deque<TextureSource> textures{TextureSource{}};
    std::map<std::string, uint32_t, std::less<>> files;
    std::map<uint32_t, uint32_t> modelTextures;  // model id -> first handle
};

Tables& T() {
    static Tables t;
    return t;
}

}  // namespace

namespace MeshLibrary {

uint32_t Procedural(MeshKind kind, int segments) {
    // Segments are normalised before the lookup so that equal shapes share one entry: 2 and 3 both
    // give 3, 100 gives 64, and a box or plane ignores the value.
    int seg = (kind == MeshKind::Box || kind == MeshKind::Plane) ? 0 : std::clamp(segments, 3, 64);
    Tables& t = T();
    auto key = std::make_pair(static_cast<int>(kind), seg);
    auto it = t.procedural.find(key);
    if (it != t.procedural.end()) return it->second;
    auto handle = static_cast<uint32_t>(t.meshes.size());
    MeshSource s;
    s.kind = kind;
    s.segments = seg;
    t.meshes.push_back(s);
    t.procedural.emplace(key, handle);
    return handle;
}

// A model's primitives get consecutive handles, so primitive i is the returned handle + i: with 5
// meshes present, three primitives take 5, 6 and 7. The records point to `model`, which must
// outlive their use.
uint32_t ModelFirst(const Model& model) {
    Tables& t = T();
    auto it = t.modelMeshes.find(model.id);
    if (it != t.modelMeshes.end()) return it->second;
    auto first = static_cast<uint32_t>(t.meshes.size());
    for (size_t i = 0; i < model.primitives.size(); ++i) {
        MeshSource s;
        s.model = &model;
        s.primitive = static_cast<int>(i);
        t.meshes.push_back(s);
    }
    t.modelMeshes.emplace(model.id, first);
    return first;
}

size_t MeshCount() { return T().meshes.size(); }
// No range check: the handle must be below MeshCount().
const MeshSource& Mesh(uint32_t handle) { return T().meshes[handle]; }

// Only registers the name, compared exactly as given; whether the file exists is not checked here.
uint32_t TextureFile(std::string_view name) {
    if (name.empty()) return kNoTexture;
    Tables& t = T();
    auto it = t.files.find(name);
    if (it != t.files.end()) return it->second;
    auto handle = static_cast<uint32_t>(t.textures.size());
    TextureSource s;
    s.file = std::string(name);
    t.textures.push_back(s);
    t.files.emplace(std::string(name), handle);
    return handle;
}

uint32_t ModelFirstTexture(const Model& model) {
    Tables& t = T();
    auto it = t.modelTextures.find(model.id);
    if (it != t.modelTextures.end()) return it->second;
    auto first = static_cast<uint32_t>(t.textures.size());
    for (size_t i = 0; i < model.images.size(); ++i) {
        TextureSource s;
        s.model = &model;
        s.image = static_cast<int>(i);
        t.textures.push_back(s);
    }
    t.modelTextures.emplace(model.id, first);
    return first;
}

size_t TextureCount() { return T().textures.size(); }
const TextureSource& Texture(uint32_t handle) { return T().textures[handle]; }

}  // namespace MeshLibrary
