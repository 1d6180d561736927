// glTF files are right-handed with +z at the front of the model; the game's frame is left-handed
// (x right, y up, z forward). Reading a file mirrors x, so that a model keeps its front and its
// right side. The mirror keeps each triangle's index order, and that is what the left-handed
// frame wants: a face seen from outside stays counter-clockwise on screen.
#include "platform/render/ModelLoader.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <stb_image.h>
#include <tiny_gltf.h>

#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/StoredSettings.h"

namespace {

constexpr int kMode_Triangles = 4, kMode_Strip = 5, kMode_Fan = 6;
// A model bigger than this is not a game piece; refusing it keeps a broken count from taking
// the machine's memory.
constexpr size_t kMaxVertices = 4'000'000;

// Starts at 1, so the default id 0 marks a model that Parse has not completed.
uint32_t gNextModelId = 1;

// A null entry stands for a model that failed to load. The transparent comparator lets Get search
// with a string_view without building a string, and the unique_ptr keeps a model's address fixed
// however the map changes.
std::map<std::string, std::unique_ptr<Model>, std::less<>>& Cache() {
    static std::map<std::string, std::unique_ptr<Model>, std::less<>> cache;
    return cache;
}

// Mirrors x: the conversion between the file's frame and the game's.
const glm::mat4 kMirror = glm::scale(glm::mat4(1.0f), glm::vec3(-1.0f, 1.0f, 1.0f));

// ---- file access for .gltf buffers and images: only files beside the model ----

struct FsContext {
    std::string baseDir;
};

// Looks at whole path segments: "tex/../a.png" is refused, while "a..b.png" passes because no
// segment equals "..". A leading slash, a backslash or an empty name is refused as well.
bool SafeRelative(const std::string& uri) {
    if (uri.empty() || uri.front() == '/' || uri.find('\\') != std::string::npos) return false;
    size_t start = 0;
    while (true) {
        size_t slash = uri.find('/', start);
        if (uri.compare(start, slash == std::string::npos ? std::string::npos : slash - start, "..") == 0) return false;
        if (slash == std::string::npos) return true;
        start = slash + 1;
    }
}

// Takes the model's folder off the front, so that SafeRelative judges the rest alone; a folder
// with a leading slash would otherwise get every file refused. The slash in the prefix keeps
// "models/car" from matching "models/car2/a.bin".
std::string RelativeTo(const FsContext& ctx, const std::string& path) {
    if (!ctx.baseDir.empty() && path.rfind(ctx.baseDir + "/", 0) == 0) return path.substr(ctx.baseDir.size() + 1);
    return path;
}

bool FsExists(const std::string& path, void* user) {
    // A path that leaves the model's folder "exists", so that reading it says why it is refused.
    if (!SafeRelative(RelativeTo(*static_cast<const FsContext*>(user), path))) return true;
    // Existence is tested by reading the whole file; the bytes are dropped here and FsRead reads
    // them again.
    std::string bytes;
    return ReadFile(path, bytes);
}

// Paths are taken literally, with no expansion of home folders or environment variables.
std::string FsExpand(const std::string& path, void*) { return path; }

bool FsRead(std::vector<unsigned char>* out, std::string* err, const std::string& path, void* user) {
    const auto* ctx = static_cast<const FsContext*>(user);
    std::string rel = RelativeTo(*ctx, path);
    if (!SafeRelative(rel)) {
        if (err) *err += "buffer or image \"" + rel + "\" is not a file beside the model";
        return false;
    }
    std::string bytes;
    // The folder goes back on after the check. An empty folder adds no slash, since "/" + rel
    // would point at the root of the file system.
    if (!ReadFile(ctx->baseDir.empty() ? rel : ctx->baseDir + "/" + rel, bytes)) {
        if (err) *err += "cannot read \"" + rel + "\"";
        return false;
    }
    out->assign(bytes.begin(), bytes.end());
    return true;
}

bool FsWrite(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
    if (err) *err += "models are never written while loading";
    return false;
}

bool LoadImage(tinygltf::Image* image, const int index, std::string* err, std::string*, int, int,
               const unsigned char* bytes, int size, void*) {
    int w = 0, h = 0, n = 0;
    // Asks for four channels whatever the file holds, so the pixels come back as RGBA; n receives
    // the file's own channel count and is not used.
    unsigned char* pixels = stbi_load_from_memory(bytes, size, &w, &h, &n, 4);
    if (!pixels) {
        if (err) *err += "image " + std::to_string(index) + " cannot be decoded (" + stbi_failure_reason() + ")";
        return false;
    }
    image->width = w;
    image->height = h;
    image->component = 4;
    image->bits = 8;
    image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
    // The cast makes the product a size_t instead of an int. A 64 by 64 image copies 16384 bytes,
    // and the copy has to be made before stb's buffer is freed.
    image->image.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
    stbi_image_free(pixels);
    return true;
}

// ---- accessors, every offset checked against its buffer ----

struct AccessorView {
    // Points into a buffer of the tinygltf model and owns nothing, so the view must not outlive
    // that model.
    const uint8_t* data = nullptr;
    size_t stride = 0, count = 0;
    int componentType = 0, components = 0;
    bool normalized = false;
};

// Returns 0 for a type it does not know, which makes View's element size 0 and the accessor
// refused.
size_t ComponentSize(int type) {
    switch (type) {
        case TINYGLTF_COMPONENT_TYPE_BYTE:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return 1;
        case TINYGLTF_COMPONENT_TYPE_SHORT:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return 2;
        case TINYGLTF_COMPONENT_TYPE_INT:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
        case TINYGLTF_COMPONENT_TYPE_FLOAT: return 4;
        default: return 0;
    }
}

// Matrix types fall to 0 too, so View refuses them.
int ComponentCount(int type) {
    switch (type) {
        case TINYGLTF_TYPE_SCALAR: return 1;
        case TINYGLTF_TYPE_VEC2: return 2;
        case TINYGLTF_TYPE_VEC3: return 3;
        case TINYGLTF_TYPE_VEC4: return 4;
        default: return 0;
    }
}

// Checks the chain from accessor to buffer view to buffer, then the byte ranges. `v` is filled
// only when every check has passed; otherwise `why` says what failed. Later readers take i below
// count and do no range checks of their own.
bool View(const tinygltf::Model& g, int index, const char* what, AccessorView& v, std::string& why) {
    std::string name = std::string(what) + " accessor " + std::to_string(index);
    if (index < 0 || static_cast<size_t>(index) >= g.accessors.size()) { why = name + " does not exist"; return false; }
    const tinygltf::Accessor& a = g.accessors[static_cast<size_t>(index)];
    if (a.sparse.isSparse) { why = name + " is sparse, which the game does not read"; return false; }
    if (a.bufferView < 0 || static_cast<size_t>(a.bufferView) >= g.bufferViews.size()) {
        why = name + " has no buffer view";
        return false;
    }
    const tinygltf::BufferView& bv = g.bufferViews[static_cast<size_t>(a.bufferView)];
    if (bv.buffer < 0 || static_cast<size_t>(bv.buffer) >= g.buffers.size()) { why = name + ": its buffer view has no buffer"; return false; }
    const std::vector<unsigned char>& buf = g.buffers[static_cast<size_t>(bv.buffer)].data;
    size_t elem = ComponentSize(a.componentType) * static_cast<size_t>(ComponentCount(a.type));
    if (elem == 0) { why = name + " has an unknown component or element type"; return false; }
    // A byteStride of 0 means tightly packed: three floats then advance 12 bytes per element.
    size_t stride = bv.byteStride ? bv.byteStride : elem;
    if (stride < elem) { why = name + ": stride " + std::to_string(stride) + " is shorter than an element"; return false; }
    // Subtracting from the buffer size, once the offset is known to fit, avoids a sum that could
    // wrap around for huge values.
    if (bv.byteOffset > buf.size() || bv.byteLength > buf.size() - bv.byteOffset) {
        why = name + ": buffer view runs past the end of its buffer";
        return false;
    }
    // Must come before the computation of `last`, where count - 1 would wrap around for an empty
    // accessor.
    if (a.count == 0) { why = name + " is empty"; return false; }
    // Three times the vertex limit, because index accessors pass through here too; AddPrimitive
    // holds positions to the tighter limit.
    if (a.count > kMaxVertices * 3) { why = name + " has too many elements"; return false; }
    // The last element needs its own bytes but not a full stride: 3 elements of 12 bytes at stride
    // 16 end at 2 * 16 + 12 = 44, not 48.
    size_t last = a.byteOffset + (a.count - 1) * stride + elem;
    if (a.byteOffset > bv.byteLength || last > bv.byteLength) {
        why = name + " runs past the end of its buffer view";
        return false;
    }
    v.data = buf.data() + bv.byteOffset + a.byteOffset;
    v.stride = stride;
    v.count = a.count;
    v.componentType = a.componentType;
    v.components = ComponentCount(a.type);
    v.normalized = a.normalized;
    return true;
}

// Multi-byte values are copied with memcpy because a byte pointer into the buffer need not be
// aligned for them. Normalized integers map to 0..1 or -1..1, so an unsigned byte 255 gives 1.0;
// without the flag it gives 255.0.
float ReadComponent(const uint8_t* p, int type, bool normalized) {
    switch (type) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT: { float f; std::memcpy(&f, p, 4); return f; }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return normalized ? p[0] / 255.0f : p[0];
        case TINYGLTF_COMPONENT_TYPE_BYTE: {
            auto s = static_cast<int8_t>(p[0]);
            // The signed range has one more value below zero: -128 / 127 is about -1.008, which
            // the clamp brings back to -1.
            return normalized ? std::max(s / 127.0f, -1.0f) : s;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: { uint16_t u; std::memcpy(&u, p, 2); return normalized ? u / 65535.0f : u; }
        case TINYGLTF_COMPONENT_TYPE_SHORT: {
            int16_t s; std::memcpy(&s, p, 2);
            return normalized ? std::max(s / 32767.0f, -1.0f) : s;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: { uint32_t u; std::memcpy(&u, p, 4); return static_cast<float>(u); }
        default: return 0.0f;
    }
}

// Components the accessor lacks keep the fallback: an RGB colour read over (1, 1, 1, 1) gets alpha
// 1.
glm::vec4 ReadVec(const AccessorView& v, size_t i, glm::vec4 fallback) {
    const uint8_t* p = v.data + i * v.stride;
    size_t cs = ComponentSize(v.componentType);
    for (int c = 0; c < v.components; ++c) fallback[c] = ReadComponent(p + c * cs, v.componentType, v.normalized);
    return fallback;
}

bool Finite(const glm::vec4& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w); }

// ---- conversion ----

class Converter {
public:
    Converter(const tinygltf::Model& g, Model& out) : g_(g), out_(out) {}

    // The order matters: materials look up the converted images, and primitives check their
    // material against the converted materials. `out_` has to start empty, because indices into
    // its lists are used as positions in the file's lists.
    bool Run(std::string& why) {
        ConvertImages();
        if (!ConvertMaterials(why)) return false;
        std::vector<int> roots;
        if (!g_.scenes.empty()) {
            // A default scene that is unset or out of range falls back to the first one. Nodes
            // outside the chosen scene are not converted.
            size_t scene = g_.defaultScene >= 0 && static_cast<size_t>(g_.defaultScene) < g_.scenes.size()
                               ? static_cast<size_t>(g_.defaultScene) : 0;
            roots = g_.scenes[scene].nodes;
        } else {
            // Without scenes the roots are the nodes that no other node lists as a child. If the
            // nodes form nothing but a cycle there are no roots, and the check for primitives
            // below reports the failure.
            std::vector<bool> child(g_.nodes.size(), false);
            for (const auto& n : g_.nodes)
                for (int c : n.children) if (c >= 0 && static_cast<size_t>(c) < child.size()) child[static_cast<size_t>(c)] = true;
            for (size_t i = 0; i < g_.nodes.size(); ++i) if (!child[i]) roots.push_back(static_cast<int>(i));
        }
        onPath_.assign(g_.nodes.size(), false);
        for (int r : roots) if (!AddNode(r, -1, why)) return false;
        // Also reached when the nodes carry nothing but points, lines or strips too short for a
        // triangle.
        if (out_.primitives.empty()) { why = "no triangles to draw"; return false; }
        return true;
    }

private:
    void ConvertImages() {
        for (const tinygltf::Image& img : g_.images) {
            ModelImage m;
            if (img.component == 4 && img.bits == 8 && !img.image.empty()) {
                m.width = img.width;
                m.height = img.height;
                m.rgba = img.image;
            }
            // An image without usable pixels is still pushed, empty, so that the indices keep
            // matching the file's. Skipping it would shift the later images under their materials.
            out_.images.push_back(std::move(m));
        }
    }

    bool ConvertMaterials(std::string& why) {
        for (size_t i = 0; i < g_.materials.size(); ++i) {
            const tinygltf::Material& src = g_.materials[i];
            ModelMaterial m;
            m.name = src.name;
            const std::vector<double>& f = src.pbrMetallicRoughness.baseColorFactor;
            if (f.size() == 4) {
                m.baseColor = {static_cast<float>(f[0]), static_cast<float>(f[1]), static_cast<float>(f[2]),
                               static_cast<float>(f[3])};
                // Checked after narrowing to float, since a finite double such as 1e300 does not
                // fit in one.
                if (!Finite({m.baseColor.r, m.baseColor.g, m.baseColor.b, m.baseColor.a})) {
                    why = "material " + std::to_string(i) + " has a colour that is not a number";
                    return false;
                }
            }
            int tex = src.pbrMetallicRoughness.baseColorTexture.index;
            if (tex >= 0) {
                if (static_cast<size_t>(tex) >= g_.textures.size()) {
                    why = "material " + std::to_string(i) + " names texture " + std::to_string(tex) + ", which does not exist";
                    return false;
                }
                // A material names a texture, and the texture names the image. A texture that does
                // not exist fails the load, but one without a usable image just leaves the
                // material untextured.
                int source = g_.textures[static_cast<size_t>(tex)].source;
                if (source >= 0 && static_cast<size_t>(source) < out_.images.size() && !out_.images[static_cast<size_t>(source)].rgba.empty())
                    m.image = source;
            }
            // With start position 0, rfind tests the beginning alone: "PaintRed" counts,
            // "RedPaint" does not.
            m.paint = m.name.rfind("Paint", 0) == 0;
            // Alpha mode "MASK" is not treated as transparent here.
            m.transparent = src.alphaMode == "BLEND";
            m.doubleSided = src.doubleSided;
            out_.materials.push_back(std::move(m));
        }
        return true;
    }

    static glm::mat4 LocalMatrix(const tinygltf::Node& n) {
        glm::mat4 m(1.0f);
        if (n.matrix.size() == 16) {
            // glTF and glm both store matrices column by column, so the numbers copy straight
            // across. A full matrix takes the place of translation, rotation and scale.
            for (int i = 0; i < 16; ++i) glm::value_ptr(m)[i] = static_cast<float>(n.matrix[static_cast<size_t>(i)]);
        } else {
            glm::vec3 t(0.0f), s(1.0f);
            glm::quat r(1.0f, 0.0f, 0.0f, 0.0f);
            if (n.translation.size() == 3) t = {n.translation[0], n.translation[1], n.translation[2]};
            if (n.scale.size() == 3) s = {n.scale[0], n.scale[1], n.scale[2]};
            // glTF stores a quaternion as x, y, z, w, while this constructor takes w first.
            if (n.rotation.size() == 4)
                r = glm::quat(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                              static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2]));
            // Scale acts first, then rotation, then translation, as glTF defines it. Normalizing
            // keeps a quaternion of inexact length from bringing in a scale of its own.
            m = glm::translate(glm::mat4(1.0f), t) * glm::mat4_cast(glm::normalize(r)) * glm::scale(glm::mat4(1.0f), s);
        }
        // The mirror is its own inverse, so in a chain of nodes the inner mirrors cancel and the
        // product equals the mirrored product of the file's matrices. A translation of (2, 0, 0)
        // becomes (-2, 0, 0), while a pure scale is unchanged.
        return kMirror * m * kMirror;
    }

    // Walks depth first and appends a node before its children, so a parent's index is lower than
    // its children's. The indices in `out_` follow this walk, not the file's order, and a node
    // reached through two parents is converted twice.
    bool AddNode(int index, int parent, std::string& why) {
        if (index < 0 || static_cast<size_t>(index) >= g_.nodes.size()) {
            why = "node " + std::to_string(index) + " does not exist";
            return false;
        }
        auto at = static_cast<size_t>(index);
        // The flags mark the nodes between the root and this one. Without the test, a cycle in the
        // file would recurse without end.
        if (onPath_[at]) { why = "node " + std::to_string(index) + " is its own ancestor"; return false; }
        const tinygltf::Node& src = g_.nodes[at];
        ModelNode node;
        node.name = src.name;
        node.parent = parent;
        node.local = LocalMatrix(src);
        for (int i = 0; i < 16; ++i) {
            if (!std::isfinite(glm::value_ptr(node.local)[i])) { why = "node \"" + src.name + "\" has a transform that is not a number"; return false; }
        }
        // The parent was appended with its final matrix before this call, so one multiplication
        // gives the placement relative to the model's origin.
        node.model = parent >= 0 ? out_.nodes[static_cast<size_t>(parent)].model * node.local : node.local;
        // The index is kept instead of a reference, because appending the children can move the
        // vector's storage.
        int self = static_cast<int>(out_.nodes.size());
        out_.nodes.push_back(std::move(node));
        if (parent >= 0) out_.nodes[static_cast<size_t>(parent)].children.push_back(self);
        if (src.mesh >= 0) {
            if (static_cast<size_t>(src.mesh) >= g_.meshes.size()) { why = "node \"" + src.name + "\" names a mesh that does not exist"; return false; }
            const tinygltf::Mesh& mesh = g_.meshes[static_cast<size_t>(src.mesh)];
            // A mesh used by two nodes is converted once for each, since a primitive records the
            // one node that carries it. Both copies count towards the vertex limit.
            for (size_t p = 0; p < mesh.primitives.size(); ++p) {
                std::string where = "mesh \"" + mesh.name + "\" primitive " + std::to_string(p) + ": ";
                if (!AddPrimitive(mesh.primitives[p], self, why)) { why = where + why; return false; }
            }
        }
        // Set only while the children are visited and cleared afterwards, so sharing a node
        // between branches is allowed and only a real cycle is refused. After a failure the flag
        // stays set, but Run stops at once.
        onPath_[at] = true;
        for (int c : src.children) if (!AddNode(c, self, why)) return false;
        onPath_[at] = false;
        return true;
    }

    // Returning true does not mean a primitive was added: points, lines and pieces without
    // triangles are skipped without an error. False ends the whole conversion.
    bool AddPrimitive(const tinygltf::Primitive& src, int node, std::string& why) {
        // A negative mode means the file gave none, for which glTF's default is triangles.
        int mode = src.mode < 0 ? kMode_Triangles : src.mode;
        if (mode != kMode_Triangles && mode != kMode_Strip && mode != kMode_Fan) return true;  // points and lines are not drawn
        auto attr = [&](const char* name) { auto it = src.attributes.find(name); return it == src.attributes.end() ? -1 : it->second; };
        int posIndex = attr("POSITION");
        if (posIndex < 0) { why = "no POSITION attribute"; return false; }
        AccessorView pos, nrm, uv, col;
        if (!View(g_, posIndex, "POSITION", pos, why)) return false;
        if (pos.components != 3 || pos.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT) { why = "POSITION is not three floats"; return false; }
        // The limit covers the whole model, not one primitive: after 3 million vertices, a
        // primitive with 1.5 million more is refused.
        if (pos.count > kMaxVertices || vertexTotal_ + pos.count > kMaxVertices) { why = "too many vertices"; return false; }
        vertexTotal_ += pos.count;
        bool hasNormal = attr("NORMAL") >= 0, hasUv = attr("TEXCOORD_0") >= 0, hasColor = attr("COLOR_0") >= 0;
        if (hasNormal && !View(g_, attr("NORMAL"), "NORMAL", nrm, why)) return false;
        if (hasUv && !View(g_, attr("TEXCOORD_0"), "TEXCOORD_0", uv, why)) return false;
        if (hasColor && !View(g_, attr("COLOR_0"), "COLOR_0", col, why)) return false;
        // The loop below reads every attribute at the same index and ReadVec checks no range, so
        // the counts have to agree.
        if (hasNormal && (nrm.count != pos.count || nrm.components != 3)) { why = "NORMAL does not match POSITION"; return false; }
        if (hasUv && (uv.count != pos.count || uv.components != 2)) { why = "TEXCOORD_0 does not match POSITION"; return false; }
        if (hasColor && (col.count != pos.count || col.components < 3)) { why = "COLOR_0 does not match POSITION"; return false; }

        ModelPrimitive prim;
        prim.node = node;
        // Checked before the primitive is kept, because MeshRenderer uses a material index of 0 or
        // more without a range check.
        if (src.material >= 0 && static_cast<size_t>(src.material) >= out_.materials.size()) {
            why = "material " + std::to_string(src.material) + " does not exist";
            return false;
        }
        prim.material = src.material;
        prim.vertices.resize(pos.count);
        for (size_t i = 0; i < pos.count; ++i) {
            ModelVertex& v = prim.vertices[i];
            glm::vec4 p = ReadVec(pos, i, {0, 0, 0, 0});
            if (!Finite(p)) { why = "a vertex position is not a number"; return false; }
            // The same mirror as kMirror, written out: (1, 2, 3) becomes (-1, 2, 3). Normals are
            // flipped the same way below.
            v.position = {-p.x, p.y, p.z};
            glm::vec4 n = hasNormal ? ReadVec(nrm, i, {0, 0, 0, 0}) : glm::vec4(0.0f);
            // A broken normal, texture coordinate or colour is replaced, while a broken position
            // fails the load, as it would spoil the bounds. GenerateNormals does not repair these
            // zero normals; it runs only when the file has no NORMAL at all.
            v.normal = Finite(n) ? glm::vec3(-n.x, n.y, n.z) : glm::vec3(0.0f);
            glm::vec4 t = hasUv ? ReadVec(uv, i, {0, 0, 0, 0}) : glm::vec4(0.0f);
            v.uv = Finite(t) ? glm::vec2(t) : glm::vec2(0.0f);
            glm::vec4 c = hasColor ? ReadVec(col, i, {1, 1, 1, 1}) : glm::vec4(1.0f);
            v.color = Finite(c) ? c : glm::vec4(1.0f);
        }
        if (!ReadTriangles(src, mode, pos.count, prim.indices, why)) return false;
        // A strip or fan with fewer than three entries yields no triangles, and the piece is
        // dropped before it gets an index.
        if (prim.indices.empty()) return true;
        // Has to follow ReadTriangles, because the normals are built from the triangle list.
        if (!hasNormal) GenerateNormals(prim);
        // Seeded with a real vertex, so the box does not reach to the origin by accident. The loop
        // also counts vertices that no triangle uses.
        prim.boundsMin = prim.boundsMax = prim.vertices[prim.indices[0]].position;
        for (const ModelVertex& v : prim.vertices) {
            prim.boundsMin = glm::min(prim.boundsMin, v.position);
            prim.boundsMax = glm::max(prim.boundsMax, v.position);
        }
        // The size before the push is the new primitive's index, so this line has to come first.
        out_.nodes[static_cast<size_t>(node)].primitives.push_back(static_cast<int>(out_.primitives.size()));
        out_.primitives.push_back(std::move(prim));
        return true;
    }

    // Turns a list, strip or fan, indexed or not, into a plain triangle list, so that later code
    // handles one layout. It appends to `out`, which the caller passes empty.
    bool ReadTriangles(const tinygltf::Primitive& src, int mode, size_t vertexCount, std::vector<uint32_t>& out,
                       std::string& why) const {
        std::vector<uint32_t> list;
        if (src.indices >= 0) {
            AccessorView ix;
            if (!View(g_, src.indices, "index", ix, why)) return false;
            if (ix.components != 1 || (ix.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
                                       ix.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
                                       ix.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)) {
                why = "indices are not unsigned integers";
                return false;
            }
            list.resize(ix.count);
            size_t cs = ComponentSize(ix.componentType);
            for (size_t i = 0; i < ix.count; ++i) {
                const uint8_t* p = ix.data + i * ix.stride;
                uint32_t value = 0;
                if (cs == 1) value = p[0];
                else if (cs == 2) { uint16_t s; std::memcpy(&s, p, 2); value = s; }
                else std::memcpy(&value, p, 4);
                // Every index is checked here once; GenerateNormals and the bounds use them
                // unchecked.
                if (value >= vertexCount) { why = "index " + std::to_string(value) + " is past the last vertex"; return false; }
                list[i] = value;
            }
        } else {
            // Without an index accessor the vertices are taken in their stored order.
            list.resize(vertexCount);
            for (size_t i = 0; i < vertexCount; ++i) list[i] = static_cast<uint32_t>(i);
        }
        auto tri = [&out](uint32_t a, uint32_t b, uint32_t c) { out.insert(out.end(), {a, b, c}); };
        if (mode == kMode_Triangles) {
            if (list.size() % 3 != 0) { why = "the triangle list has " + std::to_string(list.size()) + " indices, not a multiple of 3"; return false; }
            for (size_t i = 0; i + 2 < list.size(); i += 3) tri(list[i], list[i + 1], list[i + 2]);
        } else if (mode == kMode_Strip) {
            for (size_t i = 0; i + 2 < list.size(); ++i) {
                // In a strip every second triangle runs the other way round, so its first two
                // corners are swapped: 0, 1, 2, 3 gives (0, 1, 2) and (2, 1, 3). Without the swap,
                // half the faces would point inward.
                if (i % 2 == 0) tri(list[i], list[i + 1], list[i + 2]);
                else tri(list[i + 1], list[i], list[i + 2]);
            }
        } else {
            // All triangles of a fan share the first entry: 0, 1, 2, 3, 4 gives (0, 1, 2), (0, 2,
            // 3) and (0, 3, 4).
            for (size_t i = 1; i + 1 < list.size(); ++i) tri(list[0], list[i], list[i + 1]);
        }
        return true;
    }

    // Smooth normals weighted by triangle area, for files that carry none.
    static void GenerateNormals(ModelPrimitive& p) {
        for (ModelVertex& v : p.vertices) v.normal = glm::vec3(0.0f);
        for (size_t i = 0; i + 2 < p.indices.size(); i += 3) {
            ModelVertex& a = p.vertices[p.indices[i]];
            ModelVertex& b = p.vertices[p.indices[i + 1]];
            ModelVertex& c = p.vertices[p.indices[i + 2]];
            // In the left-handed frame the outside of a triangle is where this cross product does not point.
            glm::vec3 n = glm::cross(c.position - a.position, b.position - a.position);
            // The cross product is as long as twice the triangle's area, and adding it
            // unnormalized gives large triangles more weight. Smoothing happens across shared
            // indices; separate vertices at the same position keep separate normals.
            a.normal += n;
            b.normal += n;
            c.normal += n;
        }
        for (ModelVertex& v : p.vertices) {
            float len = glm::length(v.normal);
            // A vertex with no triangle, or whose normals cancel out, has almost no length to
            // divide by and gets the up direction.
            v.normal = len > 1e-12f ? v.normal / len : glm::vec3(0.0f, 1.0f, 0.0f);
        }
    }

    const tinygltf::Model& g_;
    Model& out_;
    // One flag per node of the file, indexed as in `g_`, not as in `out_`.
    std::vector<bool> onPath_;
    size_t vertexTotal_ = 0;
};

std::string DirectoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// The size test comes first because the subtraction would wrap around for a string shorter than
// the tail.
bool EndsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

// Nodes are stored parent first and depth first, so among nodes of the same name the one met
// earliest in that walk wins.
int Model::FindNode(std::string_view nodeName) const {
    for (size_t i = 0; i < nodes.size(); ++i) if (nodes[i].name == nodeName) return static_cast<int>(i);
    return -1;
}

size_t Model::TriangleCount() const {
    size_t n = 0;
    for (const ModelPrimitive& p : primitives) n += p.indices.size() / 3;
    return n;
}

// `out` is untouched if the glTF data cannot be read, but a failed conversion leaves it partly
// filled with id 0, so callers have to discard it on false.
bool ModelLoader::Parse(const std::string& bytes, bool binary, const std::string& baseDir, const std::string& label,
                        Model& out, std::string& error) {
    tinygltf::TinyGLTF reader;
    // The callbacks receive this object's address, so it has to stay alive for as long as the
    // reader loads.
    FsContext ctx{baseDir};
    reader.SetFsCallbacks({&FsExists, &FsExpand, &FsRead, &FsWrite, &ctx});
    reader.SetImageLoader(&LoadImage, nullptr);
    tinygltf::Model g;
    std::string err, warn;
    // The reader takes the size as an unsigned int, and the casts below would cut a larger one
    // short.
    if (bytes.size() > 0xffffffffu) { error = label + ": the file is too large"; return false; }
    bool ok = binary ? reader.LoadBinaryFromMemory(&g, &err, &warn, reinterpret_cast<const unsigned char*>(bytes.data()),
                                                  static_cast<unsigned>(bytes.size()), baseDir)
                     : reader.LoadASCIIFromString(&g, &err, &warn, bytes.data(), static_cast<unsigned>(bytes.size()), baseDir);
    if (!ok) {
        while (!err.empty() && (err.back() == '\n' || err.back() == ' ')) err.pop_back();
        error = label + ": " + (err.empty() ? std::string("not a glTF file") : err);
        return false;
    }
    out = Model{};
    std::string why;
    if (!Converter(g, out).Run(why)) {
        error = label + ": " + why;
        return false;
    }
    out.id = gNextModelId++;
    return true;
}

bool ModelLoader::LoadFile(const std::string& path, Model& out, std::string& error) {
    std::string bytes;
    if (!ReadFile(path, bytes)) {
        error = path + ": cannot be read";
        return false;
    }
    // The content counts as well as the name: a file that starts with the bytes "glTF" is read as
    // binary whatever its extension.
    bool binary = EndsWith(path, ".glb") || bytes.compare(0, 4, "glTF") == 0;
    return Parse(bytes, binary, DirectoryOf(path), path, out, error);
}

// Returns null when the model could not be loaded. The pointer belongs to the cache and stays
// valid after ClearCache, which retires models instead of freeing them.
const Model* ModelLoader::Get(std::string_view resourcePath) {
    auto& cache = Cache();
    auto it = cache.find(resourcePath);
    if (it != cache.end()) return it->second.get();
    std::string key(resourcePath);
    std::string file;
    if (EndsWith(key, ".glb") || EndsWith(key, ".gltf")) {
        file = Resources::ContentFile(key);
    } else {
        // Without an extension the binary form is tried first: "models/Sweeper_Mini" looks for the
        // .glb and then for the .gltf.
        file = Resources::ContentFile(key + ".glb");
        if (file.empty()) file = Resources::ContentFile(key + ".gltf");
    }
    std::unique_ptr<Model> model;
    if (file.empty()) {
        Log::Error("Model \"" + key + "\": no file " + key + (EndsWith(key, ".glb") || EndsWith(key, ".gltf") ? "" : ".glb or .gltf") +
                   " in the content");
    } else {
        model = std::make_unique<Model>();
        std::string error;
        if (ModelLoader::LoadFile(file, *model, error)) {
            model->name = key;
        } else {
            Log::Error("Model \"" + key + "\": " + error);
            model.reset();
        }
    }
    // A failed model is remembered too, so its error is reported once.
    return cache.emplace(key, std::move(model)).first->second.get();
}

void ModelLoader::ClearCache() {
    // Renderers may still point at a model; retired models stay alive, only the lookup forgets them.
    static std::vector<std::unique_ptr<Model>> retired;
    // Failed entries are null and are not kept, so the next Get for such a name tries the file
    // again and can log its error again.
    for (auto& [name, model] : Cache()) if (model) retired.push_back(std::move(model));
    // The moved entries are null by now, which Get would take for failed loads, so they have to
    // go. A later Get builds a new model with a new id.
    Cache().clear();
}
