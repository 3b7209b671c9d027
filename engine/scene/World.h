// The world: every scene and object of a running game, its clock, routines and tweens.
//
// One World is current at a time (World::Current); the engine's static conveniences (singleton
// lookups, the game clock) act on it. Tests make a World per test.
//
// Lists and the rule for changing them while they are walked:
// - Each pass walks behaviours by update order, then creation (Component.h). The update list is
//   kept in that order: a behaviour that becomes live is appended, and the list is sorted again
//   (in place, allocating nothing) before the next pass that walks it.
// - Behaviours that become live during a pass are appended and take part from the next frame
//   (after their Start); behaviours that stop being live are blanked in place and the list is
//   compacted at the end of the frame.
// - Destroy() marks and defers to the end of the frame; DestroyImmediate() tears down at once and
//   must not be called on the behaviour that is running, except from its Awake.
// - Activation walks the changed subtree depth first, parents before children, components in
//   the order they were added, and re-checks every object after each hook, so hooks may switch
//   objects, add components or destroy them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"

namespace engine {

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    [[nodiscard]] static World* Current() noexcept;
    void MakeCurrent() noexcept;

    [[nodiscard]] Time& time() noexcept { return time_; }
    [[nodiscard]] const Time& time() const noexcept { return time_; }
    [[nodiscard]] RoutineScheduler& routines() noexcept { return routines_; }
    [[nodiscard]] TweenManager& tweens() noexcept { return tweens_; }
    [[nodiscard]] SceneManager& scenes() noexcept { return scenes_; }
    [[nodiscard]] const SceneManager& scenes() const noexcept { return scenes_; }

    // A new object under `parent`, or at the root of the scene being built (outside builds: the
    // active scene).
    GameObject& CreateObject(std::string name = "GameObject", Transform* parent = nullptr);
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    void DestroyImmediate(GameObject& object);
    void DestroyImmediate(Component& component);
    // Moves a root object into the scene that is never unloaded.
    void DontDestroyOnLoad(GameObject& object);

    // While a BuildScope is open, Awake and OnEnable of new components wait; they run, in the
    // order the components were added, when the outermost scope closes.
    class BuildScope {
    public:
        explicit BuildScope(World& world) noexcept : world_(world) { ++world_.buildDepth_; }
        ~BuildScope() { world_.EndBuild(); }
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        World& world_;
    };

    // Counts for lookups: not destroyed, and its scene not unloading.
    [[nodiscard]] static bool IsLive(const GameObject& object) noexcept;
    // The first T on an object active in the hierarchy, in creation order.
    template <class T>
    [[nodiscard]] T* FindObjectOfType() const noexcept;
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out) const;
    [[nodiscard]] std::size_t objectCount() const noexcept { return liveObjects_; }

    // Frame passes; engine/app/Loop.h runs them in order.
    void BeginFrame(double clockNow) noexcept { time_.BeginFrame(clockNow); }
    void FixedUpdatePass();
    void StartPass();
    void UpdatePass();
    void RoutinePass() { routines_.ResumeFramePass(); }
    void TweenPass() { tweens_.Step(time_.deltaTime(), time_.unscaledDeltaTime()); }
    void LateUpdatePass();
    void EndOfFramePass();

    // Application events, to every live behaviour.
    void BroadcastApplicationPause(bool paused);
    void BroadcastApplicationQuit();

private:
    friend class GameObject;
    friend class Transform;
    friend class SceneManager;
    friend class Behaviour;

    template <class Hook>
    void ForEachLiveBehaviour(Hook hook);

    // Engine-internal notifications.
    void HierarchyChanged(GameObject& object);
    void ComponentAdded(GameObject& object);
    // Inside a build: queues the object's walk for when the build ends, unless one to come
    // reaches it already.
    void QueueForBuild(GameObject& object);
    void EndBuild();
    void Register(std::unique_ptr<GameObject> object);
    void SetScene(GameObject& root, Scene& scene);

    // Brings every behaviour in the subtree of `root` in line with its object's activity.
    void Reconcile(GameObject& root);
    void ReconcileObject(GameObject& object);
    void ReconcileBehaviour(ObjectId behaviour);
    void UpdateActivity(GameObject& root);
    void SetLive(Behaviour& behaviour, bool live);
    void TearDown(GameObject& object);
    void RemoveComponent(Component& component);
    void CompactLists();
    // Before a pass walks the update list: drops its blanks and puts it in pass order.
    void SortUpdateList() noexcept;

    Time time_;
    RoutineScheduler routines_;
    TweenManager tweens_;
    SceneManager scenes_;

    std::vector<std::unique_ptr<GameObject>> objects_;  // creation order; null where destroyed
    std::size_t liveObjects_ = 0;
    std::vector<Behaviour*> updateList_;  // live behaviours; null where one left
    std::vector<Ref<Behaviour>> startQueue_;
    std::vector<ObjectId> destroyQueue_;
    std::vector<ObjectId> buildQueue_;
    std::vector<ObjectId> walkStack_;
    std::vector<ObjectId> subtree_;  // TearDown's objects, nested teardowns after the outer's
    std::vector<Ref<Behaviour>> broadcastScratch_;
    std::vector<std::unique_ptr<Component>> graveyard_;
    std::size_t buildCursor_ = 0;
    int buildDepth_ = 0;
    Scene* buildTarget_ = nullptr;
    bool listsDirty_ = false;
    bool updateOrderDirty_ = false;  // the update list may be out of pass order
};

template <class T>
T* World::FindObjectOfType() const noexcept {
    for (const auto& object : objects_) {
        if (!object || !object->activeInHierarchy() || !IsLive(*object)) continue;
        if (T* found = object->template GetComponent<T>()) return found;
    }
    return nullptr;
}

template <class T>
void World::FindObjectsOfType(std::vector<T*>& out) const {
    for (const auto& object : objects_) {
        if (!object || !object->activeInHierarchy() || !IsLive(*object)) continue;
        object->GetComponents(out);
    }
}

// Conveniences on the current world.
inline void Destroy(GameObject& object) {
    object.world().Destroy(object);
}
inline void Destroy(Component& component) {
    component.world().Destroy(component);
}
inline void DestroyImmediate(GameObject& object) {
    object.world().DestroyImmediate(object);
}
inline void DestroyImmediate(Component& component) {
    component.world().DestroyImmediate(component);
}

}  // namespace engine
