/*
 * Starts the app's scenes and swaps the content scene. Start runs the virtual Initialize, which
 * loads or adopts the first content scene, then adds the permanent scenes. PreviousScene carries
 * the name of the current content scene from there to LoadScene, which unloads that scene, loads
 * the requested one and records its name. BZLoadingManager puts touch and haptic set-up in front
 * of the first load.
 */
#include "core/LoadingManager.h"

#include "core/ZelvoHapticManager.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"

namespace ZelvoGames {
namespace Obsolete {

void LoadingManager::Awake() {
    engine::Application::targetFrameRate = 60;
    engine::Application::neverSleep = true;
    engine::Application::simulateMouseWithTouches = false;
}

void LoadingManager::Start() {
    // Must come before the permanent scenes: LoadInitialScene takes a scene count of 1 to mean the
    // loader is alone, and would otherwise adopt another scene.
    Initialize();
    for (const std::string& scene : PermanentScenes) {
        world().scenes().LoadScene(scene, engine::LoadSceneMode::Additive);
    }
}

void LoadingManager::Initialize() {
    LoadInitialScene();
}

void LoadingManager::LoadInitialScene() {
    LoadingManager* loader = Instance();
    if (loader == nullptr) return;
    engine::SceneManager& scenes = loader->world().scenes();
    if (scenes.sceneCount() == 1) {
        if (loader->LoadAsync) {
            auto load =
                scenes.LoadSceneAsync(loader->InitialScene, engine::LoadSceneMode::Additive);
            loader->StartRoutine(loader->WaitForLoad(std::move(load)));
        } else {
            scenes.LoadScene(loader->InitialScene, engine::LoadSceneMode::Additive);
        }
        loader->PreviousScene = loader->InitialScene;
        return;
    }
    // Started from a content scene: adopt it.
    if (const engine::Scene* second = scenes.GetSceneAt(1)) loader->PreviousScene = second->name();
}

engine::Routine LoadingManager::WaitForLoad(std::shared_ptr<engine::AsyncOperation> load) {
    while (!load->isDone)
        co_await engine::NextFrame{};
}

void LoadingManager::LoadScene(const std::string& name) {
    engine::SceneManager& scenes = world().scenes();
    // The old copy starts unloading first, so that nothing in the new scene, not even its
    // Awake, can find the old scene's managers; its objects go at the end of the frame.
    engine::Scene* previous = scenes.GetSceneByName(PreviousScene);
    if (previous != nullptr) scenes.UnloadSceneAsync(*previous);
    scenes.LoadScene(name, engine::LoadSceneMode::Additive);
    PreviousScene = name;
}

}  // namespace Obsolete

BZLoadingManager* BZLoadingManager::Instance() {
    // The cast gives null for a missing loader as well as for one of another class.
    return dynamic_cast<BZLoadingManager*>(Obsolete::LoadingManager::Instance());
}

void BZLoadingManager::Initialize() {
    engine::Application::multiTouchEnabled = false;
    engine::Input::SetMultiTouchEnabled(false);
    Haptic::ZelvoHapticManager::iOSInitializeHaptics();
    Obsolete::LoadingManager::Initialize();
}

void LoadingIndicator::Update() {
    // Scaling by deltaTime keeps the speed independent of the frame rate: a frame of 1/60 s turns
    // the icon 10 degrees.
    transform().Rotate({0.0f, 0.0f, kDegreesPerSecond * world().time().deltaTime()});
}

}  // namespace ZelvoGames
