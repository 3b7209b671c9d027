// The scene loader: the loader scene's manager, alive for the whole app. It fixes the app-wide
// frame and input settings, loads the permanent scenes and the first content scene on top of
// itself, and later swaps the content scene (a restart reloads the game scene through it).
#pragma once

#include <string>
#include <vector>

#include "core/MonoSingleton.h"

namespace ZelvoGames {
namespace Obsolete {

class LoadingManager : public MonoSingleton<LoadingManager> {
public:
    std::vector<std::string> PermanentScenes;
    std::string InitialScene = "Menu";
    std::string PreviousScene;
    bool LoadAsync = false;

    // Replaces the current content scene by `name` (a fresh copy when it is the same scene).
    virtual void LoadScene(const std::string& name);
    // Loads the first content scene when the loader is alone; otherwise adopts the scene that
    // is already there.
    static void LoadInitialScene();

protected:
    void Awake() override;  // replaces the singleton's own: found on first access
    void Start() override;
    virtual void Initialize();

private:
    engine::Routine WaitForLoad(std::shared_ptr<engine::AsyncOperation> load);
};

}  // namespace Obsolete

class BZLoadingManager final : public Obsolete::LoadingManager {
public:
    // The loader, when it is the game's own kind; none otherwise.
    [[nodiscard]] static BZLoadingManager* Instance();

protected:
    void Initialize() override;
};

// The spinning icon of waiting screens.
class LoadingIndicator final : public ZGBehaviour {
public:
    static constexpr float kDegreesPerSecond = 600.0f;

protected:
    void Update() override;
};

}  // namespace ZelvoGames
