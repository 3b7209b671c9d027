// Components, and behaviours: the components the engine calls.
//
// Hooks of a Behaviour, in the order the engine calls them:
//   Awake      once, when its object is first active in the hierarchy (after a scene or prefab
//              build has wired every field)
//   OnEnable   each time it becomes enabled on an active object
//   Start      once, at the next frame's start pass, before its first Update
//   FixedUpdate / Update / LateUpdate   every frame while enabled (see engine/app/Loop.h)
//   OnDisable  each time it stops being enabled on an active object, or the object goes inactive
//   OnDestroy  once, when destroyed, if Awake ran
// OnEnable and OnDisable always alternate. Deactivating the object (not merely disabling the
// behaviour) and destroying it stop the behaviour's routines.
//
// Update order: within each of the FixedUpdate, Start, Update and LateUpdate passes behaviours run
// by their update order, lower first, and equal orders in the order the behaviours were created
// (not the order they were last enabled: a pooled object switched off and on keeps its place).
// It is a field of each behaviour, 0 unless the scene data sets another, so that the order of two
// behaviours is written where they are built rather than left to which was made first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/routine/Routine.h"
#include "engine/scene/Object.h"

namespace engine {

class Behaviour;
class Collider;
class GameObject;
class Transform;
class World;

class Component : public Object {
public:
    ~Component() override = default;

    [[nodiscard]] GameObject& gameObject() const noexcept { return *gameObject_; }
    [[nodiscard]] Transform& transform() const noexcept;
    [[nodiscard]] World& world() const noexcept;
    [[nodiscard]] const std::string& name() const noexcept;
    [[nodiscard]] const std::string& tag() const noexcept;
    [[nodiscard]] bool CompareTag(std::string_view tag) const noexcept;

    // "name (Type)", as logs show objects.
    [[nodiscard]] std::string ToString() const;

    // This component as a behaviour, or nullptr: what dynamic_cast<Behaviour*> gives, without
    // its cost on the paths that visit every component of a scene being built or unloaded.
    [[nodiscard]] Behaviour* AsBehaviour() noexcept;
    [[nodiscard]] const Behaviour* AsBehaviour() const noexcept;

protected:
    // Only GameObject::AddComponent constructs components; the object is reachable from the
    // constructor on.
    Component();

private:
    friend class Behaviour;
    GameObject* gameObject_;  // the owner, which outlives its components
    bool behaviour_ = false;  // set by Behaviour's constructor
};

class Behaviour : public Component {
public:
    ~Behaviour() override { behaviour_ = false; }  // what is left is a plain component

    // The user's switch. Whether the engine calls the behaviour also needs its object active.
    [[nodiscard]] bool enabled() const noexcept { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, awake and on an object active in the hierarchy: the engine calls it.
    [[nodiscard]] bool isActiveAndEnabled() const noexcept { return live_; }

    // See above. Set it while building, before the behaviour is enabled; a change while it is
    // live takes effect from the next pass.
    [[nodiscard]] int updateOrder() const noexcept { return updateOrder_; }
    void SetUpdateOrder(int order) noexcept;

    // Starts a routine owned by this behaviour. It runs at once up to its first wait. Fails with
    // an error line (returning an empty handle) when the object is inactive.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

protected:
    Behaviour();

private:
    friend class World;

    // The pass order: by update order, then creation.
    [[nodiscard]] bool RunsBefore(const Behaviour& other) const noexcept {
        return updateOrder_ != other.updateOrder_ ? updateOrder_ < other.updateOrder_
                                                  : creation_ < other.creation_;
    }

    int updateOrder_ = 0;
    std::uint64_t creation_ = 0;  // a count over the process, so later-made sort later

    bool enabled_ = true;
    bool awake_ = false;
    bool waking_ = false;  // inside its own Awake
    bool started_ = false;
    bool live_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;  // OnDestroy has run; awaiting removal
    // Has started a routine, so the scheduler may hold some of its own: only then do the
    // world's switch-offs and teardowns ask it to stop them (most behaviours never start one).
    bool startedRoutine_ = false;
    std::size_t updateSlot_ = 0;  // index in the world's update list while live
};

inline Behaviour* Component::AsBehaviour() noexcept {
    return behaviour_ ? static_cast<Behaviour*>(this) : nullptr;
}
inline const Behaviour* Component::AsBehaviour() const noexcept {
    return behaviour_ ? static_cast<const Behaviour*>(this) : nullptr;
}

}  // namespace engine
