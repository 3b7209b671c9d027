// "GameScene": one play. Everything the run needs stands here: the game manager with the designer
// data, the road factory and its pools, the ball rig, the following camera, the finish platform,
// the start runway, the effects and the screens. The scene is rebuilt for every run.
//
// This file wires the scene together; the ball rig (scenes/BallRig.cpp), the screens
// (scenes/RunScreensBuilder.cpp) and what is loaded once for the app's life (scenes/PlayAssets.cpp)
// are built in files of their own.
#include "scenes/GameScene.h"

#include <algorithm>
#include <optional>

#include "ball/BallController.h"
#include "ball/CameraFollow.h"
#include "ball/InputManager.h"
#include "core/ObjectPooler.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderers.h"
#include "engine/scene/World.h"
#include "game/GameDifficultyHandler.h"
#include "game/GameManager.h"
#include "game/StoredLevel.h"
#include "scenes/BallRig.h"
#include "scenes/BonusScenery.h"
#include "scenes/DeveloperBuilder.h"
#include "scenes/EffectLooks.h"
#include "scenes/MarketBuilder.h"
#include "scenes/PlayAssets.h"
#include "scenes/PlayLook.h"
#include "scenes/RunScreensBuilder.h"
#include "scenes/SceneOptions.h"
#include "scenes/SceneParts.h"
#include "scenes/Scenery.h"
#include "scenes/SurfaceFinish.h"
#include "scenes/prefabs/ConsentPrefabs.h"
#include "scenes/prefabs/MarketPrefabs.h"
#include "scenes/prefabs/PopupPrefabs.h"
#include "scenes/prefabs/RoadPrefabs.h"
#include "services/ConsentBannerHandler.h"
#include "track/FinishPlatformHandler.h"
#include "track/InitialRoadScript.h"
#include "track/RoadFactory.h"
#include "track/RoadTextureHandler.h"
#include "ui/StartMenuHandler.h"

namespace scenes {

using engine::Color;
using engine::GameObject;
using ZelvoGames::GameManager;

void BuildGame(engine::World& world) {
    std::optional<ZelvoGames::DesignerData>& data = Options().data;
    if (!data) data = ZelvoGames::LoadDesignerData(Options().dataFolder);
    if (!data) return;  // the loader has said what is wrong
    // --level N starts the first run on that level; later runs go on from what they store.
    if (Options().level > 0) {
        ZelvoGames::WriteRoadLevel(Options().level - 1);
        Options().level = 0;
    }

    engine::RenderSettings& render = engine::RenderSettings::Current();
    render.fog = true;
    render.fogStartDistance = data->settings.MaximumFog;
    render.fogEndDistance = data->settings.MaximumFog + data->settings.FogStartEndDistance;
    render.ambientLight = kAmbientLight;
    render.ambientSkyLight = kSkyLight;
    render.ambientGroundLight = kGroundLight;

    const ZelvoGames::SceneTuning& tuning = data->scene;
    GameObject& cameraObject = world.CreateObject("Main Camera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.fieldOfView = tuning.Camera.fieldOfView;
    camera.farClipPlane = tuning.Camera.farClipPlane;
    auto& follow = cameraObject.AddComponent<ZelvoGames::CameraFollow>();
    follow.followSpeed = tuning.Camera.followSpeed;
    follow.bonusStageFOV = tuning.Camera.bonusStageFOV;
    follow.bonusStageCameraZOffset = tuning.Camera.bonusStageCameraZOffset;
    BuildScenery(world, cameraObject);
    BuildBonusScenery(world, cameraObject);
    // The sun rides with the camera: the road banks, twists and at the top levels loops, and the
    // camera turns with it, so a light fixed in the world would leave the finish target or a
    // stretch of road in its own shadow. Its place on the camera is the one that gives
    // kSunEulerAngles in the world while the camera looks down the straight start of the road.
    GameObject& sun = world.CreateObject("Sun");
    sun.AddComponent<engine::Light>().intensity = kSunIntensity;
    sun.transform().SetParent(&cameraObject.transform(), false);
    sun.transform().SetLocalRotation(
        glm::inverse(engine::EulerToQuaternion({tuning.Camera.PointAngle, 0.0f, 0.0f})) *
        engine::EulerToQuaternion(kSunEulerAngles));

    const PlayAssets& assets = Assets(data->settings);
    ZelvoGames::GameSettings settings = data->settings;
    settings.DefaultRoadMaterial = assets.road;
    settings.EndOfTheRoadMaterial = assets.endOfTheRoad;

    GameObject& managerObject = world.CreateObject("GameManager");
    auto& manager = managerObject.AddComponent<GameManager>();
    manager.Settings = settings;
    manager.LevelSettings = data->levelSettings;
    manager.roadMaterial = settings.DefaultRoadMaterial;
    manager.endOfTheRoadMaterial = settings.EndOfTheRoadMaterial;
    manager.ringMaterial = assets.rings.circleMat;
    manager.obstacleMaterial = assets.obstacle;
    manager.bullseyeMaterial = assets.bullseye;
    manager.bgCamera = camera;
    world.CreateObject("GameDifficultyHandler")
        .AddComponent<ZelvoGames::GameDifficultyHandler>()
        .difficulties = data->difficulties;
    // The touch reader runs before everything that reads it (the manager's start, the ball's
    // steering, the screens), so a touch is acted on in the frame it arrives.
    world.CreateObject("InputManager")
        .AddComponent<ZelvoGames::InputManager>()
        .SetUpdateOrder(kInputReaderUpdateOrder);
    AddSounds(world);

    // Pools sized for the worst case: the segment being played, the next one laid at the end of
    // a bonus stage, and the passed one waiting a second to go back.
    auto& pooler = world.CreateObject("ObjectPooler").AddComponent<ZelvoGames::ObjectPooler>();
    const ZelvoGames::PoolTuning& pools = tuning.Pools;
    pooler.ItemsToPool.Add(
        {assets.roadPart, settings.LevelRoadAmount * pools.RoadPartSegments, "", true});
    pooler.ItemsToPool.Add({assets.ring, pools.Rings, "", true});
    pooler.ItemsToPool.Add({assets.bonusRing,
                            std::max(1, settings.BonusRingAmount) * pools.BonusRingStages, "",
                            true});
    pooler.ItemsToPool.Add({assets.soundObject, pools.SoundObjects, "", true});

    auto& factory = world.CreateObject("RoadFactory").AddComponent<ZelvoGames::RoadFactory>();
    factory.RoadParent = world.CreateObject("Road");
    factory.RingParent = world.CreateObject("Rings");
    GameObject& platform = engine::Instantiate(world, assets.finishPlatform);
    platform.SetActive(false);
    factory.finishPlatform = *platform.GetComponent<ZelvoGames::FinishPlatformHandler>();
    engine::Instantiate(world, assets.runway);
    auto& skin = world.CreateObject("RoadTexture").AddComponent<ZelvoGames::RoadTextureHandler>();
    skin.roadMaterial = settings.DefaultRoadMaterial;
    skin.endRoadMaterial = settings.EndOfTheRoadMaterial;
    manager.roadTextureHandler = skin;

    BuildMarket(world, tuning.Ball.Radius);
    ZelvoGames::BallController& ball = BuildBall(world, tuning);
    ball.mainCam = follow;
    follow.followTarget = ball.cameraPoint;
    manager.ball = ball;
    // The camera starts where it will follow from, not swinging in from the origin.
    if (GameObject* point = ball.cameraPoint.Get())
        cameraObject.transform().SetPositionAndRotation(point->transform().position(),
                                                        point->transform().rotation());

    auto& confetti = Effect(world, "Confetti", nullptr, tuning.Particles.Confetti);
    Dress(confetti, EffectLook::Confetti);
    confetti.transform().SetParent(&platform.transform(), false);
    confetti.transform().SetLocalPosition({0.0f, 2.0f, 0.0f});
    manager.confetti = confetti;
    auto& speedLines =
        Effect(world, "SpeedLines", &cameraObject.transform(), tuning.Particles.SpeedLines);
    Dress(speedLines, EffectLook::SpeedLines);
    speedLines.loop = false;
    speedLines.duration = 1.2f;
    speedLines.transform().SetLocalPosition({0.0f, 0.0f, 18.0f});
    speedLines.transform().SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});
    manager.speedLinesParticle = speedLines;

    BuildBackgroundImage(world, manager);
    BuildScreens(world, manager);
    BuildScreenEffects(world, manager, tuning.Particles);
    BuildPopups(world, manager);
    BuildMarketScreens(world, manager);
    if (ZelvoGames::StartMenuHandler* menu = manager.startMenuHandler.Get())
        manager.consentBanner = BuildConsentBanner(world, *menu);
    BuildDeveloperPanel(world, manager);
}

}  // namespace scenes
