// The garbage kinds of the catalogue, by GARBAGE_TYPE.
#pragma once

#include <vector>

#include "data/GarbageItem.h"

class GarbageData {
public:
    /// A copy of the kind's record. A kind the catalogue does not define is an error: it is logged
    /// and an empty record (no cargo, no reward) is returned.
    GarbageItem operator[](GARBAGE_TYPE type) const;
    bool Contains(GARBAGE_TYPE type) const;
    int Count() const { return static_cast<int>(items_.size()); }

    /// Fills the kinds from "raw/GameSettings"; false after a fatal data error (reported).
    bool LoadGarbageSettings();
    /// Adds a kind; false when the kind is already present.
    bool Add(const GarbageItem& item);

    std::vector<GarbageItem>& ItemsForBinding() { return items_; }

private:
    std::vector<GarbageItem> items_;  // in catalogue order; a handful of kinds
};

// Seen by the automation runner as the list of kinds in catalogue order.
template <> const TypeInfo* TypeOf<GarbageData>();
