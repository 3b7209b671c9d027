#include "scenes/BallRig.h"

#include <memory>

#include "ball/BallAnim.h"
#include "ball/BlobShadow.h"
#include "ball/FinalSplatHandler.h"
#include "ball/PaintSplat.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderers.h"
#include "scenes/EffectLooks.h"
#include "scenes/PaintArt.h"
#include "scenes/PlayLook.h"
#include "scenes/SceneParts.h"
#include "scenes/SurfaceFinish.h"
#include "scenes/prefabs/FinishPlatformPrefab.h"
#include "track/PerfectDetection.h"

namespace scenes {

using engine::GameObject;

namespace {

// The paint the ball leaves on the finish platform: a splash several balls wide and drops of
// assorted sizes flung round it, laid flat on the top (see ball/PaintSplat.h).
ZelvoGames::PaintSplat& BuildPaintSplat(engine::World& world, engine::Transform& parent) {
    GameObject& object = world.CreateObject("SplatDecal", &parent);
    auto& paint = object.AddComponent<ZelvoGames::PaintSplat>();
    paint.lift = kSplatDecalLift;
    paint.surfaceRadius = ZelvoGames::kFinishPlatformRadius - kSplatDecalEdgeMargin;
    paint.minFling = kSplatDecalSize * 0.4f;
    paint.maxFling = kSplatDecalSize * 0.85f;
    const std::shared_ptr<engine::Mesh> square = engine::primitives::Plane(1.0f);
    const auto material = [](const char* name, std::shared_ptr<engine::Texture> picture) {
        auto m = std::make_shared<engine::Material>(name, engine::Shading::Transparent);
        m->mainTexture = std::move(picture);
        m->renderQueue = kSplatDecalQueue;
        return m;
    };
    const auto blot = [&](const char* name, const std::shared_ptr<engine::Material>& look,
                          float size) {
        GameObject& piece = world.CreateObject(name, &object.transform());
        piece.AddComponent<engine::MeshFilter>().mesh = square;
        auto& renderer = piece.AddComponent<engine::MeshRenderer>();
        renderer.sharedMaterial = look;
        paint.blots.push_back({renderer, size});
    };
    // One material each for the splash and the drops: they take the one colour together. The
    // pictures depend on nothing of the run and take far longer to paint than the rest of the
    // scene takes to build, so they are painted once and shared by every reload; the splash on
    // the texture worker, since no first screen shows it.
    static const std::shared_ptr<engine::Texture> splashPicture =
        PaintSplashLater(256, 7, {6, 4, 0.46f});
    static const std::shared_ptr<engine::Texture> dropPicture = PaintDrop(64);
    blot("Splash", material("SplatPaint", splashPicture), kSplatDecalSize);
    const auto drops = material("SplatDrop", dropPicture);
    for (const float size : {1.1f, 0.9f, 0.8f, 0.65f, 0.55f, 0.5f, 0.4f, 0.35f, 0.3f})
        blot("Drop", drops, size);
    return paint;
}

}  // namespace

// The ball: the controller carries the path pose, the side control the steering offset, the
// visual ball the bounce; the body and the detector are triggers of one body.
ZelvoGames::BallController& BuildBall(engine::World& world, const ZelvoGames::SceneTuning& tuning) {
    const ZelvoGames::BallTuning& figures = tuning.Ball;
    const ZelvoGames::ParticleTuning& effects = tuning.Particles;
    GameObject& root = world.CreateObject("Ball");
    root.AddComponent<engine::Rigidbody>();
    auto& controller = root.AddComponent<ZelvoGames::BallController>();
    controller.BonesPerSecond = figures.BonesPerSecond;
    controller.SideLimit = figures.SideLimit;
    controller.SideForce = figures.SideForce;
    controller.Offset = {0.0f, figures.Radius, 0.0f};

    GameObject& side = world.CreateObject("SideControl", &root.transform());
    controller.ballSideControl = side;

    GameObject& visual = world.CreateObject("BallVisual", &side.transform());
    visual.SetTag("Ball");
    visual.AddComponent<engine::MeshFilter>().mesh =
        engine::primitives::Sphere(figures.Radius, 24, 16);
    auto& renderer = visual.AddComponent<engine::MeshRenderer>();
    renderer.sharedMaterial = Lit("Ball", engine::kColorWhite);
    renderer.sharedMaterial->emissionColor = kBallEmission;
    ApplyFinish(*renderer.sharedMaterial, kBallFinish);
    visual.AddComponent<engine::SphereCollider>().radius = figures.Radius;
    auto& anim = visual.AddComponent<ZelvoGames::BallAnim>();
    anim.ballY = tuning.BallAnim.ballY;
    anim.ballScaleX = tuning.BallAnim.ballScaleX;
    anim.ballScaleY = tuning.BallAnim.ballScaleY;
    anim.leapBallY = tuning.BallAnim.leapBallY;
    anim.leapBallScaleX = tuning.BallAnim.leapBallScaleX;
    anim.leapBallScaleY = tuning.BallAnim.leapBallScaleY;
    anim.ball = controller;
    anim.meshRenderer = renderer;
    controller.ballAnim = anim;
    controller.ballMeshRenderer = renderer;
    controller.ballMesh = *visual.GetComponent<engine::MeshFilter>();

    // The blob shadow on the road under the ball, a little above the surface so it never
    // flickers into it; a soft dot a little wider than the ball at the touch-down.
    GameObject& shadow = world.CreateObject("BlobShadow", &side.transform());
    shadow.transform().SetLocalPosition({0.0f, kBlobShadowLift - figures.Radius, 0.0f});
    shadow.AddComponent<engine::MeshFilter>().mesh =
        engine::primitives::Plane(figures.Radius * kBlobShadowWidth);
    auto& disc = shadow.AddComponent<engine::MeshRenderer>();
    disc.sharedMaterial =
        std::make_shared<engine::Material>("BlobShadow", engine::Shading::Transparent);
    disc.sharedMaterial->mainTexture = engine::Texture::SoftDot();
    disc.sharedMaterial->renderQueue = kBlobShadowQueue;
    auto& blob = shadow.AddComponent<ZelvoGames::BlobShadow>();
    blob.ball = controller;
    blob.ballRenderer = renderer;
    blob.disc = disc;
    blob.color = kBlobShadowColor;

    const ZelvoGames::DetectorTuning& box = tuning.Detector;
    GameObject& detector = world.CreateObject("Detector", &side.transform());
    detector.transform().SetLocalPosition(
        {0.0f, box.HalfExtents.y * 0.4f, -box.Lag - box.HalfExtents.z});
    detector.AddComponent<engine::BoxCollider>().size = box.HalfExtents * 2.0f;
    detector.AddComponent<ZelvoGames::PerfectDetection>().ballController = controller;

    GameObject& cameraPoint = world.CreateObject("CameraPoint", &root.transform());
    cameraPoint.transform().SetLocalPosition(
        {0.0f, tuning.Camera.PointHeight, ZelvoGames::BallController::kCameraPointIdleZ});
    cameraPoint.transform().SetLocalEulerAngles({tuning.Camera.PointAngle, 0.0f, 0.0f});
    controller.cameraPoint = cameraPoint;

    // Effects follow the ball's point on the road.
    engine::Transform* at = &side.transform();
    controller.ballSplashParticle = Effect(world, "Splash", nullptr, effects.Splash);
    controller.ballPopParticle = Effect(world, "Pop", at, effects.Pop);
    controller.perfectSplashParticle = Effect(world, "PerfectSplash", at, effects.PerfectSplash);
    controller.bonusRingParticle = Effect(world, "BonusSplash", at, effects.BonusSplash);
    controller.finalBonusRingParticle =
        Effect(world, "FinalBonusSplash", at, effects.FinalBonusSplash);
    controller.ballReviveParticle = Effect(world, "Revive", at, effects.Revive);
    // Layers play with the effect they sit under: the drops with each landing's splash, the
    // revival pop (after its delay) with the revive, the take-off splash with the trail, the
    // gold shock ring with the perfect pass's sparks.
    engine::Transform* splash = &controller.ballSplashParticle.Get()->transform();
    engine::Transform* revive = &controller.ballReviveParticle.Get()->transform();
    controller.ballRevivalPopParticle = Effect(world, "RevivePop", revive, effects.RevivePop);
    controller.ballDropParticle = Effect(world, "Drop", splash, effects.Drop);
    auto& trail = Effect(world, "Trail", &visual.transform(), effects.Trail);
    controller.ballTrailSplashParticle =
        Effect(world, "TrailSplash", &trail.transform(), effects.TrailSplash);
    auto& ring = Effect(world, "PerfectRing", &controller.perfectSplashParticle.Get()->transform(),
                        {1, 0.0f, 3.4f, 0.35f, 0.0f});
    auto& finalRing =
        Effect(world, "FinalBonusRing", &controller.finalBonusRingParticle.Get()->transform(),
               {1, 0.0f, 10.0f, 0.6f, 0.0f});
    trail.loop = true;
    Dress(*controller.ballSplashParticle.Get(), EffectLook::PaintSplash);
    Dress(*controller.ballDropParticle.Get(), EffectLook::PaintDrops);
    Dress(*controller.ballPopParticle.Get(), EffectLook::Pop);
    Dress(*controller.perfectSplashParticle.Get(), EffectLook::PerfectSplash);
    Dress(ring, EffectLook::PerfectRing);
    Dress(*controller.bonusRingParticle.Get(), EffectLook::BonusBurst);
    Dress(*controller.finalBonusRingParticle.Get(), EffectLook::FinalBonusBurst);
    Dress(finalRing, EffectLook::FinalBonusRing);
    Dress(*controller.ballReviveParticle.Get(), EffectLook::ReviveShimmer);
    Dress(*controller.ballRevivalPopParticle.Get(), EffectLook::RevivePop);
    Dress(trail, EffectLook::Trail);
    Dress(*controller.ballTrailSplashParticle.Get(), EffectLook::TrailSplash);
    controller.ballTrailParticle = trail;

    GameObject& splat = world.CreateObject("FinalSplat");
    auto& splatHandler = splat.AddComponent<ZelvoGames::FinalSplatHandler>();
    auto& splatParticles = Effect(world, "SplatPaint", &splat.transform(), effects.SplatPaint);
    // Drops of paint thrown up off the impact that fall back and fade as they meet the top; the
    // paint that stays is the flat splat below.
    splatParticles.shape = engine::ParticleShape::Cone;
    splatParticles.coneAngle = 55.0f;
    splatParticles.shapeRadius = 0.25f;
    splatParticles.gravityModifier = 1.4f;
    splatParticles.endAlpha = 0.0f;
    splatParticles.endSize = 0.6f;
    splatParticles.maxParticles = effects.SplatPaint.Burst;
    splatHandler.splatParticle = splatParticles;
    splatHandler.trailParticle =
        Effect(world, "SplatTrail", &splat.transform(), effects.SplatTrail);
    splatHandler.paint = BuildPaintSplat(world, splat.transform());
    splat.transform().SetParent(&side.transform(), false);
    controller.finalSplat = splatHandler;
    return controller;
}

}  // namespace scenes
