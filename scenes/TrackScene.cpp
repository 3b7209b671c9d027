// "track": one level's first segment laid by the road factory, with its rings, seen from above
// and behind its start, for looking at the road (--level N picks the level).
#include "scenes/TrackScene.h"

#include "core/ObjectPooler.h"
#include "engine/debug/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderers.h"
#include "engine/scene/World.h"
#include "game/DesignerData.h"
#include "game/GameDifficultyHandler.h"
#include "game/GameManager.h"
#include "game/StoredLevel.h"
#include "scenes/SceneOptions.h"
#include "scenes/SurfaceFinish.h"
#include "scenes/prefabs/RoadPrefabs.h"
#include "track/CirclePoolable.h"
#include "track/RoadFactory.h"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;

// Once the road stands: shows the first segment's rings (the play does it on the first touch)
// and puts the camera where a player's would be, above and behind a point well into the
// segment, looking down the road.
class ShowRoad final : public engine::Behaviour {
public:
    engine::Ref<GameObject> cameraObject;
    void Start() override {
        ZelvoGames::RoadFactory* factory = ZelvoGames::RoadFactory::Instance();
        if (factory == nullptr || !factory->CurrentLevel) return;
        factory->CurrentLevel->CircleAppear();
        const auto& path = factory->CurrentLevel->MovementPath;
        GameObject* camera = cameraObject.Get();
        if (camera == nullptr || path.size() < 40) return;
        const engine::Transform& from = path[path.size() / 4]->transform();
        const engine::Transform& to = path[path.size() / 4 + 30]->transform();
        camera->transform().SetPosition(from.position() + from.up() * 7.0f -
                                        from.forward() * 10.0f);
        camera->transform().LookAt(to.position(), from.up());
    }
};

}  // namespace

void BuildTrack(engine::World& world) {
    std::optional<ZelvoGames::DesignerData>& data = Options().data;
    if (!data) data = ZelvoGames::LoadDesignerData(Options().dataFolder);
    if (!data) return;  // the loader has said what is wrong
    if (Options().level > 0) ZelvoGames::WriteRoadLevel(Options().level - 1);
    const int level = ZelvoGames::ReadRoadLevel(data->settings);
    const ZelvoGames::LevelSetup colours = data->levelSettings.GetLevelSetup(level);

    engine::RenderSettings& render = engine::RenderSettings::Current();
    const Color background(0.98f, 0.95f, 0.9f, 1.0f);
    render.fog = true;
    render.fogColor = background;
    render.fogStartDistance = data->settings.MinimumFog;
    render.fogEndDistance = data->settings.MinimumFog + data->settings.FogStartEndDistance;
    render.ambientLight = Color(0.55f, 0.53f, 0.6f, 1.0f);
    render.ambientSkyLight = kSkyLight;  // the road's hemisphere ambient, as in play
    render.ambientGroundLight = kGroundLight;

    GameObject& cameraObject = world.CreateObject("Main Camera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.backgroundColor = background;
    camera.farClipPlane = 300.0f;
    // High above and behind the start, looking down the segment.
    cameraObject.transform().SetPosition({0.0f, 38.0f, -22.0f});
    cameraObject.transform().LookAt({0.0f, 0.0f, 55.0f});
    GameObject& sun = world.CreateObject("Sun");
    sun.AddComponent<engine::Light>().intensity = 0.85f;
    sun.transform().SetEulerAngles({55.0f, -25.0f, 0.0f});

    auto texture =
        ZelvoGames::LoadRoadTexture((Options().assetRoot / ZelvoGames::kRoadTexturePath).string());
    ZelvoGames::GameSettings settings = data->settings;
    settings.DefaultRoadMaterial = ZelvoGames::MakeRoadMaterial("Road", colours.RoadColor, texture);
    settings.EndOfTheRoadMaterial =
        ZelvoGames::MakeRoadMaterial("EndOfTheRoad", colours.RoadColor, texture);
    settings.EndOfTheRoadMaterial->emissionColor = colours.RoadColor * 0.25f;
    auto ringMaterial = std::make_shared<engine::Material>("Ring");
    ringMaterial->color = colours.BallColor;

    world.CreateObject("GameManager").AddComponent<ZelvoGames::GameManager>().Settings = settings;
    world.CreateObject("GameDifficultyHandler")
        .AddComponent<ZelvoGames::GameDifficultyHandler>()
        .difficulties = data->difficulties;

    auto& pooler = world.CreateObject("ObjectPooler").AddComponent<ZelvoGames::ObjectPooler>();
    pooler.ItemsToPool.Add({ZelvoGames::MakeRoadPartPrefab(settings.DefaultRoadMaterial),
                            settings.LevelRoadAmount * 2, "", true});
    pooler.ItemsToPool.Add({ZelvoGames::MakeRingPrefab(ringMaterial), 24, "", true});

    auto& factory = world.CreateObject("RoadFactory").AddComponent<ZelvoGames::RoadFactory>();
    factory.RoadParent = world.CreateObject("Road");
    factory.RingParent = world.CreateObject("Rings");
    world.CreateObject("Viewer").AddComponent<ShowRoad>().cameraObject = cameraObject;
}

}  // namespace scenes
