#include "scenes/Scenes.h"

#include "ball/InputManager.h"
#include "core/LoadingManager.h"
#include "economy/BZUserDataManager.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"
#include "scenes/DemoScene.h"
#include "scenes/GameScene.h"
#include "scenes/SceneOptions.h"
#include "scenes/TrackScene.h"
#include "services/AdsManager.h"
#include "services/AdsManagerInfo.h"
#include "services/GameServicesManager.h"

namespace scenes {
namespace {

// The loader stays for the app's whole life: its scene loader, the player data and the service
// managers, which register when created and outlive every scene load. The loader then brings in
// the game scene.
void BuildLoader(engine::World& world) {
    world.CreateObject("PlayerData").AddComponent<ZelvoGames::BZUserDataManager>();
    world.CreateObject("AdsManager").AddComponent<ZelvoGames::AdsManager>();
    world.CreateObject("AdsManagerInfo").AddComponent<ZelvoGames::AdsManagerInfo>();
    world.CreateObject("GameServicesManager").AddComponent<ZelvoGames::GameServicesManager>();
    auto& loader =
        world.CreateObject("LoadingManager").AddComponent<ZelvoGames::BZLoadingManager>();
    loader.InitialScene = std::string(kGameScene);
}

}  // namespace

SceneOptions& Options() noexcept {
    static SceneOptions options;
    return options;
}

void AddScenesToBuild(engine::SceneManager& scenes) {
    // The touch reader asks the UI whether a finger is on a control.
    ZelvoGames::InputManager::PointerOverUi = [](int fingerId) {
        const engine::EventSystem* events = engine::EventSystem::current();
        return events != nullptr && events->IsPointerOverGameObject(fingerId);
    };
    scenes.AddToBuild(std::string(kLoaderScene), BuildLoader);
    scenes.AddToBuild(std::string(kGameScene), BuildGame);
    scenes.AddToBuild("demo", BuildDemo);
    scenes.AddToBuild("track", BuildTrack);
}

}  // namespace scenes
