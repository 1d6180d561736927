/*
 * Holds the sweeper catalogue in a fixed array, with bounds checks on the way in and out.
 * LoadDefaultSweeperSettings walks the XML section, builds each record in a local and stores it
 * under its id, then derives the starting fuel and water from the stored values. The type
 * description at the end shows the same array to the reflection layer as a list whose length
 * cannot change.
 */
#include "data/SweeperSettings.h"

#include <string>

#include "data/CatalogueReader.h"
#include "platform/engine/Log.h"

// The fallback record has ID 0, which is also the ID of a real slot, so a caller cannot recognise
// a bad index by looking at the ID.
SweeperData SweeperSettings::operator[](int index) const {
    if (index < 0 || index >= kSlotCount) {
        Log::Error("SweeperSettings: no sweeper slot " + std::to_string(index));
        return SweeperData{};
    }
    return slots_[static_cast<size_t>(index)];
}

void SweeperSettings::Set(int index, const SweeperData& record) {
    if (index < 0 || index >= kSlotCount) {
        Log::Error("SweeperSettings: no sweeper slot " + std::to_string(index) + " to write");
        return;
    }
    slots_[static_cast<size_t>(index)] = record;
}

bool SweeperSettings::LoadDefaultSweeperSettings() {
    CatalogueReader reader;
    if (!reader.Open()) return false;
    pugi::xml_node section = reader.Section("SweeperSettings");
    int loaded = 0;
    // The list runs while the nodes are "Sweeper" elements: the first other node ends it.
    for (pugi::xml_node node = section.first_child(); node; node = node.next_sibling()) {
        if (node.type() != pugi::node_element || std::string_view(node.name()) != "Sweeper") break;

        pugi::xml_attribute idAttribute = node.attribute("id");
        if (!idAttribute) {
            reader.Fail(node, "id", "", "missing (the attribute is required)");
            return false;
        }
        int32_t id = 0;
        // An unreadable id costs only this element, while a readable one out of range, such as 6,
        // ends the load. Skipped elements are not counted, so a section made up of nothing else
        // still fails at the end.
        if (!CatalogueReader::ParseInt(idAttribute.value(), id)) continue;  // skipped without a report
        if (id < 0 || id >= kSlotCount) {
            reader.Fail(node, "id", idAttribute.value(), "outside the sweeper slots 0 to 5");
            return false;
        }

        // Reading into a fresh local keeps a half-read record out of the catalogue: when an
        // attribute fails, the slot still holds what it held before.
        SweeperData d;
        // The && chain stops at the first attribute that fails, so the ones after it are not
        // looked at.
        bool ok = reader.ReadInt(node, "SweeperLevel", d.SweeperLevel) &&
                  reader.ReadInt(node, "FuelCapacity", d.FuelCapacity) &&
                  reader.ReadInt(node, "CargoCapacity", d.CargoCapacity) &&
                  reader.ReadInt(node, "Price", d.Price) &&
                  reader.ReadBool(node, "IsLocked", d.IsLocked) &&
                  reader.ReadInt(node, "CleaningSpeed", d.CleaninSpeed) &&
                  reader.ReadInt(node, "WaterCapacity", d.WaterCapacity) &&
                  reader.ReadInt(node, "RefillPrice", d.FuelRefillPrice) &&
                  reader.ReadInt(node, "fuelConsume", d.fuelConsume) &&
                  reader.ReadInt(node, "waterConsume", d.waterConsume) &&
                  reader.ReadFloat(node, "cleanConsumeMultiplier", d.cleanConsumeMultiplier) &&
                  reader.ReadInt(node, "CargoUpgradePrice", d.CargoUpgradePrice) &&
                  reader.ReadInt(node, "CargoUpgradeUnit", d.CargoUpgradeUnit) &&
                  reader.ReadInt(node, "CargoUpgradeLevel", d.CargoUpgradeLevel) &&
                  reader.ReadInt(node, "FuelUpgradePrice", d.FuelUpgradePrice) &&
                  reader.ReadInt(node, "FuelUpgradeUnit", d.FuelUpgradeUnit) &&
                  reader.ReadInt(node, "FuelUpgradeLevel", d.FuelUpgradeLevel) &&
                  reader.ReadInt(node, "WaterUpgradePrice", d.WaterUpgradePrice) &&
                  reader.ReadInt(node, "WaterUpgradeUnit", d.WaterUpgradeUnit) &&
                  reader.ReadInt(node, "WaterUpgradeLevel", d.WaterUpgradeLevel);
        if (!ok) return false;
        d.ID = id;

        // A later element with the same id replaces an earlier one. The tank starts full and the
        // hold empty; a sweeper without a water tank keeps 0 water.
        SweeperData& slot = slots_[static_cast<size_t>(id)];
        slot = d;
        // The capacity methods compute from the record's own base, unit and level, so this must
        // follow the assignment. With base 100, unit 20, level 1 and a remote percentage of 1.0,
        // the tank starts at 120 rather than 100.
        slot.ActualFuelLevel = slot.SweeperFuelCapacity();
        if (slot.WaterCapacity >= 1) slot.ActualWaterLevel = slot.SweeperWaterCapacity();
        ++loaded;
    }
    if (loaded == 0) {
        reader.FailElement(section, "no <Sweeper> elements in SweeperSettings (the garage needs at least one)");
        return false;
    }
    return true;
}

// The description is built on the first call, and every later call returns the same pointer.
template <> const TypeInfo* TypeOf<SweeperSettings>() {
    static const TypeInfo* type = [] {
        TypeInfo* t = reflection_detail::NewArrayType(TypeOf<SweeperData>());
        t->name = "SweeperSettings";
        t->size = [](const void*) { return static_cast<size_t>(SweeperSettings::kSlotCount); };
        // Always six slots. A list of more records (a scene or prefab that names seven) must not
        // reach past the array: the extra records land in a scratch record and are dropped.
        t->at = [](void* a, size_t i) -> void* {
            if (SweeperData* slot = static_cast<SweeperSettings*>(a)->SlotForBinding(i)) return slot;
            static SweeperData discarded;
            // All surplus records share this one object, so it is reset each time to keep values
            // of the previous one from showing through.
            discarded = SweeperData{};
            return &discarded;
        };
        // Nothing is resized. Given seven records, this logs and the item at index 6 goes to the
        // scratch record; given two, slots 2 to 5 keep their contents.
        t->resize = [](void*, size_t n) {
            if (n > static_cast<size_t>(SweeperSettings::kSlotCount))
                Log::Error("SweeperSettings: " + std::to_string(n) + " sweeper records given for the " +
                           std::to_string(SweeperSettings::kSlotCount) + " catalogue slots; the records after the sixth are ignored");
        };
        t->copy = [](void* d, const void* s) {
            *static_cast<SweeperSettings*>(d) = *static_cast<const SweeperSettings*>(s);
        };
        return t;
    }();
    return type;
}
