// Scenes: named sets of root objects, loaded from builder functions and unloaded as a whole.
//
// A scene is "in the build" when a builder is registered for its name. Loading runs the builder
// with the new scene as the target of every object it creates; Awake of the built objects runs
// once the builder has returned, so builders may wire fields freely after AddComponent. Unloading
// begins at once (the scene's objects go inactive, their routines stop, lookups and singletons no
// longer see them) and completes in the background pass at the end of the frame.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class World;

enum class LoadSceneMode { Single, Additive };
enum class SceneState { Loaded, Unloading };

struct AsyncOperation {
    bool isDone = false;
    float progress = 0.0f;
};

class Scene {
public:
    Scene(std::string name, int handle) : name_(std::move(name)), handle_(handle) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    [[nodiscard]] const std::string& name() const noexcept { return name_; }
    [[nodiscard]] int handle() const noexcept { return handle_; }
    [[nodiscard]] SceneState state() const noexcept { return state_; }
    [[nodiscard]] bool isLoaded() const noexcept { return state_ == SceneState::Loaded; }
    [[nodiscard]] bool isUnloading() const noexcept { return state_ == SceneState::Unloading; }

private:
    friend class World;
    friend class SceneManager;
    std::string name_;
    int handle_;
    SceneState state_ = SceneState::Loaded;
    std::shared_ptr<AsyncOperation> unload_;
};

using SceneBuilder = std::function<void(World&)>;

class SceneManager {
public:
    explicit SceneManager(World& world) : world_(world) {}

    // The build's scene list.
    void AddToBuild(std::string name, SceneBuilder builder);
    [[nodiscard]] bool IsInBuild(std::string_view name) const noexcept;

    // Loads a fresh copy now. Single first begins unloading every other loaded scene. A name that
    // is not in the build logs an error and loads nothing.
    Scene* LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    // Loads in the end-of-frame pass; the operation is done from then on.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                   LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene& scene);

    // Loaded scenes (not unloading), in load order; the keep-alive scene is not counted.
    [[nodiscard]] int sceneCount() const noexcept;
    [[nodiscard]] Scene* GetSceneAt(int index) const noexcept;
    [[nodiscard]] Scene* GetSceneByName(std::string_view name) const noexcept;
    [[nodiscard]] Scene* GetActiveScene() const noexcept { return active_; }
    bool SetActiveScene(Scene& scene);

private:
    friend class World;
    struct Entry {
        std::string name;
        SceneBuilder builder;
    };
    struct PendingLoad {
        std::string name;
        LoadSceneMode mode;
        std::shared_ptr<AsyncOperation> operation;
    };

    Scene& CreateScene(std::string name);
    void RunPendingLoads();
    void FinishUnloads();

    World& world_;
    std::vector<Entry> build_;
    std::vector<std::unique_ptr<Scene>> scenes_;  // in load order
    std::vector<PendingLoad> pendingLoads_;
    Scene* active_ = nullptr;
    Scene* keepAlive_ = nullptr;  // "DontDestroyOnLoad"
    int nextHandle_ = 1;
};

}  // namespace engine
