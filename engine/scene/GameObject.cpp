#include "engine/scene/GameObject.h"

#include <cassert>

#include "engine/debug/Log.h"
#include "engine/scene/World.h"
#include "engine/util/TypeName.h"

namespace engine {

// Component.

Component::Component() : gameObject_(GameObject::ConstructingOwner()) {
    assert(gameObject_ != nullptr && "components are made by GameObject::AddComponent only");
}

Transform& Component::transform() const noexcept {
    return gameObject_->transform();
}
World& Component::world() const noexcept {
    return gameObject_->world();
}
const std::string& Component::name() const noexcept {
    return gameObject_->name();
}
const std::string& Component::tag() const noexcept {
    return gameObject_->tag();
}
bool Component::CompareTag(std::string_view tag) const noexcept {
    return gameObject_->CompareTag(tag);
}

std::string Component::ToString() const {
    return gameObject_->name() + " (" + std::string(ShortTypeName(typeid(*this))) + ")";
}

// Behaviour.

namespace {
std::uint64_t g_behavioursMade = 0;  // never reset: only the order of two counts matters
}  // namespace

Behaviour::Behaviour() : creation_(++g_behavioursMade) {
    behaviour_ = true;
}

void Behaviour::SetUpdateOrder(int order) noexcept {
    if (updateOrder_ == order) return;
    updateOrder_ = order;
    if (live_) world().updateOrderDirty_ = true;
}

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    GameObject& object = gameObject();
    if (!awake_ || destroyed_) return;  // the pending build or Awake will take it into account
    object.world().ReconcileBehaviour(Id());
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    if (destroyed_) {
        Debug::LogError("A routine cannot be started on '" + name() +
                        "': its behaviour has been destroyed.");
        return {};
    }
    if (!gameObject().activeInHierarchy()) {
        Debug::LogError("Coroutine couldn't be started because the game object '" + name() +
                        "' is inactive!");
        return {};
    }
    startedRoutine_ = true;
    return world().routines().Start(std::move(routine), Id());
}

void Behaviour::StopRoutine(RoutineHandle handle) {
    world().routines().Stop(handle);
}

void Behaviour::StopAllRoutines() {
    world().routines().StopAll(Id());
}

// GameObject.

GameObject*& GameObject::ConstructingOwner() noexcept {
    static GameObject* owner = nullptr;
    return owner;
}

GameObject::GameObject(World& world, std::string name)
    : world_(&world), name_(std::move(name)), transform_(*this) {
    // Room for the few components most objects carry (a mesh and its renderer, a behaviour or
    // two), so adding them allocates once rather than once per growth.
    components_.reserve(4);
}

GameObject::~GameObject() {
    // The world has run every hook already; only storage goes here.
    components_.clear();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    world_->HierarchyChanged(*this);
}

void GameObject::Adopt(std::unique_ptr<Component> component) {
    components_.push_back(std::move(component));
    world_->ComponentAdded(*this);
}

std::string GameObject::ToString() const {
    if (components_.empty()) return name_ + " (GameObject)";
    return name_ + " (" + std::string(ShortTypeName(typeid(*components_.front()))) + ")";
}

}  // namespace engine
