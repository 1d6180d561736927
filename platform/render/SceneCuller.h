// Sorts out, on the CPU, what one camera draws: the renderers in the view frustum and inside the
// fog's end (beyond it everything is fog colour anyway), split into the opaque and the transparent
// pass, and the shadow casters near the camera. Static scenery comes from the static grid, so only
// the cells in view are looked at. Nothing is allocated once the lists have grown.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Frustum.h"

class MeshRenderer;
class StaticGrid;

/// One mesh to draw with everything its instance hands the shaders.
struct DrawItem {
    uint32_t mesh;
    uint32_t texture;
    glm::mat4 model;
    glm::vec4 color;
    glm::vec4 shading;  // lit (0 or 1), glossiness, tiling u, tiling v
    float distance;     // along the camera's forward axis, for sorting
    bool twoSided;
};

struct CullView {
    glm::mat4 viewProj{1.0f};
    glm::vec3 eye{0.0f}, forward{0.0f, 0.0f, 1.0f};
    float maxDistance = 0.0f;     // nothing further is drawn (0 = no limit)
    bool shadows = false;
    glm::vec3 shadowFocus{0.0f};  // casters are taken within shadowRange of this point
    float shadowRange = 0.0f;
};

class SceneCuller {
public:
    /// Fills the lists for one camera from the dynamic renderers and the static grid (may be null).
    void Collect(const std::vector<MeshRenderer*>& renderers, StaticGrid* grid, const CullView& view);

    std::vector<DrawItem> opaque, transparent, casters;
    int renderersTested = 0;  // renderers whose bounds were tested this frame
    int cellsTested = 0;      // static grid cells looked at

private:
    void Consider(MeshRenderer& r);

    CullView view_;
    Frustum frustum_;
};
