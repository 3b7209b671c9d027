#include "engine/scene/World.h"

#include <algorithm>
#include <cmath>

#include "engine/debug/Log.h"

namespace engine {
namespace {

World* g_current = nullptr;

GameObject* LookupGameObject(ObjectId id) noexcept {
    // Ids pushed on the walk stacks are always GameObjects'.
    return static_cast<GameObject*>(LookupObject(id));
}

}  // namespace

World::World() : routines_(time_), scenes_(*this) {
    if (g_current == nullptr) g_current = this;
    objects_.reserve(256);
    updateList_.reserve(256);
    startQueue_.reserve(64);
    destroyQueue_.reserve(64);
    buildQueue_.reserve(64);
    walkStack_.reserve(256);
    subtree_.reserve(256);
    broadcastScratch_.reserve(256);
}

World::~World() {
    // Every object gets its OnDisable and OnDestroy, scene by scene, before storage goes.
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        GameObject* object = objects_[i].get();
        if (object != nullptr && object->transform_.parent_ == nullptr) DestroyImmediate(*object);
    }
    routines_.StopEverything();
    tweens_.KillAll();
    if (g_current == this) g_current = nullptr;
}

World* World::Current() noexcept {
    return g_current;
}
void World::MakeCurrent() noexcept {
    g_current = this;
}

bool World::IsLive(const GameObject& object) noexcept {
    return !object.destroying_ && object.scene_ != nullptr && !object.scene_->isUnloading();
}

// Objects.

GameObject& World::CreateObject(std::string name, Transform* parent) {
    if (parent != nullptr && &parent->gameObject().world() != this) {
        Debug::LogError("'" + name + "' cannot be made under a parent of another world.");
        parent = nullptr;
    }
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& object = *owned;
    Register(std::move(owned));
    if (parent != nullptr) {
        object.scene_ = parent->gameObject().scene_;
        object.transform_.parent_ = parent;
        parent->children_.push_back(&object.transform_);
    } else if (buildTarget_ != nullptr) {
        object.scene_ = buildTarget_;
    } else {
        if (scenes_.active_ == nullptr) scenes_.active_ = &scenes_.CreateScene("Untitled");
        object.scene_ = scenes_.active_;
    }
    UpdateActivity(object);
    return object;
}

void World::Register(std::unique_ptr<GameObject> object) {
    object->slot_ = objects_.size();
    objects_.push_back(std::move(object));
    ++liveObjects_;
}

void World::Destroy(GameObject& object) {
    if (object.isDestroyed()) return;
    object.destroyQueued_ = true;
    destroyQueue_.push_back(object.Id());
}

void World::Destroy(Component& component) {
    destroyQueue_.push_back(component.Id());
}

void World::DestroyImmediate(GameObject& object) {
    if (object.destroying_) return;
    TearDown(object);
}

void World::DestroyImmediate(Component& component) {
    if (Behaviour* behaviour = component.AsBehaviour()) {
        if (behaviour->destroyed_) return;
        const ObjectId id = behaviour->Id();
        const bool startedRoutine = behaviour->startedRoutine_;
        if (behaviour->live_) SetLive(*behaviour, false);
        if (startedRoutine) routines_.StopAll(id);
        if (LookupObject(id) == nullptr) return;
        behaviour->destroyed_ = true;
        if (behaviour->awake_) behaviour->OnDestroy();
        if (LookupObject(id) == nullptr) return;
    }
    RemoveComponent(component);
}

void World::RemoveComponent(Component& component) {
    auto& list = component.gameObject().components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const std::unique_ptr<Component>& c) {
        return c.get() == &component;
    });
    if (it == list.end()) return;
    Behaviour* behaviour = component.AsBehaviour();
    if (behaviour != nullptr && behaviour->waking_) {
        // Destroyed from inside its own Awake: AddComponent is still to return a reference to
        // it. Its storage goes at the end of the frame.
        graveyard_.push_back(std::move(*it));
        listsDirty_ = true;
    }
    list.erase(it);
}

void World::TearDown(GameObject& root) {
    // 1. Mark the subtree and switch it off: OnDisable, routines stopped.
    const std::size_t base = walkStack_.size();
    // This teardown's objects are subtree_[first, end); hooks that tear down others meanwhile
    // append theirs after it and take them off again before they return.
    const std::size_t first = subtree_.size();
    walkStack_.push_back(root.Id());
    while (walkStack_.size() > base) {
        GameObject* object = LookupGameObject(walkStack_.back());
        walkStack_.pop_back();
        if (object == nullptr) continue;
        object->destroying_ = true;
        subtree_.push_back(object->Id());
        const auto& children = object->transform_.children_;
        for (std::size_t i = children.size(); i-- > 0;) {
            walkStack_.push_back(children[i]->gameObject().Id());
        }
    }
    // Objects of an unloading scene were all switched off, and their behaviours disabled, when
    // it began to unload, and none can come on again (World::UpdateActivity keeps every object of
    // such a scene off): walking the subtree once more would find nothing to disable. A scene's
    // unload tears down every object it had, so the walk saved is the one that cost most.
    const bool switchedOff =
        !root.activeInHierarchy_ && root.scene_ != nullptr && root.scene_->isUnloading();
    UpdateActivity(root);
    if (!switchedOff) Reconcile(root);

    const std::size_t end = subtree_.size();

    // 2. OnDestroy, parents before children.
    for (std::size_t k = first; k < end; ++k) {
        const ObjectId id = subtree_[k];
        GameObject* object = LookupGameObject(id);
        if (object == nullptr) continue;
        for (std::size_t i = 0; i < object->components_.size(); ++i) {
            Behaviour* behaviour = object->components_[i]->AsBehaviour();
            if (behaviour == nullptr || behaviour->destroyed_) continue;
            // Never so after the walk above, nor for a switched-off scene's objects; a
            // behaviour is disabled before it is destroyed whatever happened.
            if (behaviour->live_) SetLive(*behaviour, false);
            behaviour->destroyed_ = true;
            if (behaviour->startedRoutine_) routines_.StopAll(behaviour->Id());
            if (behaviour->awake_) behaviour->OnDestroy();
            if (LookupObject(id) == nullptr) break;
        }
    }

    // 3. Storage, children before parents.
    for (std::size_t k = end; k-- > first;) {
        GameObject* object = LookupGameObject(subtree_[k]);
        if (object == nullptr) continue;
        object->transform_.DetachFromParent();
        for (Transform* child : object->transform_.children_)
            child->parent_ = nullptr;
        object->transform_.children_.clear();
        const std::size_t slot = object->slot_;
        objects_[slot].reset();
        --liveObjects_;
        listsDirty_ = true;
    }
    subtree_.resize(first);
}

void World::DontDestroyOnLoad(GameObject& object) {
    if (object.transform_.parent_ != nullptr) {
        Debug::LogWarning("DontDestroyOnLoad only works for root GameObjects ('" + object.name() +
                          "' has a parent).");
        return;
    }
    if (scenes_.keepAlive_ == nullptr)
        scenes_.keepAlive_ = &scenes_.CreateScene("DontDestroyOnLoad");
    SetScene(object, *scenes_.keepAlive_);
    UpdateActivity(object);
    if (buildDepth_ > 0) {
        QueueForBuild(object);
    } else {
        Reconcile(object);
    }
}

void World::SetScene(GameObject& root, Scene& scene) {
    const std::size_t base = walkStack_.size();
    walkStack_.push_back(root.Id());
    while (walkStack_.size() > base) {
        GameObject* object = LookupGameObject(walkStack_.back());
        walkStack_.pop_back();
        if (object == nullptr) continue;
        object->scene_ = &scene;
        for (Transform* child : object->transform_.children_) {
            walkStack_.push_back(child->gameObject().Id());
        }
    }
}

// Activity.

void World::HierarchyChanged(GameObject& object) {
    Transform* parent = object.transform_.parent_;
    if (parent != nullptr && parent->gameObject().scene_ != object.scene_) {
        SetScene(object, *parent->gameObject().scene_);
    }
    UpdateActivity(object);
    if (buildDepth_ > 0) {
        QueueForBuild(object);
    } else {
        Reconcile(object);
    }
}

void World::ComponentAdded(GameObject& object) {
    if (buildDepth_ > 0) {
        QueueForBuild(object);
        return;
    }
    ReconcileObject(object);
}

void World::QueueForBuild(GameObject& object) {
    // An object whose own walk, or an ancestor's, is still to come in this build needs no walk
    // of its own: that walk reaches it and finds it as it is then. The walk it would have had
    // comes later still and would find nothing left to do, since whatever changes in between
    // outside a build is reconciled at once, and within one is queued anew. A prefab's tree
    // then is walked once, not once more for each object given a component.
    for (const Transform* t = &object.transform_; t != nullptr; t = t->parent_) {
        if (t->gameObject().buildQueued_) return;
    }
    object.buildQueued_ = true;
    buildQueue_.push_back(object.Id());
}

void World::EndBuild() {
    if (--buildDepth_ > 0) return;
    // Hooks run here may open and close builds of their own; those carry on this same queue.
    while (buildCursor_ < buildQueue_.size()) {
        const ObjectId id = buildQueue_[buildCursor_++];
        if (GameObject* object = LookupGameObject(id)) {
            object->buildQueued_ = false;
            Reconcile(*object);
        }
    }
    buildQueue_.clear();
    buildCursor_ = 0;
}

void World::UpdateActivity(GameObject& root) {
    const std::size_t base = walkStack_.size();
    walkStack_.push_back(root.Id());
    while (walkStack_.size() > base) {
        GameObject* object = LookupGameObject(walkStack_.back());
        walkStack_.pop_back();
        if (object == nullptr) continue;
        const Transform* parent = object->transform_.parent_;
        const bool parentActive = parent != nullptr
                                      ? parent->gameObject().activeInHierarchy_
                                      : object->scene_ != nullptr && !object->scene_->isUnloading();
        const bool active = object->activeSelf_ && !object->destroying_ && parentActive;
        // Below an unchanged object nothing changes either.
        if (active == object->activeInHierarchy_ && object != &root) continue;
        object->activeInHierarchy_ = active;
        for (Transform* child : object->transform_.children_) {
            walkStack_.push_back(child->gameObject().Id());
        }
    }
}

void World::Reconcile(GameObject& root) {
    const std::size_t base = walkStack_.size();
    walkStack_.push_back(root.Id());
    while (walkStack_.size() > base) {
        const ObjectId id = walkStack_.back();
        walkStack_.pop_back();
        GameObject* object = LookupGameObject(id);
        if (object == nullptr) continue;
        ReconcileObject(*object);
        object = LookupGameObject(id);  // a hook may have destroyed it
        if (object == nullptr) continue;
        const auto& children = object->transform_.children_;
        for (std::size_t i = children.size(); i-- > 0;) {
            walkStack_.push_back(children[i]->gameObject().Id());
        }
    }
}

void World::ReconcileObject(GameObject& object) {
    const ObjectId objectId = object.Id();
    std::size_t i = 0;
    while (i < object.components_.size()) {
        Component* component = object.components_[i].get();
        const ObjectId componentId = component->Id();
        if (const Behaviour* behaviour = component->AsBehaviour()) {
            if (!object.activeInHierarchy_ && behaviour->startedRoutine_)
                routines_.StopAll(componentId);
            ReconcileBehaviour(componentId);
        }
        if (LookupObject(objectId) == nullptr) return;
        // Step on unless this component went away and the next one slid into its place.
        if (i < object.components_.size() && object.components_[i]->Id() == componentId) ++i;
    }
}

void World::ReconcileBehaviour(ObjectId id) {
    auto* behaviour = static_cast<Behaviour*>(LookupObject(id));
    if (behaviour == nullptr || behaviour->destroyed_) return;
    GameObject& object = behaviour->gameObject();
    if (!object.activeInHierarchy_) {
        if (behaviour->live_) SetLive(*behaviour, false);
        return;
    }
    // Hooks that re-enter here from inside Awake (a reparenting, DontDestroyOnLoad) must not
    // enable the behaviour before its Awake has returned.
    if (behaviour->waking_) return;
    if (!behaviour->awake_) {
        behaviour->awake_ = true;
        behaviour->waking_ = true;
        behaviour->Awake();
        behaviour = static_cast<Behaviour*>(LookupObject(id));
        if (behaviour == nullptr) return;
        behaviour->waking_ = false;
        if (behaviour->destroyed_) return;
        if (!behaviour->gameObject().activeInHierarchy_) return;
    }
    const bool live = behaviour->enabled_;
    if (live != behaviour->live_) SetLive(*behaviour, live);
}

void World::SetLive(Behaviour& behaviour, bool live) {
    behaviour.live_ = live;
    if (live) {
        // Appended in order needs no sort: the common case of a scene built once.
        if (!updateList_.empty() &&
            (updateList_.back() == nullptr || !updateList_.back()->RunsBefore(behaviour)))
            updateOrderDirty_ = true;
        behaviour.updateSlot_ = updateList_.size();
        updateList_.push_back(&behaviour);
        if (!behaviour.started_ && !behaviour.startQueued_) {
            behaviour.startQueued_ = true;
            startQueue_.emplace_back(behaviour);
        }
        behaviour.OnEnable();
    } else {
        updateList_[behaviour.updateSlot_] = nullptr;
        listsDirty_ = true;
        behaviour.OnDisable();
    }
}

// Frame passes.

void World::SortUpdateList() noexcept {
    if (!updateOrderDirty_) return;
    updateOrderDirty_ = false;
    std::size_t kept = 0;
    for (Behaviour* b : updateList_) {
        if (b != nullptr) updateList_[kept++] = b;
    }
    updateList_.resize(kept);
    // Keys are unique (creation counts are), so an unstable sort gives the one order, and
    // std::sort needs no buffer.
    std::sort(updateList_.begin(), updateList_.end(),
              [](const Behaviour* a, const Behaviour* b) { return a->RunsBefore(*b); });
    for (std::size_t i = 0; i < updateList_.size(); ++i)
        updateList_[i]->updateSlot_ = i;
}

void World::FixedUpdatePass() {
    SortUpdateList();
    // Enough steps for the longest frame, and never an unbounded number.
    const int cap = static_cast<int>(std::clamp(
        std::ceil(static_cast<double>(time_.maximumDeltaTime()) / time_.fixedDeltaTime()), 1.0,
        1000.0));
    for (int step = 0; step < cap && time_.FixedStepDue(); ++step) {
        time_.BeginFixedStep();
        const std::size_t count = updateList_.size();
        for (std::size_t i = 0; i < count; ++i) {
            Behaviour* b = updateList_[i];
            if (b != nullptr && b->started_) b->FixedUpdate();
        }
        time_.EndFixedStep();
    }
}

void World::StartPass() {
    // Behaviours enabled by a Start get theirs in this same pass, after the batch that enabled
    // them; each batch runs in pass order (gone ones first, where they are skipped).
    const auto before = [](const Ref<Behaviour>& a, const Ref<Behaviour>& b) {
        const Behaviour* x = a.Get();
        const Behaviour* y = b.Get();
        if (x == nullptr || y == nullptr) return x == nullptr && y != nullptr;
        return x->RunsBefore(*y);
    };
    std::size_t begin = 0;
    while (begin < startQueue_.size()) {
        const std::size_t end = startQueue_.size();
        std::sort(startQueue_.begin() + static_cast<std::ptrdiff_t>(begin),
                  startQueue_.begin() + static_cast<std::ptrdiff_t>(end), before);
        for (std::size_t i = begin; i < end; ++i) {
            Behaviour* b = startQueue_[i].Get();
            if (b == nullptr) continue;
            b->startQueued_ = false;
            if (b->live_ && !b->started_) {
                b->started_ = true;
                b->Start();
            }
        }
        begin = end;
    }
    startQueue_.clear();
}

void World::UpdatePass() {
    SortUpdateList();
    const std::size_t count = updateList_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = updateList_[i];
        if (b != nullptr && b->started_) b->Update();
    }
}

void World::LateUpdatePass() {
    SortUpdateList();
    const std::size_t count = updateList_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = updateList_[i];
        if (b != nullptr && b->started_) b->LateUpdate();
    }
}

void World::EndOfFramePass() {
    routines_.ResumeEndOfFramePass();
    for (std::size_t i = 0; i < destroyQueue_.size(); ++i) {
        Object* target = LookupObject(destroyQueue_[i]);
        if (target == nullptr) continue;
        if (auto* object = dynamic_cast<GameObject*>(target)) {
            DestroyImmediate(*object);
        } else {
            DestroyImmediate(*static_cast<Component*>(target));
        }
    }
    destroyQueue_.clear();
    scenes_.RunPendingLoads();
    scenes_.FinishUnloads();
    CompactLists();
}

void World::CompactLists() {
    if (!listsDirty_) return;
    listsDirty_ = false;
    graveyard_.clear();
    std::size_t kept = 0;
    for (Behaviour* b : updateList_) {
        if (b == nullptr) continue;
        b->updateSlot_ = kept;
        updateList_[kept++] = b;
    }
    updateList_.resize(kept);
    kept = 0;
    for (auto& object : objects_) {
        if (!object) continue;
        object->slot_ = kept;
        objects_[kept++] = std::move(object);
    }
    objects_.resize(kept);
}

template <class Hook>
void World::ForEachLiveBehaviour(Hook hook) {
    // A snapshot, so that hooks may switch objects on and off.
    broadcastScratch_.clear();
    for (Behaviour* b : updateList_) {
        if (b != nullptr) broadcastScratch_.emplace_back(*b);
    }
    for (const Ref<Behaviour>& ref : broadcastScratch_) {
        if (Behaviour* b = ref.Get(); b != nullptr && b->live_) hook(*b);
    }
}

void World::BroadcastApplicationPause(bool paused) {
    ForEachLiveBehaviour([paused](Behaviour& b) { b.OnApplicationPause(paused); });
}

void World::BroadcastApplicationQuit() {
    ForEachLiveBehaviour([](Behaviour& b) { b.OnApplicationQuit(); });
}

}  // namespace engine
