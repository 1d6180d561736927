/*
 * Keeps the missions in catalogue order, loads them from the settings and answers lookups by
 * position, name or sweeper level. Loading passes each parsed mission through Append, which sets
 * its number and starting progress, so a mission's number is its position plus one. Positions
 * outside the list are logged and never reach a real mission.
 */
#include "data/MissionData.h"

#include <map>

#include "data/CatalogueReader.h"
#include "platform/engine/Log.h"

namespace {
// One static item serves every bad lookup and is reset each time, so whatever a caller wrote into
// it is gone at the next one. A reference kept from an earlier bad lookup sees that reset too.
MissionItem& Placeholder() {
    static MissionItem item;
    item = MissionItem{};
    return item;
}
}  // namespace

MissionItem& MissionData::operator[](int position) {
    if (position < 0 || position >= MissionCount()) {
        Log::Error("MissionData: no mission at position " + std::to_string(position));
        return Placeholder();
    }
    return items_[static_cast<size_t>(position)];
}

const MissionItem& MissionData::operator[](int position) const {
    // Shares the bounds check of the other overload; the cast is harmless because that overload
    // leaves the list itself unchanged.
    return const_cast<MissionData*>(this)->operator[](position);
}

void MissionData::Set(int position, const MissionItem& item) {
    if (position < 0 || position >= MissionCount()) {
        Log::Error("MissionData: no mission at position " + std::to_string(position) + " to write");
        return;
    }
    items_[static_cast<size_t>(position)] = item;
}

int32_t MissionData::ActualUnlockedMissionIndex(int sweeperLevel) const {
    int32_t found = 0;
    // There is no early exit, so the last match in list order wins, even if an earlier mission
    // asks for a higher level. With unlocked missions 1, 2 and 3 needing levels 1, 3 and 2, a
    // level 2 sweeper gets 3.
    for (const MissionItem& m : items_)
        if (!m.IsLocked && m.MinSweeperLevel <= sweeperLevel) found = m.MissionIndex;
    return found;
}

int32_t MissionData::MissionIndexByName(const std::string& name) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].MissionObjName == name) return static_cast<int32_t>(i);
    return -1;
}

void MissionData::Append(MissionItem item) {
    item.IsCompletted = false;
    item.ComplettedMissionCount = 0;
    item.BestMissionTime = durations::NoBestTime;
    // This and the number below must be worked out before push_back: on an empty list they give
    // unlocked and 1, on a list of two they give locked and 3.
    item.IsLocked = !items_.empty();
    item.MissionIndex = MissionCount() + 1;
    items_.push_back(std::move(item));
}

// The list is not cleared first, so a second call would append the same missions again with
// continuing numbers.
bool MissionData::LoadMissionSettings() {
    CatalogueReader reader;
    if (!reader.Open()) return false;
    pugi::xml_node section = reader.Section("SweeperMissions");
    std::map<std::string, int> lines;  // each mission's name and line: a name is a mission's key in the profile
    for (pugi::xml_node node : section.children("Mission")) {
        MissionItem m;
        // The reads are chained, so the first one that fails skips the rest and ends the load.
        bool ok = reader.ReadString(node, "MissionObjName", m.MissionObjName) &&
                  reader.ReadInt(node, "MinSweeperLevel", m.MinSweeperLevel) &&
                  reader.ReadInt(node, "MissionIconNr", m.MissionIconNr) &&
                  reader.ReadString(node, "StartPosition", m.StartPosition) &&
                  reader.ReadInt(node, "AccomplishedCoins", m.AccomplishCoin) &&
                  reader.ReadString(node, "RefillWaterPoint", m.RefillWaterPoint) &&
                  reader.ReadString(node, "EmptyTrashPoint", m.EmptyTrashPoint);
        if (!ok) return false;
        // When the name is already present, emplace keeps the old entry, so it->second is the line
        // of the earlier mission.
        auto [it, added] = lines.emplace(m.MissionObjName, reader.LineOf(node));
        if (!added) {
            reader.Fail(node, "MissionObjName", m.MissionObjName,
                        "the name of the mission at line " + std::to_string(it->second) + " too (names must differ)");
            return false;
        }
        Append(std::move(m));
    }
    if (lines.empty()) {
        reader.FailElement(section, "no <Mission> elements in SweeperMissions (the game needs at least one)");
        return false;
    }
    return true;
}

template <> const TypeInfo* TypeOf<MissionData>() {
    static const TypeInfo* type = [] {
        TypeInfo* t = reflection_detail::NewArrayType(TypeOf<MissionItem>());
        t->name = "MissionData";
        t->size = [](const void* a) { return const_cast<MissionData*>(static_cast<const MissionData*>(a))->ItemsForBinding().size(); };
        t->at = [](void* a, size_t i) -> void* { return &static_cast<MissionData*>(a)->ItemsForBinding()[i]; };
        // Entries added by growing here bypass Append: they are default records with MissionIndex
        // 0, unlocked and unnamed.
        t->resize = [](void* a, size_t n) { static_cast<MissionData*>(a)->ItemsForBinding().resize(n); };
        t->copy = [](void* d, const void* s) { *static_cast<MissionData*>(d) = *static_cast<const MissionData*>(s); };
        return t;
    }();
    return type;
}
