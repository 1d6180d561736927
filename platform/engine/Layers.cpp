// Named layers.
#include "platform/engine/Layers.h"

#include <array>

namespace {
// Maps layer names to indexes and back through one shared table of 32 names, which NameToLayer
// extends when it meets an unknown name.
std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}
}  // namespace

int Layers::FindLayer(std::string_view name) {
    auto& n = Names();
    for (int i = 0; i < 32; ++i)
        if (!n[i].empty() && n[i] == name) return i;
    return -1;
}

int Layers::NameToLayer(std::string_view name) {
    int found = FindLayer(name);
    if (found >= 0) return found;
    auto& n = Names();
    // New names start at 8, so the unnamed slots 3, 6 and 7 are never handed out.
    for (int i = 8; i < 32; ++i) {
        if (n[i].empty()) {
            n[i] = std::string(name);
            return i;
        }
    }
    // With the table full, a new name falls back to layer 0.
    return 0;
}

const std::string& Layers::LayerToName(int layer) {
    static const std::string none;
    if (layer < 0 || layer >= 32) return none;
    return Names()[layer];
}
