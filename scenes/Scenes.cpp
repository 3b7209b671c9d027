#include "scenes/Scenes.h"

#include "ball/InputManager.h"
#include "core/ObjectPooler.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"
#include "scenes/DemoScene.h"
#include "scenes/SceneOptions.h"
#include "scenes/TrackScene.h"

namespace scenes {
namespace {

// The loader holds the app-wide managers; its scene loader and screens join it with the
// platform layer.
void BuildLoader(engine::World& world) {
    engine::GameObject& pooler = world.CreateObject("ObjectPooler");
    pooler.AddComponent<ZelvoGames::ObjectPooler>();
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
    scenes.AddToBuild("demo", BuildDemo);
    scenes.AddToBuild("track", BuildTrack);
}

}  // namespace scenes
