// The scene manager: the build's scene list, loads (immediate and in the background) and
// unloads, which begin at once and complete in the world's end-of-frame pass.
#include <algorithm>

#include "engine/debug/Log.h"
#include "engine/scene/World.h"

namespace engine {

// Registering a name again replaces its builder in place, so a name has at most one entry.
void SceneManager::AddToBuild(std::string name, SceneBuilder builder) {
    for (Entry& entry : build_) {
        if (entry.name == name) {
            entry.builder = std::move(builder);
            return;
        }
    }
    build_.push_back(Entry{std::move(name), std::move(builder)});
}

bool SceneManager::IsInBuild(std::string_view name) const noexcept {
    return std::any_of(build_.begin(), build_.end(),
                       [&](const Entry& e) { return e.name == name; });
}

// Each scene sits behind its own pointer, so references to it survive growth of scenes_.
Scene& SceneManager::CreateScene(std::string name) {
    scenes_.push_back(std::make_unique<Scene>(std::move(name), nextHandle_++));
    return *scenes_.back();
}

// Works in a fixed order: begin unloading the others, create the scene, choose the active one,
// then build. The new scene is therefore already listed as loaded while its builder runs.
Scene* SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    auto entry =
        std::find_if(build_.begin(), build_.end(), [&](const Entry& e) { return e.name == name; });
    if (entry == build_.end()) {
        Debug::LogError("Scene '" + std::string(name) +
                        "' couldn't be loaded because it has not been added to the build "
                        "settings.");
        return nullptr;
    }
    if (mode == LoadSceneMode::Single) {
        for (std::size_t i = 0; i < scenes_.size(); ++i) {
            Scene& old = *scenes_[i];
            if (&old != keepAlive_ && old.isLoaded()) UnloadSceneAsync(old);
        }
    }
    // The builder may add scenes to the build; keep our own copy of it.
    SceneBuilder builder = entry->builder;
    Scene& scene = CreateScene(std::string(name));
    // A single load takes over as active; an additive one does so only when there is no loaded
    // active scene.
    if (mode == LoadSceneMode::Single || active_ == nullptr || !active_->isLoaded()) {
        active_ = &scene;
    }
    {
        World::BuildScope build(world_);
        // Saving the outer target lets a builder load another scene and then go on filling its
        // own.
        Scene* outer = world_.buildTarget_;
        world_.buildTarget_ = &scene;
        if (builder) builder(world_);
        world_.buildTarget_ = outer;
    }
    return &scene;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name,
                                                             LoadSceneMode mode) {
    auto operation = std::make_shared<AsyncOperation>();
    if (!IsInBuild(name)) {
        Debug::LogError("Scene '" + std::string(name) +
                        "' couldn't be loaded because it has not been added to the build "
                        "settings.");
        // Nothing is queued for an unknown name: the operation is done at once, with progress
        // still 0, so a caller waiting on isDone does not hang.
        operation->isDone = true;
        return operation;
    }
    pendingLoads_.push_back(PendingLoad{std::string(name), mode, operation});
    return operation;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene& scene) {
    if (&scene == keepAlive_) {
        Debug::LogError("The DontDestroyOnLoad scene cannot be unloaded.");
        auto done = std::make_shared<AsyncOperation>();
        done->isDone = true;
        return done;
    }
    // A repeated request shares the first operation instead of starting over.
    if (scene.isUnloading()) return scene.unload_;
    // The state changes first because the search below relies on isLoaded() to pass over this
    // scene.
    scene.state_ = SceneState::Unloading;
    scene.unload_ = std::make_shared<AsyncOperation>();
    if (active_ == &scene) {
        active_ = nullptr;
        // The first loaded scene in load order takes over, or none. With A active and B loaded, a
        // single load of C unloads A, which makes B active, then B, which leaves none until C is
        // created.
        for (const auto& other : scenes_) {
            if (other->isLoaded() && other.get() != keepAlive_) {
                active_ = other.get();
                break;
            }
        }
    }
    // Switch the scene's objects off now, so that nothing finds them any more.
    for (std::size_t i = 0; i < world_.objects_.size(); ++i) {
        GameObject* object = world_.objects_[i].get();
        if (object == nullptr || object->scene_ != &scene || object->transform_.parent_) continue;
        world_.UpdateActivity(*object);
        world_.Reconcile(*object);
    }
    return scene.unload_;
}

void SceneManager::RunPendingLoads() {
    for (std::size_t i = 0; i < pendingLoads_.size(); ++i) {
        // The entry is moved out first because a builder may queue another load and so reallocate
        // the vector. The loop rereads the size, so that new load runs in this same pass.
        PendingLoad load = std::move(pendingLoads_[i]);
        LoadScene(load.name, load.mode);
        load.operation->progress = 1.0f;
        load.operation->isDone = true;
    }
    pendingLoads_.clear();
}

void SceneManager::FinishUnloads() {
    // Erasing shifts the next scene to position s, so s advances only past scenes that stay.
    for (std::size_t s = 0; s < scenes_.size();) {
        Scene& scene = *scenes_[s];
        if (!scene.isUnloading()) {
            ++s;
            continue;
        }
        // OnDestroy hooks may unparent objects of this scene into roots behind the walk: go
        // again until none is left, so that nothing outlives its scene.
        for (bool found = true; found;) {
            found = false;
            for (std::size_t i = 0; i < world_.objects_.size(); ++i) {
                GameObject* object = world_.objects_[i].get();
                if (object != nullptr && object->scene_ == &scene && !object->transform_.parent_) {
                    world_.DestroyImmediate(*object);
                    found = true;
                }
            }
        }
        // The operation is completed before the erase destroys the scene; callers keep it alive
        // through their own shared pointers.
        scene.unload_->progress = 1.0f;
        scene.unload_->isDone = true;
        scenes_.erase(scenes_.begin() + static_cast<std::ptrdiff_t>(s));
    }
}

int SceneManager::sceneCount() const noexcept {
    return static_cast<int>(std::count_if(scenes_.begin(), scenes_.end(), [&](const auto& s) {
        return s->isLoaded() && s.get() != keepAlive_;
    }));
}

// Applies the same filter as sceneCount(), so valid indexes run from 0 to that count minus one;
// others give nullptr. With A unloading and B and C loaded, index 1 gives C.
Scene* SceneManager::GetSceneAt(int index) const noexcept {
    int seen = 0;
    for (const auto& s : scenes_) {
        if (!s->isLoaded() || s.get() == keepAlive_) continue;
        if (seen++ == index) return s.get();
    }
    return nullptr;
}

// Copies of one scene share a name, and the earliest loaded wins. The keep-alive scene is not
// filtered out here.
Scene* SceneManager::GetSceneByName(std::string_view name) const noexcept {
    for (const auto& s : scenes_) {
        if (s->isLoaded() && s->name() == name) return s.get();
    }
    return nullptr;
}

bool SceneManager::SetActiveScene(Scene& scene) {
    if (!scene.isLoaded() || &scene == keepAlive_) return false;
    active_ = &scene;
    return true;
}

}  // namespace engine
