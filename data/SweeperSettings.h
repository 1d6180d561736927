// The six sweepers of the catalogue in a fixed array indexed by ID. Reads hand out copies; a
// write replaces a whole slot.
#pragma once

#include <array>

#include "data/SweeperData.h"

class SweeperSettings {
public:
    static constexpr int kSlotCount = 6;

    /// A copy of the record in `index` (0 to 5); an all-zero record, with an error logged, outside.
    SweeperData operator[](int index) const;
    /// Replaces the record in `index`; an index outside 0 to 5 is logged and ignored.
    void Set(int index, const SweeperData& record);

    /// Fills the slots from "raw/GameSettings"; false after a fatal data error (reported), with
    /// the slots read before it kept.
    bool LoadDefaultSweeperSettings();

    /// Direct slot access for the binding table only.
    SweeperData* SlotForBinding(size_t index) { return index < slots_.size() ? &slots_[index] : nullptr; }

private:
    std::array<SweeperData, kSlotCount> slots_{};
};

// The automation runner and the scene loader see the six slots as a list of records.
template <> const TypeInfo* TypeOf<SweeperSettings>();
