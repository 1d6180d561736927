/*
 * Sorts static mesh renderers into square cells on the x/z plane, in a rectangle that grows as
 * members are added. Each member remembers its cell's index in staticCell_, with -1 for none, and
 * Add and Remove rely on it. Sweep notes members whose transform has changed since their bounds
 * were taken, and SettleMoved then files them again.
 */
#include "platform/render/StaticGrid.h"

#include <algorithm>
#include <cmath>

namespace {
// Beyond this the grid would outgrow any city; members further out share the border cells.
constexpr int kMaxCellsPerSide = 512;
}  // namespace

// Rounds down rather than towards zero, so cells either side of the origin stay apart. A point
// outside grows the grid just enough: with columns 0 to 3, a point in column -2 makes it -2 to 3,
// six wide. If a side would pass the limit, the grid stays as it is and the point is clamped to a
// border cell.
int StaticGrid::CellOf(const glm::vec3& p) {
    int cx = static_cast<int>(std::floor(p.x / kCellSize));
    int cz = static_cast<int>(std::floor(p.z / kCellSize));
    if (nx_ == 0) {
        Regrid(cx, cz, 1, 1);
    } else if (cx < x0_ || cz < z0_ || cx >= x0_ + nx_ || cz >= z0_ + nz_) {
        int ax = std::min(cx, x0_), az = std::min(cz, z0_);
        int bx = std::max(cx, x0_ + nx_ - 1), bz = std::max(cz, z0_ + nz_ - 1);
        if (bx - ax + 1 <= kMaxCellsPerSide && bz - az + 1 <= kMaxCellsPerSide) Regrid(ax, az, bx - ax + 1, bz - az + 1);
    }
    cx = std::clamp(cx, x0_, x0_ + nx_ - 1);
    cz = std::clamp(cz, z0_, z0_ + nz_ - 1);
    return (cz - z0_) * nx_ + (cx - x0_);
}

// The new rectangle must cover the old one, or the target index would be wrong. When the first
// column goes from 0 to -2, old column 0 lands in column 2.
void StaticGrid::Regrid(int x0, int z0, int nx, int nz) {
    std::vector<Cell> cells(static_cast<size_t>(nx) * static_cast<size_t>(nz));
    for (int z = 0; z < nz_; ++z) {
        for (int x = 0; x < nx_; ++x) {
            int tx = x + x0_ - x0, tz = z + z0_ - z0;
            cells[static_cast<size_t>(tz * nx + tx)] = std::move(cells_[static_cast<size_t>(z * nx_ + x)]);
        }
    }
    cells_ = std::move(cells);
    x0_ = x0;
    z0_ = z0;
    nx_ = nx;
    nz_ = nz;
    // Members remember their cell by index; renumber them.
    for (size_t i = 0; i < cells_.size(); ++i)
        for (auto& ref : cells_[i].items) if (MeshRenderer* r = ref.Get()) r->staticCell_ = static_cast<int>(i);
}

void StaticGrid::Place(MeshRenderer* r) {
    r->UpdateWorldBounds();
    glm::vec3 c = r->worldCentre_;
    float rad = r->worldRadius_;
    // Has to come before the cell reference is taken, because growing the grid replaces the cell
    // vector.
    int index = CellOf(c);
    Cell& cell = cells_[static_cast<size_t>(index)];
    glm::vec3 lo = c - glm::vec3(rad), hi = c + glm::vec3(rad);
    if (cell.empty) { cell.lo = lo; cell.hi = hi; cell.empty = false; }
    cell.lo = glm::min(cell.lo, lo);
    cell.hi = glm::max(cell.hi, hi);
    cell.items.push_back(Ref<MeshRenderer>(r));
    r->staticCell_ = index;
    ++count_;
}

void StaticGrid::Add(MeshRenderer* r) {
    if (r->staticCell_ >= 0) return;
    Place(r);
}

void StaticGrid::Remove(MeshRenderer* r) {
    int index = r->staticCell_;
    r->staticCell_ = -1;
    if (index < 0 || static_cast<size_t>(index) >= cells_.size()) return;
    auto& items = cells_[static_cast<size_t>(index)].items;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].Get() == r) {
            items[i] = items.back();
            items.pop_back();
            --count_;
            return;
        }
    }
}

// Checks a few cells per call and carries on from there next time, so a move is noticed only when
// the sweep reaches its cell. Members are just noted here, as filing them again would change the
// list being walked.
void StaticGrid::Sweep() {
    for (int k = 0; k < kSweepCellsPerVisit && !cells_.empty(); ++k) {
        sweep_ = (sweep_ + 1) % cells_.size();
        for (const auto& ref : cells_[sweep_].items) {
            MeshRenderer* r = ref.Get();
            if (r && r->transform()->version() != r->boundsVersion_ && std::find(moved_.begin(), moved_.end(), r) == moved_.end())
                moved_.push_back(r);
        }
    }
}

void StaticGrid::SettleMoved() {
    for (MeshRenderer* r : moved_) {
        // Place does not check for an earlier entry, so without this the member would sit in two
        // cells.
        Remove(r);
        Place(r);
    }
    moved_.clear();
}

void StaticGrid::Clear() {
    cells_.clear();
    x0_ = z0_ = nx_ = nz_ = 0;
    count_ = 0;
    moved_.clear();
    sweep_ = 0;
}
