// Identity of engine objects, and the weak references between them.
//
// Every GameObject and Component registers in one process-wide table of slots. A Ref<T> is a slot
// index and a generation: once its target is destroyed the slot's generation moves on and the Ref
// reads as none ("destroyed counts as none"). Refs never own and never dangle; nothing else should
// hold a pointer to another object across frames.
//
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

namespace engine {

struct ObjectId {
    std::uint32_t index = 0;  // slot 0 is never used, so a default id is none
    std::uint32_t generation = 0;

    [[nodiscard]] explicit operator bool() const noexcept { return index != 0; }
    friend bool operator==(ObjectId, ObjectId) noexcept = default;
};

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    [[nodiscard]] ObjectId Id() const noexcept { return id_; }
    // The dotted, namespace-qualified name of the concrete class.
    [[nodiscard]] std::string_view TypeName() const;

protected:
    Object();

private:
    ObjectId id_;
};

namespace detail {
// The table's storage, for the inline lookup below: a Ref is read everywhere (every hook, every
// walk of the scene), so reading it must cost a few loads and no call. Object.cpp alone writes it.
struct ObjectSlot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};
extern ObjectSlot* g_objectSlots;
extern std::uint32_t g_objectSlotCount;
}  // namespace detail

// The live object behind an id, or nullptr once it is destroyed.
[[nodiscard]] inline Object* LookupObject(ObjectId id) noexcept {
    // Slot 0 is never handed out and its generation never matches a real id's, so a default id
    // reads as none without a test of its own.
    if (id.index >= detail::g_objectSlotCount) return nullptr;
    const detail::ObjectSlot& slot = detail::g_objectSlots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

template <class T>
class Ref {
public:
    Ref() noexcept = default;
    Ref(std::nullptr_t) noexcept {}  // NOLINT: reads like a pointer
    Ref(T* target) noexcept : id_(target != nullptr ? target->Id() : ObjectId{}) {}  // NOLINT
    Ref(T& target) noexcept : id_(target.Id()) {}                                    // NOLINT
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) noexcept : id_(other.Id()) {}  // NOLINT: upcast

    [[nodiscard]] T* Get() const noexcept { return static_cast<T*>(LookupObject(id_)); }
    [[nodiscard]] explicit operator bool() const noexcept { return Get() != nullptr; }
    T* operator->() const noexcept { return Get(); }
    T& operator*() const noexcept { return *Get(); }

    [[nodiscard]] ObjectId Id() const noexcept { return id_; }
    void Reset() noexcept { id_ = {}; }

    // Same target (both none counts as the same).
    friend bool operator==(const Ref& a, const Ref& b) noexcept { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) noexcept { return a.Get() == b; }

private:
    ObjectId id_;
};

}  // namespace engine
