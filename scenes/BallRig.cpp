#include "scenes/BallRig.h"

#include "ball/BallAnim.h"
#include "ball/FinalSplatHandler.h"
#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderers.h"
#include "scenes/SceneParts.h"
#include "track/PerfectDetection.h"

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

}  // namespace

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

}  // namespace scenes
