// Draws a procedural mesh (box, cylinder, plane, sphere, cone) with its own material.
#pragma once

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/render/Material.h"

/// The procedural shapes. Sizes: Box full extents; Cylinder and Cone x = diameter, y = height;
/// Plane x by z on the ground (facing +y); Sphere x = diameter.
ENGINE_ENUM(MeshKind, Box = 0, Cylinder, Plane, Sphere, Cone)

class MeshRenderer : public Component {
    COMPONENT_CLASS(MeshRenderer);

    MeshKind mesh = MeshKind::Box;
    glm::vec3 size{1.0f, 1.0f, 1.0f};   // local units, see MeshKind
    glm::vec3 center{0.0f};             // local offset of the shape's centre
    int32_t segments = 16;              // around cylinders, cones and spheres (3..64)
    Material material;                  // this renderer's own material instance

    /// The renderer's own material (editing it affects only this renderer).
    Material& GetMaterial() { return material; }
    /// Model matrix of the shape: the transform with the size and centre applied.
    glm::mat4 ShapeMatrix() const;
    /// World-space bounding sphere radius (for culling and sorting).
    float BoundingRadius() const;

    void OnEnable() override;
    void OnDisable() override;
};
