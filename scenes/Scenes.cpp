#include "scenes/Scenes.h"

#include "core/ObjectPooler.h"
#include "engine/scene/World.h"
#include "scenes/DemoScene.h"

namespace scenes {
namespace {

// The loader holds the app-wide managers; its scene loader and screens join it with the
// platform layer.
void BuildLoader(engine::World& world) {
    engine::GameObject& pooler = world.CreateObject("ObjectPooler");
    pooler.AddComponent<ZelvoGames::ObjectPooler>();
}

}  // namespace

void AddScenesToBuild(engine::SceneManager& scenes) {
    scenes.AddToBuild(std::string(kLoaderScene), BuildLoader);
    scenes.AddToBuild("demo", BuildDemo);
}

}  // namespace scenes
