// "GameScene": one play. Everything the run needs stands here: the game manager with the designer
// data, the road factory and its pools, the ball rig, the following camera, the finish platform,
// the start runway, the effects and the screens. The scene is rebuilt for every run.
//
// The numbers below are the game's scene data: the ball's bounce curves, its triggers, the camera
// rig and the pool sizes. The heights and phases follow the road data (see assets/data/README.md):
// ring centres stand 2.8 above the road at full size and 2.3 at the smallest, and the ball meets
// the ring slots between bounce phases 0.55 and 0.8, so the bounce holds its top there.
#include "scenes/GameScene.h"

#include "ball/BallAnim.h"
#include "ball/BallController.h"
#include "ball/CameraFollow.h"
#include "ball/FinalSplatHandler.h"
#include "ball/InputManager.h"
#include "core/ObjectPooler.h"
#include "core/SoundManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderers.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameDifficultyHandler.h"
#include "game/GameManager.h"
#include "game/StoredLevel.h"
#include "scenes/SceneOptions.h"
#include "scenes/UiElements.h"
#include "track/FinishPlatformHandler.h"
#include "track/InitialRoadScript.h"
#include "track/PerfectDetection.h"
#include "track/RoadFactory.h"
#include "track/RoadPrefabs.h"
#include "track/RoadTextureHandler.h"
#include "ui/LangMgr.h"
#include "ui/RunScreens.h"
#include "ui/TopBarHandler.h"

namespace scenes {

// The bounce: touch-down at phase 0.1, a quick rise, a broad top from 0.5 to 0.82 where the
// rings are met, a quick fall. The top (2 x 1.125 + 0.3 = 2.55 over the road) sits between the
// centres of the largest rings (2.8) and the smallest (2.3), so every size is passed at its centre.
engine::AnimationCurve BallBounceHeight() {
    using engine::Keyframe;
    return engine::AnimationCurve({
        Keyframe{0.0f, 0.2f, -2.2f, -2.2f},
        Keyframe{0.1f, 0.0f, -2.2f, 6.5f},
        Keyframe{0.3f, 0.9f, 2.7f, 2.7f},
        Keyframe{0.5f, 1.11f, 0.25f, 0.25f},
        Keyframe{0.66f, 1.125f, 0.0f, 0.0f},
        Keyframe{0.82f, 1.1f, -0.45f, -0.45f},
        Keyframe{1.0f, 0.2f, -6.5f, -2.2f},
    });
}

namespace {

using engine::Color;
using engine::GameObject;
using engine::Keyframe;
using engine::Material;
using engine::Vector2;
using engine::Vector3;
using ZelvoGames::GameManager;

// The detector trails behind the ball: it reaches a ring's frame only after the body has passed
// the ring's centre, a frame later or more even at 20 fps on the fastest level.
constexpr Vector3 kDetectorHalfExtents{9.0f, 6.0f, 0.1f};
constexpr float kDetectorLag = 1.0f;

// Width and height factors: round (0.33) in the air, squashed at the touch-down, stretched on
// the way up.
engine::AnimationCurve BounceWidth() {
    return engine::AnimationCurve({Keyframe{0.0f, 0.31f}, Keyframe{0.1f, 0.45f},
                                   Keyframe{0.2f, 0.3f}, Keyframe{0.35f, 0.33f},
                                   Keyframe{0.9f, 0.33f}, Keyframe{1.0f, 0.31f}});
}
engine::AnimationCurve BounceTall() {
    return engine::AnimationCurve({Keyframe{0.0f, 0.37f}, Keyframe{0.1f, 0.22f},
                                   Keyframe{0.2f, 0.38f}, Keyframe{0.35f, 0.33f},
                                   Keyframe{0.9f, 0.33f}, Keyframe{1.0f, 0.37f}});
}

std::shared_ptr<Material> Lit(const char* name, const Color& color) {
    auto material = std::make_shared<Material>(name);
    material->color = color;
    return material;
}

engine::ParticleSystem& Particles(engine::World& world, const char* name, engine::Transform* parent,
                                  int burst, float speed, float size, float lifetime) {
    GameObject& object = world.CreateObject(name, parent);
    auto& p = object.AddComponent<engine::ParticleSystem>();
    p.loop = false;
    p.playOnAwake = false;
    p.duration = lifetime;
    p.rateOverTime = 0.0f;
    p.bursts = {{0.0f, burst}};
    p.startSpeedMin = speed * 0.5f;
    p.startSpeedMax = speed;
    p.startSizeMin = size * 0.5f;
    p.startSizeMax = size;
    p.startLifetimeMin = lifetime * 0.6f;
    p.startLifetimeMax = lifetime;
    p.endAlpha = 0.0f;
    p.endSize = 0.4f;
    p.shape = engine::ParticleShape::Sphere;
    p.material = std::make_shared<Material>(name, engine::Shading::Transparent);
    p.material->mainTexture = engine::Texture::SoftDot();
    p.material->fog = false;
    return p;
}

// The ball: the controller carries the path pose, the side control the steering offset, the
// visual ball the bounce; the body and the detector are triggers of one body.
ZelvoGames::BallController& BuildBall(engine::World& world) {
    GameObject& root = world.CreateObject("Ball");
    root.AddComponent<engine::Rigidbody>();
    auto& controller = root.AddComponent<ZelvoGames::BallController>();
    controller.BonesPerSecond = kBallBonesPerSecond;
    // The ball's whole body stays over the road (half its 4.5 width less the ball's radius, with
    // room for the road narrowing between the bones of a bend), and it reaches every ring's centre
    // (the frames sway out to 1.9).
    controller.SideLimit = 1.9f;
    controller.SideForce = 10.0f;
    controller.Offset = {0.0f, kBallRadius, 0.0f};

    GameObject& side = world.CreateObject("SideControl", &root.transform());
    controller.ballSideControl = side;

    GameObject& visual = world.CreateObject("BallVisual", &side.transform());
    visual.SetTag("Ball");
    visual.AddComponent<engine::MeshFilter>().mesh =
        engine::primitives::Sphere(kBallRadius, 24, 16);
    auto& renderer = visual.AddComponent<engine::MeshRenderer>();
    renderer.sharedMaterial = Lit("Ball", engine::kColorWhite);
    renderer.sharedMaterial->emissionColor = Color(0.12f, 0.12f, 0.12f, 1.0f);
    visual.AddComponent<engine::SphereCollider>().radius = kBallRadius;
    auto& anim = visual.AddComponent<ZelvoGames::BallAnim>();
    anim.ballY = BallBounceHeight();
    anim.ballScaleX = BounceWidth();
    anim.ballScaleY = BounceTall();
    anim.leapBallY =
        engine::AnimationCurve({Keyframe{0.0f, 0.4f}, Keyframe{0.5f, 0.0f}, Keyframe{1.0f, 0.4f}});
    anim.leapBallScaleX = engine::AnimationCurve(
        {Keyframe{0.0f, 0.33f}, Keyframe{0.5f, 0.5f}, Keyframe{1.0f, 0.28f}});
    anim.leapBallScaleY = engine::AnimationCurve(
        {Keyframe{0.0f, 0.33f}, Keyframe{0.5f, 0.2f}, Keyframe{1.0f, 0.42f}});
    anim.ball = controller;
    anim.meshRenderer = renderer;
    controller.ballAnim = anim;
    controller.ballMeshRenderer = renderer;
    controller.ballMesh = *visual.GetComponent<engine::MeshFilter>();

    GameObject& detector = world.CreateObject("Detector", &side.transform());
    detector.transform().SetLocalPosition(
        {0.0f, kDetectorHalfExtents.y * 0.4f, -kDetectorLag - kDetectorHalfExtents.z});
    detector.AddComponent<engine::BoxCollider>().size = kDetectorHalfExtents * 2.0f;
    detector.AddComponent<ZelvoGames::PerfectDetection>().ballController = controller;

    GameObject& cameraPoint = world.CreateObject("CameraPoint", &root.transform());
    cameraPoint.transform().SetLocalPosition(
        {0.0f, 6.4f, ZelvoGames::BallController::kCameraPointIdleZ});
    cameraPoint.transform().SetLocalEulerAngles({25.0f, 0.0f, 0.0f});
    controller.cameraPoint = cameraPoint;

    // Effects follow the ball's point on the road.
    engine::Transform* at = &side.transform();
    controller.ballSplashParticle = Particles(world, "Splash", nullptr, 10, 2.5f, 0.18f, 0.4f);
    controller.ballPopParticle = Particles(world, "Pop", at, 40, 6.0f, 0.3f, 0.8f);
    controller.perfectSplashParticle = Particles(world, "PerfectSplash", at, 24, 5.0f, 0.22f, 0.6f);
    controller.bonusRingParticle = Particles(world, "BonusSplash", at, 24, 6.0f, 0.25f, 0.6f);
    controller.finalBonusRingParticle =
        Particles(world, "FinalBonusSplash", at, 60, 9.0f, 0.3f, 1.0f);
    controller.ballReviveParticle = Particles(world, "Revive", at, 50, 3.0f, 0.25f, 1.4f);
    controller.ballRevivalPopParticle = Particles(world, "RevivePop", at, 30, 5.0f, 0.25f, 0.6f);
    controller.ballDropParticle = Particles(world, "Drop", at, 12, 2.0f, 0.15f, 0.5f);
    controller.ballTrailSplashParticle = Particles(world, "TrailSplash", at, 8, 1.5f, 0.15f, 0.4f);
    auto& trail = Particles(world, "Trail", &visual.transform(), 0, 0.2f, 0.35f, 0.5f);
    trail.loop = true;
    trail.bursts.clear();
    trail.rateOverTime = 40.0f;
    controller.ballTrailParticle = trail;

    GameObject& splat = world.CreateObject("FinalSplat");
    auto& splatHandler = splat.AddComponent<ZelvoGames::FinalSplatHandler>();
    auto& splatParticles =
        Particles(world, "SplatPaint", &splat.transform(), 70, 0.8f, 1.1f, 20.0f);
    // A blob of paint that spreads slowly and outlives the 15 s after which it is frozen.
    splatParticles.shape = engine::ParticleShape::Sphere;
    splatParticles.shapeRadius = 0.7f;
    splatParticles.startLifetimeMin = 20.0f;
    splatParticles.endAlpha = 1.0f;
    splatParticles.endSize = 1.4f;
    splatParticles.maxParticles = 70;
    splatHandler.splatParticle = splatParticles;
    splatHandler.trailParticle =
        Particles(world, "SplatTrail", &splat.transform(), 10, 1.0f, 0.2f, 0.5f);
    splat.transform().SetParent(&side.transform(), false);
    controller.finalSplat = splatHandler;
    return controller;
}

engine::Image& Panel(engine::World& world, engine::Transform& parent, const char* name,
                     const Color& color) {
    auto& image = world.CreateObject(name, &parent).AddComponent<engine::Image>();
    image.rectTransform()->SetStretch();
    image.color = color;
    image.raycastTarget = false;
    return image;
}

engine::Button& TextButton(engine::World& world, engine::Transform& parent, const char* name,
                           const std::string& caption, Vector2 position, const Color& color) {
    auto& image = world.CreateObject(name, &parent).AddComponent<engine::Image>();
    image.rectTransform()->anchoredPosition = position;
    image.rectTransform()->sizeDelta = {420, 110};
    image.color = color;
    image.raycastTarget = true;
    auto& button = image.gameObject().AddComponent<engine::Button>();
    button.targetGraphic = image;
    engine::Text& text = Label(world, image.transform(), "Caption", {0.5f, 0.5f}, {0, 0},
                               {420, 110}, 44, engine::kColorWhite);
    text.SetText(caption);
    return button;
}

// The plain screens: the top bar, the start menu, the finish and end panels, the continue offer.
void BuildScreens(engine::World& world, GameManager& manager) {
    ZelvoGames::LangMgr& words = ZelvoGames::LangMgr::Instance();
    words.init();
    world.CreateObject("EventSystem").AddComponent<engine::EventSystem>();
    engine::Transform& root =
        world.CreateObject("Canvas").AddComponent<engine::Canvas>().transform();
    const Color ink(0.22f, 0.2f, 0.3f, 1.0f);

    GameObject& barObject = world.CreateObject("TopBar", &root);
    barObject.AddComponent<engine::RectTransform>().SetStretch();
    auto& bar = barObject.AddComponent<ZelvoGames::TopBarHandler>();
    bar.canvasGroup = barObject.AddComponent<engine::CanvasGroup>();
    bar.currentRoadText = Label(world, barObject.transform(), "CurrentRoad", {0.5f, 1.0f},
                                {-270, -90}, {200, 50}, 30, ink);
    bar.nextRoadText = Label(world, barObject.transform(), "NextRoad", {0.5f, 1.0f}, {270, -90},
                             {200, 50}, 30, ink);
    auto& track = world.CreateObject("Bar", &barObject.transform()).AddComponent<engine::Image>();
    track.rectTransform()->anchorMin = track.rectTransform()->anchorMax = {0.5f, 1.0f};
    track.rectTransform()->anchoredPosition = {0, -90};
    track.rectTransform()->sizeDelta = {330, 24};
    track.color =
        Color(0.86f, 0.84f, 0.8f, 1.0f);  // a groove the fill runs in, darker than the sky
    auto& fill = Panel(world, track.transform(), "Fill", engine::kColorWhite);
    fill.type = engine::Image::Type::Filled;
    fill.fillAmount = 0.0f;
    bar.barFill = fill;
    bar.scoreText =
        Label(world, barObject.transform(), "Score", {0.5f, 1.0f}, {0, -180}, {400, 90}, 72, ink);
    bar.perfectText = Label(world, barObject.transform(), "Praise", {0.5f, 0.5f}, {0, 330},
                            {700, 100}, 64, Color(1.0f, 0.55f, 0.15f, 1.0f));
    bar.perfectText->transform().SetLocalScale(engine::kVectorZero);
    bar.pointsText =
        Label(world, barObject.transform(), "Points", {0.5f, 0.5f}, {0, 260}, {400, 60}, 40, ink);
    bar.pointsText->transform().SetLocalScale(engine::kVectorZero);
    engine::Text& tapToResume = Label(world, barObject.transform(), "TapToStart", {0.5f, 0.0f},
                                      {0, 260}, {700, 100}, 56, ink);
    tapToResume.SetText(words.getWord("TOUCH TO START"));
    bar.tutorialsBar = tapToResume.gameObject();
    tapToResume.gameObject().SetActive(false);
    manager.topBarHandler = bar;

    GameObject& menuObject = world.CreateObject("StartMenu", &root);
    menuObject.AddComponent<engine::RectTransform>().SetStretch();
    auto& menu = menuObject.AddComponent<ZelvoGames::StartMenuHandler>();
    manager.startMenuCanvasGroup = menuObject.AddComponent<engine::CanvasGroup>();
    engine::Text& prompt = Label(world, menuObject.transform(), "TouchToStart", {0.5f, 0.0f},
                                 {0, 260}, {700, 110}, 64, ink);
    prompt.SetText(words.getWord("TOUCH TO START"));
    menu.roadText =
        Label(world, menuObject.transform(), "Road", {0.5f, 0.5f}, {0, 330}, {500, 90}, 64, ink);
    menu.HighScoreText =
        Label(world, menuObject.transform(), "Best", {0.5f, 0.5f}, {0, 250}, {500, 60}, 36, ink);
    manager.startMenuHandler = menu;

    GameObject& bullseyeObject = world.CreateObject("BullseyePanel", &root);
    bullseyeObject.AddComponent<engine::RectTransform>().SetStretch();
    auto& bullseye = bullseyeObject.AddComponent<ZelvoGames::BullseyePanelHandler>();
    const Color gold(1.0f, 0.6f, 0.1f, 1.0f);
    bullseye.bullseyeText = Label(world, bullseyeObject.transform(), "Bullseye", {0.5f, 0.5f},
                                  {0, 470}, {600, 110}, 80, gold);
    bullseye.greatText = Label(world, bullseyeObject.transform(), "Great", {0.5f, 0.5f}, {0, 470},
                               {600, 110}, 80, gold);
    bullseye.goodText = Label(world, bullseyeObject.transform(), "Good", {0.5f, 0.5f}, {0, 470},
                              {600, 110}, 80, gold);
    for (auto* text :
         {bullseye.bullseyeText.Get(), bullseye.greatText.Get(), bullseye.goodText.Get()})
        text->gameObject().SetActive(false);
    manager.bullseyePanel = bullseye;

    const Color veil(1.0f, 0.99f, 0.92f, 0.6f);
    GameObject& finishObject = world.CreateObject("LevelFinish", &root);
    finishObject.AddComponent<engine::RectTransform>().SetStretch();
    auto& finish = finishObject.AddComponent<ZelvoGames::LevelFinishUI>();
    engine::Image& finishPanel = Panel(world, finishObject.transform(), "Panel", veil);
    finish.panel = finishPanel.gameObject();
    finish.panelGroup = finishPanel.gameObject().AddComponent<engine::CanvasGroup>();
    finish.levelText =
        Label(world, finishPanel.transform(), "Level", {0.5f, 0.5f}, {0, 300}, {600, 100}, 72, ink);
    engine::Text& complete = Label(world, finishPanel.transform(), "Complete", {0.5f, 0.5f},
                                   {0, 210}, {600, 70}, 48, gold);
    complete.SetText(words.getWord("Completed!"));
    finish.scoreText =
        Label(world, finishPanel.transform(), "Score", {0.5f, 0.5f}, {0, 80}, {600, 100}, 80, ink);
    finish.zelvoAmountText = Label(world, finishPanel.transform(), "Gems", {0.5f, 0.5f}, {0, -20},
                                   {400, 70}, 48, Color(0.2f, 0.6f, 0.9f, 1.0f));
    engine::Text& tapFinish = Label(world, finishPanel.transform(), "TapToContinue", {0.5f, 0.0f},
                                    {0, 240}, {700, 90}, 48, ink);
    tapFinish.SetText(words.getWord("TAP TO CONTINUE "));
    manager.levelFinishUI = finish;

    GameObject& overObject = world.CreateObject("GameOver", &root);
    overObject.AddComponent<engine::RectTransform>().SetStretch();
    auto& over = overObject.AddComponent<ZelvoGames::GameOverHandler>();
    GameObject& offer = Panel(world, overObject.transform(), "Continue", veil).gameObject();
    over.continuePanel = offer;
    over.countdownText =
        Label(world, offer.transform(), "Countdown", {0.5f, 0.5f}, {0, 250}, {300, 160}, 120, ink);
    over.continueButton =
        TextButton(world, offer.transform(), "ContinueButton", words.getWord("Continue"), {0, 0},
                   Color(0.3f, 0.75f, 0.45f, 1.0f));
    over.noThanksButton =
        TextButton(world, offer.transform(), "NoThanks", words.getWord("No Thanks"), {0, -180},
                   Color(0.6f, 0.6f, 0.65f, 1.0f));
    offer.SetActive(false);
    GameObject& endObject = world.CreateObject("EndGame", &overObject.transform());
    endObject.AddComponent<engine::RectTransform>().SetStretch();
    Panel(world, endObject.transform(), "Veil", veil);
    auto& end = endObject.AddComponent<ZelvoGames::EndGamePanel>();
    end.currentScoreText =
        Label(world, endObject.transform(), "Score", {0.5f, 0.5f}, {0, 250}, {600, 110}, 90, ink);
    end.highScoreText =
        Label(world, endObject.transform(), "Best", {0.5f, 0.5f}, {0, 150}, {600, 60}, 40, ink);
    end.percentageText =
        Label(world, endObject.transform(), "Completed", {0.5f, 0.5f}, {0, 60}, {600, 60}, 40, ink);
    engine::Text& tapEnd = Label(world, endObject.transform(), "TapToRestart", {0.5f, 0.0f},
                                 {0, 240}, {700, 90}, 48, ink);
    tapEnd.SetText(words.getWord("TAP TO RESTART "));
    over.endGamePanel = end;
    manager.gameOverHandler = over;
}

// Clips of every sound kind, loaded once per run of the app and shared by every scene after.
void AddSounds(engine::World& world) {
    static std::vector<std::shared_ptr<const engine::AudioClip>> clips;
    static const auto effects = std::make_shared<engine::AudioMixerGroup>("Effects");
    if (clips.empty()) {
        for (int i = 0; i < ZelvoGames::kAudioTypesCount; ++i) {
            const auto type = static_cast<ZelvoGames::AudioTypes>(i);
            clips.push_back(
                engine::AudioClip::LoadWav((Options().assetRoot / "sounds" /
                                            (std::string(ZelvoGames::AudioTypeName(type)) + ".wav"))
                                               .string()));
        }
    }
    auto& sound = world.CreateObject("SoundManager").AddComponent<ZelvoGames::SoundManager>();
    for (const auto& clip : clips) {
        sound.clips.Add(clip);
        sound.groups.Add(effects);
    }
}

// What every run draws with: the shared materials (the colour scheme recolours them, and with them
// every object that draws with them, pooled ones included), the road texture and the templates
// with their meshes. Made once for the app's life, so that reloading the scene between runs only
// builds the scene.
struct PlayAssets {
    std::shared_ptr<Material> road;
    std::shared_ptr<Material> endOfTheRoad;
    ZelvoGames::RingMaterials rings;
    std::shared_ptr<Material> bullseye;
    std::shared_ptr<Material> obstacle;
    engine::Prefab roadPart;
    engine::Prefab ring;
    engine::Prefab bonusRing;
    engine::Prefab soundObject;
    engine::Prefab finishPlatform;
    engine::Prefab runway;
};

const PlayAssets& Assets(const ZelvoGames::GameSettings& settings) {
    static const PlayAssets assets = [&settings] {
        PlayAssets a;
        auto texture = ZelvoGames::LoadRoadTexture(
            (Options().assetRoot / ZelvoGames::kRoadTexturePath).string());
        a.road = ZelvoGames::MakeRoadMaterial("Road", engine::kColorWhite, texture);
        a.endOfTheRoad = ZelvoGames::MakeRoadMaterial("EndOfTheRoad", engine::kColorWhite, texture);
        a.rings.circleMat = Lit("Ring", settings.NormalRing);
        a.rings.perfCircleMat = Lit("RingPerfect", Color(1.0f, 0.78f, 0.25f, 1.0f));
        a.rings.perfCircleMat->emissionColor = Color(0.35f, 0.25f, 0.05f, 1.0f);
        a.rings.missedCircleMat = Lit("RingMissed", Color(0.55f, 0.55f, 0.6f, 1.0f));
        a.bullseye = Lit("Bullseye", engine::kColorWhite);
        a.obstacle = Lit("Obstacle", settings.NormalObstacle);
        a.roadPart = ZelvoGames::MakeRoadPartPrefab(a.road);
        a.ring = ZelvoGames::MakeRingPrefab(a.rings);
        a.bonusRing = ZelvoGames::MakeBonusRingPrefab(a.rings);
        a.soundObject = ZelvoGames::MakeSoundObjectPrefab();
        a.finishPlatform = ZelvoGames::MakeFinishPlatformPrefab(a.bullseye);
        a.runway = ZelvoGames::MakeRunwayPrefab(a.road);
        return a;
    }();
    return assets;
}

}  // namespace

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
    render.ambientLight = Color(0.6f, 0.58f, 0.62f, 1.0f);

    GameObject& cameraObject = world.CreateObject("Main Camera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.fieldOfView = 60.0f;
    camera.farClipPlane = 250.0f;
    auto& follow = cameraObject.AddComponent<ZelvoGames::CameraFollow>();
    follow.followSpeed = 5.0f;
    follow.bonusStageFOV = 78.0f;
    follow.bonusStageCameraZOffset = -3.0f;
    GameObject& sun = world.CreateObject("Sun");
    sun.AddComponent<engine::Light>().intensity = 0.8f;
    sun.transform().SetEulerAngles({55.0f, -25.0f, 0.0f});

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
    world.CreateObject("InputManager").AddComponent<ZelvoGames::InputManager>();
    AddSounds(world);

    // Pools sized for the worst case: the segment being played, the next one laid at the end of
    // a bonus stage, and the passed one waiting a second to go back.
    auto& pooler = world.CreateObject("ObjectPooler").AddComponent<ZelvoGames::ObjectPooler>();
    pooler.ItemsToPool.Add({assets.roadPart, settings.LevelRoadAmount * 3, "", true});
    pooler.ItemsToPool.Add({assets.ring, 48, "", true});
    pooler.ItemsToPool.Add({assets.bonusRing, std::max(1, settings.BonusRingAmount) * 2, "", true});
    pooler.ItemsToPool.Add({assets.soundObject, 16, "", true});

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

    ZelvoGames::BallController& ball = BuildBall(world);
    ball.mainCam = follow;
    follow.followTarget = ball.cameraPoint;
    manager.ball = ball;
    // The camera starts where it will follow from, not swinging in from the origin.
    if (GameObject* point = ball.cameraPoint.Get())
        cameraObject.transform().SetPositionAndRotation(point->transform().position(),
                                                        point->transform().rotation());

    auto& confetti = Particles(world, "Confetti", nullptr, 120, 9.0f, 0.25f, 2.5f);
    confetti.gravityModifier = 0.6f;
    confetti.colorMode = engine::ParticleColorMode::RandomColorFromGradient;
    confetti.startGradient.keys = {{0.0f, Color(1.0f, 0.35f, 0.45f, 1.0f)},
                                   {0.5f, Color(1.0f, 0.85f, 0.2f, 1.0f)},
                                   {1.0f, Color(0.3f, 0.75f, 1.0f, 1.0f)}};
    confetti.transform().SetParent(&platform.transform(), false);
    confetti.transform().SetLocalPosition({0.0f, 2.0f, 0.0f});
    manager.confetti = confetti;
    auto& speedLines =
        Particles(world, "SpeedLines", &cameraObject.transform(), 0, 30.0f, 0.08f, 0.4f);
    speedLines.loop = false;
    speedLines.duration = 1.2f;
    speedLines.bursts.clear();
    speedLines.rateOverTime = 60.0f;
    speedLines.shape = engine::ParticleShape::Cone;
    speedLines.coneAngle = 12.0f;
    speedLines.shapeRadius = 4.0f;
    speedLines.transform().SetLocalPosition({0.0f, 0.0f, 18.0f});
    speedLines.transform().SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});
    manager.speedLinesParticle = speedLines;

    BuildScreens(world, manager);
}

}  // namespace scenes
