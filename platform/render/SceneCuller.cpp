/*
 * Turns one camera's view into three draw lists. Collect stores the view and its frustum, empties
 * the lists, then passes the dynamic renderers and those the grid hands over through Consider,
 * which tests a bounding sphere and adds one item per mesh part. The lists hold only until the
 * next Collect.
 */
#include "platform/render/SceneCuller.h"

#include <algorithm>

#include "platform/engine/Transform.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/StaticGrid.h"

void SceneCuller::Collect(const std::vector<MeshRenderer*>& renderers, StaticGrid* grid, const CullView& view) {
    view_ = view;
    frustum_ = Frustum(view.viewProj);
    opaque.clear();
    transparent.clear();
    casters.clear();
    renderersTested = 0;
    cellsTested = 0;
    for (MeshRenderer* r : renderers) Consider(*r);
    if (grid) {
        cellsTested = grid->Visit(frustum_, view.eye, view.maxDistance, view.shadowFocus,
                                  view.shadows ? view.shadowRange : 0.0f, [this](MeshRenderer* r) { Consider(*r); });
    }
}

void SceneCuller::Consider(MeshRenderer& r) {
    if (!r.isActiveAndEnabled()) return;
    ++renderersTested;
    const Material& mat = r.material;
    bool fading = mat.IsTransparent();
    if (fading && mat.color.a <= 0.002f) return;  // faded out completely
    r.UpdateWorldBounds();
    glm::vec3 centre = r.worldCentre_;
    float radius = r.worldRadius_;
    if (r.parts_.empty()) return;
    // Tested apart from visibility, because something outside the view can still throw a shadow
    // into it. With a range of 50 and a radius of 5, a renderer counts while its centre is less
    // than 55 away.
    bool caster = view_.shadows && mat.castShadows && !fading &&
                  glm::length(centre - view_.shadowFocus) < view_.shadowRange + radius;
    bool seen = frustum_.Sees(centre, radius) &&
                (view_.maxDistance <= 0.0f || glm::length(centre - view_.eye) < view_.maxDistance + radius);
    if (!caster && !seen) return;
    const glm::mat4& world = r.transform()->localToWorldMatrix();
    Color tint = mat.HasColor() ? mat.color : Color{1, 1, 1, 1};
    bool painted = r.paint.a > 0.0f;
    bool isModel = r.model_ != nullptr;
    glm::vec4 shading(mat.shader == MaterialShader::Lit ? 1.0f : 0.0f, std::clamp(mat.glossiness, 0.0f, 1.0f),
                      isModel ? 1.0f : mat.tiling.x, isModel ? 1.0f : mat.tiling.y);
    float dist = glm::dot(centre - view_.eye, view_.forward);
    for (const RenderPart& p : r.parts_) {
        // Paint replaces the part's red, green and blue but keeps its alpha; the material's tint
        // still multiplies the result.
        Color c = (p.paint && painted) ? Color{r.paint.r, r.paint.g, r.paint.b, p.color.a} : p.color;
        glm::vec4 color(c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a);
        // Decided per part, so one see-through part of an opaque model goes to the transparent
        // list and casts no shadow.
        bool seeThrough = fading || p.transparent || color.w < 0.999f;
        DrawItem item{p.mesh, p.texture, world * p.local, color, shading, dist, p.twoSided};
        if (caster && !seeThrough) casters.push_back(item);
        if (seen) (seeThrough ? transparent : opaque).push_back(item);
    }
}
