/*
 * Turns a renderer's fields into a cached list of parts and a bounding sphere, and keeps the
 * renderer listed in either the static grid or the render registry while it is enabled. Parts and
 * UpdateWorldBounds both ask NeedsResolve first, so an edited field takes effect at the next read,
 * not when it is written. Resolve fills the parts and the local sphere, and UpdateWorldBounds
 * carries that sphere into the world when the transform's version moves. static_ records which
 * container holds the renderer, so it has to change in step with the add and remove calls.
 */
#include "platform/render/MeshRenderer.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/ModelLoader.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/StaticScenery.h"

REGISTER_COMPONENT(MeshRenderer);

void MeshRenderer::Bind(ClassBinder<MeshRenderer>& b) {
    b.Inherit<Component>();
    b.Field("mesh", &MeshRenderer::mesh);
    b.Field("size", &MeshRenderer::size);
    b.Field("center", &MeshRenderer::center);
    b.Field("segments", &MeshRenderer::segments);
    b.Field("material", &MeshRenderer::material);
    b.Field("model", &MeshRenderer::model);
    b.Field("node", &MeshRenderer::node);
    b.Field("paint", &MeshRenderer::paint);
}

namespace {

// The centre is applied after the scale, so it is in unscaled local units: size 2 with centre (0,
// 1, 0) puts the middle at y = 1, not 2. A plane keeps a y scale of 1, so a size.y of 0 does not
// make its matrix singular.
glm::mat4 ShapeLocal(MeshKind mesh, glm::vec3 size, glm::vec3 center) {
    glm::vec3 s = size;
    switch (mesh) {
        case MeshKind::Sphere: s = glm::vec3(size.x); break;
        case MeshKind::Cylinder:
        case MeshKind::Cone: s = glm::vec3(size.x, size.y, size.x); break;
        case MeshKind::Plane: s = glm::vec3(size.x, 1.0f, size.z); break;
        case MeshKind::Box: break;
    }
    return glm::scale(glm::translate(glm::mat4(1.0f), center), s);
}

// Box of a local box under a matrix: the eight corners.
void Grow(const glm::mat4& m, glm::vec3 lo, glm::vec3 hi, glm::vec3& outLo, glm::vec3& outHi, bool& any) {
    // The bits of i pick the corner: 5 is binary 101 and takes hi.x, lo.y, hi.z. A rotation can
    // make any corner the extreme one, so two opposite corners would not be enough.
    for (int i = 0; i < 8; ++i) {
        glm::vec3 c((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        glm::vec3 w(m * glm::vec4(c, 1.0f));
        // The first corner seeds the box; starting from zeros would stretch it to the origin.
        if (!any) { outLo = outHi = w; any = true; }
        outLo = glm::min(outLo, w);
        outHi = glm::max(outHi, w);
    }
}

float MaxScale(const glm::mat4& m) {
    return std::sqrt(std::max({glm::dot(glm::vec3(m[0]), glm::vec3(m[0])), glm::dot(glm::vec3(m[1]), glm::vec3(m[1])),
                               glm::dot(glm::vec3(m[2]), glm::vec3(m[2]))}));
}

}  // namespace

glm::mat4 MeshRenderer::ShapeMatrix() const {
    return transform()->localToWorldMatrix() * ShapeLocal(mesh, size, center);
}

bool MeshRenderer::NeedsResolve() const {
    if (!resolved_) return true;
    if (model != rModel_ || node != rNode_) return true;
    // ResolveModel reads neither the shape fields nor the material's texture, so changing them
    // leaves a model's parts valid.
    if (!model.empty()) return false;
    return mesh != rMesh_ || segments != rSegments_ || size != rSize_ || center != rCenter_ || material.texture != rTexture_;
}

const std::vector<RenderPart>& MeshRenderer::Parts() {
    if (NeedsResolve()) Resolve();
    return parts_;
}

void MeshRenderer::Resolve() {
    // The fields are recorded before the outcome is known, so a model that fails is not tried
    // again until `model` or `node` changes.
    resolved_ = true;
    rMesh_ = mesh;
    rSegments_ = segments;
    rSize_ = size;
    rCenter_ = center;
    rModel_ = model;
    rNode_ = node;
    rTexture_ = material.texture;
    parts_.clear();
    model_ = nullptr;
    // Forgets the transform version of the old world sphere, so a new shape on an object that has
    // not moved still gets new world bounds.
    boundsVersion_ = 0;
    if (!model.empty()) {
        ResolveModel();
        return;
    }
    RenderPart p;
    p.mesh = MeshLibrary::Procedural(mesh, segments);
    p.texture = MeshLibrary::TextureFile(material.texture);
    p.local = ShapeLocal(mesh, size, center);
    p.twoSided = mesh == MeshKind::Plane;  // a plane is seen from both sides; it has no back to hide
    parts_.push_back(p);
    glm::vec3 half = 0.5f * size;
    if (mesh == MeshKind::Sphere) half = glm::vec3(0.5f * size.x);
    if (mesh == MeshKind::Cylinder || mesh == MeshKind::Cone) half = 0.5f * glm::vec3(size.x, size.y, size.x);
    if (mesh == MeshKind::Plane) half.y = 0.0f;
    localCentre_ = center;
    // A sphere's radius is its half size, while the other shapes reach to the corner of their box:
    // size 2 gives 1 for a sphere and about 1.73 for a box.
    localRadius_ = mesh == MeshKind::Sphere ? half.x : glm::length(half);
}

void MeshRenderer::ResolveModel() {
    // Set before the early returns, so a missing model or node leaves no parts and a sphere of
    // radius 0.
    localCentre_ = glm::vec3(0.0f);
    localRadius_ = 0.0f;
    const Model* m = ModelLoader::Get(model);
    if (!m) return;  // the loader said why, once
    int root = -1;
    if (!node.empty()) {
        root = m->FindNode(node);
        if (root < 0) {
            Log::Error("Model \"" + model + "\" has no node \"" + node + "\" (" + gameObject()->name() + ")");
            return;
        }
    }
    model_ = m;
    uint32_t firstMesh = MeshLibrary::ModelFirst(*m);
    uint32_t firstTexture = MeshLibrary::ModelFirstTexture(*m);
    // Cancels the chosen node's own placement: that node is drawn at the object's origin, and its
    // children keep their offset from it.
    glm::mat4 toRoot = root >= 0 ? glm::inverse(m->nodes[static_cast<size_t>(root)].model) : glm::mat4(1.0f);
    glm::vec3 lo(0.0f), hi(0.0f);
    bool any = false;
    // The node and everything under it, or every node.
    std::vector<int> stack;
    if (root >= 0) stack.push_back(root);
    else for (size_t i = 0; i < m->nodes.size(); ++i) if (m->nodes[i].parent < 0) stack.push_back(static_cast<int>(i));
    while (!stack.empty()) {
        const ModelNode& n = m->nodes[static_cast<size_t>(stack.back())];
        stack.pop_back();
        glm::mat4 local = toRoot * n.model;
        for (int pi : n.primitives) {
            const ModelPrimitive& prim = m->primitives[static_cast<size_t>(pi)];
            RenderPart p;
            p.mesh = firstMesh + static_cast<uint32_t>(pi);
            p.local = local;
            // A piece without a material keeps the defaults of RenderPart, whose texture 0 means
            // none.
            if (prim.material >= 0) {
                const ModelMaterial& mat = m->materials[static_cast<size_t>(prim.material)];
                p.color = mat.baseColor;
                p.paint = mat.paint;
                p.transparent = mat.transparent;
                p.twoSided = mat.doubleSided;
                if (mat.image >= 0) p.texture = firstTexture + static_cast<uint32_t>(mat.image);
            }
            parts_.push_back(p);
            Grow(local, prim.boundsMin, prim.boundsMax, lo, hi, any);
        }
        for (int c : n.children) stack.push_back(c);
    }
    localCentre_ = 0.5f * (lo + hi);
    localRadius_ = 0.5f * glm::length(hi - lo);
}

void MeshRenderer::UpdateWorldBounds() {
    if (NeedsResolve()) Resolve();
    uint64_t v = transform()->version();
    if (v == boundsVersion_) return;
    boundsVersion_ = v;
    const glm::mat4& w = transform()->localToWorldMatrix();
    worldCentre_ = glm::vec3(w * glm::vec4(localCentre_, 1.0f));
    // The largest axis scale keeps the sphere big enough under uneven scaling: radius 2 under
    // scale (1, 3, 2) becomes 6.
    worldRadius_ = localRadius_ * MaxScale(w);
}

float MeshRenderer::BoundingRadius() const {
    // The getter is const but may resolve the parts and rewrite the cached bounds.
    const_cast<MeshRenderer*>(this)->UpdateWorldBounds();
    return worldRadius_;
}

glm::vec3 MeshRenderer::BoundingCenter() const {
    const_cast<MeshRenderer*>(this)->UpdateWorldBounds();
    return worldCentre_;
}

void MeshRenderer::SetStatic(bool s) {
    if (s == static_) return;
    if (isActiveAndEnabled()) {
        // The removal has to run while static_ still names the old container.
        if (static_) StaticScenery::Grid().Remove(this);
        else RenderRegistry::Renderers().Remove(this);
        static_ = s;
        if (static_) StaticScenery::Grid().Add(this);
        else RenderRegistry::Renderers().Add(this);
    } else {
        // A disabled renderer is in neither container, so the flag alone changes; OnEnable works
        // it out afresh.
        static_ = s;
    }
}

void MeshRenderer::OnEnable() {
    static_ = StaticScenery::Covers(transform());
    if (static_) StaticScenery::Grid().Add(this);
    else RenderRegistry::Renderers().Add(this);
}

void MeshRenderer::OnDisable() {
    // Goes by the stored flag instead of asking Covers again, whose answer may have changed since
    // the renderer was added.
    if (static_) StaticScenery::Grid().Remove(this);
    else RenderRegistry::Renderers().Remove(this);
}
