/*
 * Gives each object a slot on construction and takes it back on destruction through a free list.
 * Raising the generation on release makes ids handed out earlier stop matching. The slot array's
 * address and size are mirrored in two globals for the inline lookup.
 */
#include "engine/scene/Object.h"

#include <vector>

#include "engine/util/TypeName.h"

namespace engine {
namespace {

using Slot = detail::ObjectSlot;

struct Registry {
    std::vector<Slot> slots{Slot{}};  // slot 0 stays empty
    std::vector<std::uint32_t> free;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

namespace detail {
ObjectSlot* g_objectSlots = nullptr;
std::uint32_t g_objectSlotCount = 0;
}  // namespace detail

Object::Object() {
    Registry& registry = TheRegistry();
    std::uint32_t index = 0;
    if (!registry.free.empty()) {
        index = registry.free.back();
        registry.free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(registry.slots.size());
        registry.slots.emplace_back();
        // Growth may move the array, so the mirrored pointer must be refreshed; reusing a freed
        // slot moves nothing.
        detail::g_objectSlots = registry.slots.data();
        detail::g_objectSlotCount = static_cast<std::uint32_t>(registry.slots.size());
    }
    Slot& slot = registry.slots[index];
    slot.object = this;
    id_ = ObjectId{index, slot.generation};
}

Object::~Object() {
    Registry& registry = TheRegistry();
    Slot& slot = registry.slots[id_.index];
    slot.object = nullptr;
    ++slot.generation;
    registry.free.push_back(id_.index);
}

std::string_view Object::TypeName() const {
    return QualifiedTypeName(typeid(*this));
}

}  // namespace engine
