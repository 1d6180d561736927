// Draws a procedural mesh (box, cylinder, plane, sphere, cone) or a glTF model, with its own
// material. What it draws is resolved once into mesh and texture handles and kept with its local
// bounds; the drawing only re-resolves when a field that changes the shape changed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/render/Material.h"

struct Model;

/// The procedural shapes. Sizes: Box full extents; Cylinder and Cone x = diameter, y = height;
/// Plane x by z on the ground (facing +y); Sphere x = diameter.
ENGINE_ENUM(MeshKind, Box = 0, Cylinder, Plane, Sphere, Cone)

/// One thing a renderer draws: a mesh with its texture, placed relative to the renderer's object.
struct RenderPart {
    uint32_t mesh = 0;
    uint32_t texture = 0;
    glm::mat4 local{1.0f};          // relative to the object's transform
    Color color;                    // the part's own colour (the material's colour multiplies it)
    bool paint = false;             // takes the renderer's paint colour when one is set
    bool transparent = false;
    bool twoSided = false;
};

class MeshRenderer : public Component {
    COMPONENT_CLASS(MeshRenderer);

    MeshKind mesh = MeshKind::Box;
    glm::vec3 size{1.0f, 1.0f, 1.0f};   // local units, see MeshKind
    glm::vec3 center{0.0f};             // local offset of the shape's centre
    int32_t segments = 16;              // around cylinders, cones and spheres (3..64)
    Material material;                  // this renderer's own material instance; tints a model
    std::string model;                  // "models/<name>": draw this model instead of `mesh`
    std::string node;                   // draw only this node of the model (and its children), at the object
    Color paint{1.0f, 1.0f, 1.0f, 0.0f}; // colour of the model's "Paint…" materials; alpha 0 = unpainted

    /// The renderer's own material (editing it affects only this renderer).
    Material& GetMaterial() { return material; }
    /// Model matrix of the procedural shape: the transform with the size and centre applied.
    glm::mat4 ShapeMatrix() const;
    /// World-space bounding sphere radius (for culling and sorting).
    float BoundingRadius() const;
    /// World-space bounding sphere centre.
    glm::vec3 BoundingCenter() const;

    /// What to draw, re-resolved when `mesh`, `segments`, `size`, `center`, `model`, `node` or the
    /// texture changed. Empty when the model is missing or broken.
    const std::vector<RenderPart>& Parts();
    /// The loaded model (null for procedural meshes or when the model could not be loaded).
    const Model* LoadedModel() { Parts(); return model_; }
    /// Whether this renderer sits under a StaticScenery object (drawn from the static grid).
    bool isStatic() const { return static_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class StaticScenery;
    friend class StaticGrid;
    friend class SceneCuller;
    bool NeedsResolve() const;
    void Resolve();
    void ResolveModel();
    void UpdateWorldBounds();
    void SetStatic(bool s);

    std::vector<RenderPart> parts_;
    const Model* model_ = nullptr;
    // What the parts were resolved from.
    bool resolved_ = false;
    MeshKind rMesh_ = MeshKind::Box;
    int32_t rSegments_ = 0;
    glm::vec3 rSize_{0.0f}, rCenter_{0.0f};
    std::string rModel_, rNode_, rTexture_;
    // Bounding sphere in the object's own frame, and in the world as of transform version `boundsVersion_`.
    glm::vec3 localCentre_{0.0f};
    float localRadius_ = 0.0f;
    glm::vec3 worldCentre_{0.0f};
    float worldRadius_ = 0.0f;
    uint64_t boundsVersion_ = 0;
    bool static_ = false;
    int staticCell_ = -1;            // grid cell while static
};
