// Renderers of scenery that does not move, bucketed by where they stand on the ground (x, z) in
// square cells. Each cell keeps the box around its members, so a whole cell out of view is
// skipped with one test. A member that moves after all is moved to its new cell when seen.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Object.h"
#include "platform/render/Frustum.h"

class MeshRenderer;

class StaticGrid {
public:
    static constexpr float kCellSize = 32.0f;  // metres: a city block or two
    // Cells a visit also checks for members that moved, whether in view or not, so that a prop
    // pushed while nobody looked reaches its new cell within a second or two.
    static constexpr int kSweepCellsPerVisit = 16;

    void Add(MeshRenderer* r);
    void Remove(MeshRenderer* r);
    void Clear();
    size_t size() const { return count_; }
    size_t cellCount() const { return cells_.size(); }

    /// Calls `visit(renderer)` for every live member of the cells that are in the frustum within
    /// `maxDistance` of `eye` (0 = no limit), or within `nearRange` of `nearPoint` (0 = none).
    /// Returns how many cells were looked at.
    template <class F>
    int Visit(const Frustum& frustum, const glm::vec3& eye, float maxDistance, const glm::vec3& nearPoint, float nearRange,
              F&& visit);

private:
    struct Cell {
        std::vector<Ref<MeshRenderer>> items;
        glm::vec3 lo{0.0f}, hi{0.0f};
        bool empty = true;
    };
    int CellOf(const glm::vec3& p);  // grows the grid to hold p
    void Regrid(int x0, int z0, int nx, int nz);
    void Place(MeshRenderer* r);
    void SettleMoved();
    void Sweep();

    std::vector<Cell> cells_;
    int x0_ = 0, z0_ = 0, nx_ = 0, nz_ = 0;  // cell coordinates of cells_[0] and the extent
    size_t count_ = 0;
    size_t sweep_ = 0;  // next cell the sweep checks
    std::vector<MeshRenderer*> moved_;
};

#include "platform/engine/Transform.h"
#include "platform/render/MeshRenderer.h"

template <class F>
int StaticGrid::Visit(const Frustum& frustum, const glm::vec3& eye, float maxDistance, const glm::vec3& nearPoint,
                      float nearRange, F&& visit) {
    if (cells_.empty()) return 0;
    int looked = 0;
    int ax = 0, az = 0, bx = nx_ - 1, bz = nz_ - 1;
    if (maxDistance > 0.0f) {
        // The square around the eye that holds everything within reach, and the one near the point.
        glm::vec2 lo(eye.x - maxDistance, eye.z - maxDistance), hi(eye.x + maxDistance, eye.z + maxDistance);
        if (nearRange > 0.0f) {
            lo = glm::min(lo, glm::vec2(nearPoint.x - nearRange, nearPoint.z - nearRange));
            hi = glm::max(hi, glm::vec2(nearPoint.x + nearRange, nearPoint.z + nearRange));
        }
        ax = std::max(ax, static_cast<int>(std::floor(lo.x / kCellSize)) - x0_ - 1);
        az = std::max(az, static_cast<int>(std::floor(lo.y / kCellSize)) - z0_ - 1);
        bx = std::min(bx, static_cast<int>(std::floor(hi.x / kCellSize)) - x0_ + 1);
        bz = std::min(bz, static_cast<int>(std::floor(hi.y / kCellSize)) - z0_ + 1);
    }
    for (int z = az; z <= bz; ++z) {
        for (int x = ax; x <= bx; ++x) {
            Cell& c = cells_[static_cast<size_t>(z * nx_ + x)];
            if (c.empty) continue;
            ++looked;
            glm::vec3 mid = 0.5f * (c.lo + c.hi);
            float reach = 0.5f * glm::length(c.hi - c.lo);
            bool inView = frustum.SeesBox(c.lo, c.hi) && (maxDistance <= 0.0f || glm::length(mid - eye) < maxDistance + reach);
            bool near = nearRange > 0.0f && glm::length(mid - nearPoint) < nearRange + reach;
            if (!inView && !near) continue;
            size_t w = 0;
            for (size_t i = 0; i < c.items.size(); ++i) {
                MeshRenderer* r = c.items[i].Get();
                if (!r) continue;  // destroyed without leaving (engine reset)
                c.items[w++] = c.items[i];
                bool moved = r->transform()->version() != r->boundsVersion_;
                visit(r);  // brings the bounds up to date
                if (moved) moved_.push_back(r);
            }
            if (w != c.items.size()) {
                count_ -= c.items.size() - w;
                c.items.resize(w);
            }
        }
    }
    Sweep();
    if (!moved_.empty()) SettleMoved();
    return looked;
}
