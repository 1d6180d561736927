// Handler lists of the UI toolkit: tween finished, slider changed, window closed, ...
// Handlers run in the order added; a handler may add or remove handlers (itself included) while
// the list is being raised: removed ones are skipped, added ones wait for the next raise.
#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

template <class... Args>
class UIEvent {
public:
    using Handler = std::function<void(Args...)>;

    /// Adds a handler; returns a token for Remove. `owner` groups handlers for RemoveOwner.
    int Add(Handler h, const void* owner = nullptr) {
        int token = ++lastToken_;
        entries_.push_back({token, owner, std::move(h), true});
        return token;
    }
    /// Replaces every handler by this one.
    int Set(Handler h, const void* owner = nullptr) {
        Clear();
        return Add(std::move(h), owner);
    }
    /// Removes a handler by its token; false when it was not there.
    bool Remove(int token) {
        for (Entry& e : entries_) {
            if (e.alive && e.token == token) { Kill(e); return true; }
        }
        return false;
    }
    /// Removes every handler added with this owner.
    void RemoveOwner(const void* owner) {
        for (Entry& e : entries_) if (e.alive && e.owner == owner) Kill(e);
    }
    void Clear() {
        for (Entry& e : entries_) if (e.alive) Kill(e);
    }
    /// Number of live handlers.
    size_t size() const {
        size_t n = 0;
        for (const Entry& e : entries_) n += e.alive ? 1 : 0;
        return n;
    }
    bool empty() const { return size() == 0; }

    /// Calls the handlers in the order they were added.
    void Invoke(Args... args) {
        if (entries_.empty()) return;
        ++depth_;
        const size_t count = entries_.size();  // handlers added during the raise wait
        for (size_t i = 0; i < count && i < entries_.size(); ++i) {
            if (!entries_[i].alive) continue;
            // Copy: the handler may remove itself (and with it its own closure).
            Handler h = entries_[i].handler;
            h(args...);
        }
        if (--depth_ == 0 && dead_ > 0) Compact();
    }

private:
    struct Entry {
        int token;
        const void* owner;
        Handler handler;
        bool alive;
    };
    void Kill(Entry& e) {
        e.alive = false;
        ++dead_;
        if (depth_ == 0) Compact();
    }
    void Compact() {
        std::erase_if(entries_, [](const Entry& e) { return !e.alive; });
        dead_ = 0;
    }
    std::vector<Entry> entries_;
    int lastToken_ = 0;
    int depth_ = 0;
    size_t dead_ = 0;
};
