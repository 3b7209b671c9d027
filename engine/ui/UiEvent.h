// A small listener list for UI events (a button's onClick, a toggle's onValueChanged).
//
// Listeners are std::function, added at set-up time; invoking allocates nothing. A listener
// added with an owner object is skipped and dropped once the owner is destroyed, so a screen
// that dies need not disconnect; otherwise whoever added a listener removes it with the id it
// got. Listeners added during an Invoke run from the next Invoke on; one removed during an Invoke
// does not run if it has not yet. A listener must not destroy the event's owner at once
// (DestroyImmediate): use Destroy, which waits for the end of the frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/scene/Object.h"

namespace engine {

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = std::uint32_t;  // 0 is never handed out

    UiEvent() = default;
    UiEvent(const UiEvent&) = delete;
    UiEvent& operator=(const UiEvent&) = delete;

    ListenerId AddListener(Listener listener) { return Add(ObjectId{}, std::move(listener)); }
    ListenerId AddListener(const Object& owner, Listener listener) {
        return Add(owner.Id(), std::move(listener));
    }
    // True when the listener was there.
    bool RemoveListener(ListenerId id) {
        for (auto* list : {&entries_, &added_}) {
            for (Entry& entry : *list) {
                if (entry.id == id && entry.live) {
                    Drop(entry);
                    return true;
                }
            }
        }
        return false;
    }
    void RemoveAllListeners() {
        for (auto* list : {&entries_, &added_}) {
            for (Entry& entry : *list)
                Drop(entry);
        }
    }
    // Adds to `other` a copy of every live listener this event holds now, with its owner.
    void CopyListenersTo(UiEvent& other) const {
        for (const auto* list : {&entries_, &added_}) {
            for (const Entry& entry : *list)
                if (entry.live && OwnerAlive(entry)) other.Add(entry.owner, entry.fn);
        }
    }
    [[nodiscard]] std::size_t listenerCount() const noexcept {
        std::size_t count = 0;
        for (const auto* list : {&entries_, &added_}) {
            for (const Entry& entry : *list)
                count += entry.live && OwnerAlive(entry) ? 1 : 0;
        }
        return count;
    }

    void Invoke(Args... args) {
        ++invoking_;
        // entries_ neither grows nor shrinks while listeners run (additions wait in added_,
        // removals only mark), so the running function is never moved from under itself.
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            Entry& entry = entries_[i];
            if (!entry.live) continue;
            if (!OwnerAlive(entry)) {
                Drop(entry);
                continue;
            }
            entry.fn(args...);
        }
        if (--invoking_ == 0) Settle();
    }

private:
    struct Entry {
        ListenerId id = 0;
        ObjectId owner;
        Listener fn;
        bool live = true;
    };

    ListenerId Add(ObjectId owner, Listener listener) {
        if (!listener) return 0;
        const ListenerId id = nextId_++;
        (invoking_ > 0 ? added_ : entries_).push_back(Entry{id, owner, std::move(listener), true});
        return id;
    }
    static bool OwnerAlive(const Entry& entry) noexcept {
        return !entry.owner || LookupObject(entry.owner) != nullptr;
    }
    void Drop(Entry& entry) {
        entry.live = false;
        holes_ = true;
        if (invoking_ == 0) Settle();
    }
    void Settle() {
        if (holes_) {
            std::erase_if(entries_, [](const Entry& e) { return !e.live; });
            std::erase_if(added_, [](const Entry& e) { return !e.live; });
            holes_ = false;
        }
        for (Entry& entry : added_)
            entries_.push_back(std::move(entry));
        added_.clear();
    }

    std::vector<Entry> entries_;
    std::vector<Entry> added_;
    ListenerId nextId_ = 1;
    int invoking_ = 0;
    bool holes_ = false;
};

}  // namespace engine
