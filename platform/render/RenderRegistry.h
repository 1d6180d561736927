// Lists of the enabled drawing components, kept by their OnEnable / OnDisable; handles, so a
// component destroyed without OnDisable (engine reset) simply reads as gone.
#pragma once

#include <algorithm>
#include <vector>

#include "platform/engine/Object.h"

class Camera;
class Light;
class MeshRenderer;
class ParticleSystem;

template <class T>
class ComponentList {
public:
    void Add(T* c) {
        for (auto& r : items_) if (r.Get() == c) return;
        items_.push_back(Ref<T>(c));
    }
    void Remove(T* c) {
        for (size_t i = 0; i < items_.size(); ++i) {
            if (items_[i].Get() == c) { items_[i] = items_.back(); items_.pop_back(); return; }
        }
    }
    /// Live members into `out` (cleared first); drops handles of destroyed components.
    void Collect(std::vector<T*>& out) {
        out.clear();
        size_t w = 0;
        for (size_t i = 0; i < items_.size(); ++i) {
            if (T* t = items_[i].Get()) { out.push_back(t); items_[w++] = items_[i]; }
        }
        items_.resize(w);
    }
    void Clear() { items_.clear(); }
    size_t size() const { return items_.size(); }

private:
    std::vector<Ref<T>> items_;
};

namespace RenderRegistry {
ComponentList<Camera>& Cameras();
ComponentList<Light>& Lights();
ComponentList<MeshRenderer>& Renderers();
ComponentList<ParticleSystem>& Particles();
void ClearAll();
}  // namespace RenderRegistry
