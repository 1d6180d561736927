// A list of handlers raised in the order they were added. A handler added with an owner is
// skipped (and dropped) once the owner is destroyed, so a list that outlives a scene never calls
// into a component of the scene that is gone.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"

template <class... Args>
class HandlerList {
public:
    using Handler = std::function<void(Args...)>;

    /// Adds a handler; the id removes it again.
    uint64_t Add(Handler handler) { return Add(nullptr, std::move(handler)); }
    /// Adds a handler that lives as long as `owner`.
    uint64_t Add(Component* owner, Handler handler) {
        Entry e;
        e.id = nextId_++;
        e.owned = owner != nullptr;
        e.owner = Ref<Component>(owner);
        e.handler = std::move(handler);
        entries_.push_back(std::move(e));
        return entries_.back().id;
    }
    void Remove(uint64_t id) {
        for (size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].id == id) { entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i)); return; }
    }
    void Clear() { entries_.clear(); }
    /// Handlers that would be called (owners still alive).
    size_t Count() const {
        size_t n = 0;
        for (const Entry& e : entries_)
            if (!e.owned || e.owner) ++n;
        return n;
    }
    bool Empty() const { return Count() == 0; }

    /// Calls every live handler in order. The list is copied first, so a handler may add,
    /// remove or clear handlers during the call.
    void Raise(Args... args) {
        Prune();
        if (entries_.empty()) return;
        std::vector<Entry> copy = entries_;
        for (const Entry& e : copy) {
            if (e.owned && !e.owner) continue;
            if (e.handler) e.handler(args...);
        }
    }

private:
    struct Entry {
        uint64_t id = 0;
        bool owned = false;
        Ref<Component> owner;
        Handler handler;
    };
    void Prune() {
        for (size_t i = 0; i < entries_.size();) {
            if (entries_[i].owned && !entries_[i].owner) entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
            else ++i;
        }
    }
    std::vector<Entry> entries_;
    uint64_t nextId_ = 1;
};
