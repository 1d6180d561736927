// Slot table behind Ref handles: a slot is reused with a new generation after its object dies.
#include "platform/engine/Object.h"

namespace {
struct SlotTable {
    std::vector<Object*> objects{nullptr};   // slot 0 is never used
    std::vector<uint32_t> generations{0};
    std::vector<uint32_t> freeSlots;
};
SlotTable& Slots() {
    static SlotTable* table = new SlotTable();  // outlives every object, even at exit
    return *table;
}
}  // namespace

Object::Object() {
    SlotTable& t = Slots();
    if (!t.freeSlots.empty()) {
        slot_ = t.freeSlots.back();
        t.freeSlots.pop_back();
    } else {
        slot_ = static_cast<uint32_t>(t.objects.size());
        t.objects.push_back(nullptr);
        t.generations.push_back(0);
    }
    generation_ = ++t.generations[slot_];
    if (generation_ == 0) generation_ = ++t.generations[slot_];
    t.objects[slot_] = this;
}

Object::~Object() {
    SlotTable& t = Slots();
    t.objects[slot_] = nullptr;
    t.freeSlots.push_back(slot_);
}

Object* Object::Resolve(uint32_t slot, uint32_t generation) {
    SlotTable& t = Slots();
    if (slot >= t.objects.size() || t.generations[slot] != generation) return nullptr;
    return t.objects[slot];
}
