/*
 * Loads the garbage kinds from the "GarbageSettings" section of the catalogue and answers look-ups
 * by kind. Loading passes each record through Add, which refuses a kind already in the list, and a
 * look-up returns the first match. The type description at the end presents the same vector to
 * reflection as an array.
 */
#include "data/GarbageData.h"

#include "data/CatalogueReader.h"
#include "platform/engine/Log.h"

GarbageItem GarbageData::operator[](GARBAGE_TYPE type) const {
    for (const GarbageItem& g : items_)
        if (g.GarbageType == type) return g;
    Log::Error("GarbageData: the catalogue has no garbage kind " + DescribeEnum(type).NameOf(static_cast<int64_t>(type)));
    GarbageItem none;
    // The requested kind is put into the empty record, so a caller that reads GarbageType back
    // still sees what it asked for.
    none.GarbageType = type;
    return none;
}

bool GarbageData::Contains(GARBAGE_TYPE type) const {
    for (const GarbageItem& g : items_)
        if (g.GarbageType == type) return true;
    return false;
}

bool GarbageData::Add(const GarbageItem& item) {
    if (Contains(item.GarbageType)) return false;
    items_.push_back(item);
    return true;
}

bool GarbageData::LoadGarbageSettings() {
    CatalogueReader reader;
    if (!reader.Open()) return false;
    for (pugi::xml_node node : reader.Section("GarbageSettings").children("Garbage")) {
        GarbageItem g;
        bool ok = reader.ReadGarbageType(node, "type", g.GarbageType) &&
                  reader.ReadInt(node, "CargoSpace", g.CargoSpace) &&
                  reader.ReadInt(node, "RewardCoin", g.RewardCoin) &&
                  reader.ReadInt(node, "MinSweeperLevel", g.minSweeperLevel);
        if (!ok) return false;
        // The list is not cleared before loading, so a second load on the same object stops at the
        // first kind it already holds.
        if (!Add(g)) {
            reader.Fail(node, "type", node.attribute("type").value(), "a second garbage kind of this type");
            return false;
        }
    }
    return true;
}

template <> const TypeInfo* TypeOf<GarbageData>() {
    static const TypeInfo* type = [] {
        TypeInfo* t = reflection_detail::NewArrayType(TypeOf<GarbageItem>());
        t->name = "GarbageData";
        // The const_cast is needed because ItemsForBinding has no const overload; size() only
        // reads.
        t->size = [](const void* a) { return const_cast<GarbageData*>(static_cast<const GarbageData*>(a))->ItemsForBinding().size(); };
        t->at = [](void* a, size_t i) -> void* { return &static_cast<GarbageData*>(a)->ItemsForBinding()[i]; };
        // Growing the list adds default records of kind UNKNOWN and bypasses the duplicate check
        // in Add.
        t->resize = [](void* a, size_t n) { static_cast<GarbageData*>(a)->ItemsForBinding().resize(n); };
        t->copy = [](void* d, const void* s) { *static_cast<GarbageData*>(d) = *static_cast<const GarbageData*>(s); };
        return t;
    }();
    return type;
}
