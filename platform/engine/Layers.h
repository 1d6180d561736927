// Named layers 0..31 and layer masks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class Layers {
public:
    /// Layer index for a name; a new name gets the next free index. "Default" is 0.
    static int NameToLayer(std::string_view name);
    /// Index for a name, or -1 when no such layer exists.
    static int FindLayer(std::string_view name);
    static const std::string& LayerToName(int layer);
    /// Mask with the bits of the named layers.
    template <class... N> static uint32_t GetMask(N... names) { return ((1u << NameToLayer(names)) | ... | 0u); }
};
