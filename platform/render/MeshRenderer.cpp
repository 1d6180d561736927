/*
 * Places a unit shape in the world for drawing and culling. While enabled, the component sits in
 * the renderer registry; ShapeMatrix supplies its model matrix and BoundingRadius its extent.
 */
#include "platform/render/MeshRenderer.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/GameObject.h"
#include "platform/render/RenderRegistry.h"

REGISTER_COMPONENT(MeshRenderer);

void MeshRenderer::Bind(ClassBinder<MeshRenderer>& b) {
    b.Inherit<Component>();
    b.Field("mesh", &MeshRenderer::mesh);
    b.Field("size", &MeshRenderer::size);
    b.Field("center", &MeshRenderer::center);
    b.Field("segments", &MeshRenderer::segments);
    b.Field("material", &MeshRenderer::material);
}

glm::mat4 MeshRenderer::ShapeMatrix() const {
    glm::vec3 s = size;
    switch (mesh) {
        case MeshKind::Sphere: s = glm::vec3(size.x); break;
        case MeshKind::Cylinder:
        case MeshKind::Cone: s = glm::vec3(size.x, size.y, size.x); break;
        case MeshKind::Plane: s = glm::vec3(size.x, 1.0f, size.z); break;
        case MeshKind::Box: break;
    }
    glm::mat4 m = transform()->localToWorldMatrix();
    // Vertices are scaled first, then offset, then transformed, so center is in local units and
    // isn't multiplied by size.
    m = glm::translate(m, center);
    return glm::scale(m, s);
}

float MeshRenderer::BoundingRadius() const {
    glm::vec3 s = transform()->lossyScale();
    glm::vec3 half = 0.5f * size * glm::abs(s);
    if (mesh == MeshKind::Sphere) return 0.5f * size.x * std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
    if (mesh == MeshKind::Plane) half.y = 0.0f;
    // Adding the offset keeps a sphere around the transform's position large enough: size (2, 2,
    // 1) at scale 1 gives 1.5, plus the length of center.
    return glm::length(half) + glm::length(center * s);
}

void MeshRenderer::OnEnable() { RenderRegistry::Renderers().Add(this); }
void MeshRenderer::OnDisable() { RenderRegistry::Renderers().Remove(this); }
