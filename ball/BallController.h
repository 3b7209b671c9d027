// The ball: travels along the current segment's movement path at the level's speed while the
// player's drag shifts it sideways, bounces all the while, leaps between segments and onto the
// finish platform, dies on a frame or an obstacle and is revived one bounce back after a continue.
//
// The controller's object carries the path pose; its child `ballSideControl` carries the sideways
// offset (its world position is the ball's point on the road); the visual ball (BallAnim) below
// that carries the bounce height and squash, and the ball's triggers. The look operations (colours,
// mesh, splashes, splat, fog) are defined in ball/BallLook.cpp.
#pragma once

#include "ball/BallPhase.h"
#include "core/ZGBehaviour.h"
#include "engine/math/Vector.h"
#include "engine/render/Mesh.h"
#include "engine/routine/Routine.h"
#include "track/MovementPath.h"

namespace engine {
class Collider;
class MeshFilter;
class MeshRenderer;
class ParticleSystem;
class Text;
}  // namespace engine

namespace ZelvoGames {

class BallAnim;
class CameraFollow;
class FinalSplatHandler;
class FinishPlatformHandler;

class BallController final : public ZGBehaviour {
public:
    [[nodiscard]] bool IsDead() const noexcept { return isDead; }

    engine::Ref<CameraFollow> mainCam;
    float SideLimit = 5.0f;
    float SideForce = 10.0f;
    engine::Ref<engine::GameObject> ballSideControl;
    engine::Ref<engine::GameObject> cameraPoint;
    int BonesPerSecond = 1;
    engine::Vector3 Offset{0.0f};
    engine::Color BallColor = engine::kColorWhite;
    engine::Ref<BallAnim> ballAnim;
    engine::Ref<FinishPlatformHandler> finishPlatform;

    // Effects.
    engine::Ref<engine::ParticleSystem> ballSplashParticle;
    engine::Ref<engine::ParticleSystem> ballDropParticle;
    engine::Ref<engine::ParticleSystem> ballPopParticle;
    engine::Ref<engine::ParticleSystem> perfectSplashParticle;
    engine::Ref<engine::ParticleSystem> perfectTextParticle;
    engine::Ref<engine::ParticleSystem> bonusRingParticle;
    engine::Ref<engine::ParticleSystem> finalBonusRingParticle;
    engine::Ref<engine::ParticleSystem> ballReviveParticle;
    engine::Ref<engine::ParticleSystem> ballRevivalPopParticle;
    engine::Ref<engine::ParticleSystem> ballTrailSplashParticle;
    engine::Ref<engine::ParticleSystem> ballTrailParticle;
    engine::Ref<engine::Text> perfectText;
    engine::Ref<engine::Text> perfectPointText;
    engine::Ref<FinalSplatHandler> finalSplat;
    engine::Ref<engine::MeshRenderer> ballMeshRenderer;
    engine::Ref<engine::MeshFilter> ballMesh;

    // Starts the movement over the road factory's current segment.
    void StartBallMovement();
    // The visual ball touched down.
    void OnBallBounce();
    // A trigger contact of the ball's body (or a bonus ring passed off-centre).
    void TriggerEntered(engine::Collider& other);
    void UseContinue() noexcept { isContinueUsed = true; }
    // Starts the leap at the end of the segment.
    void LevelUp();
    // The camera's follow point: close behind while travelling, farther back while idle.
    void GameStarted();
    void GameEnded();

    [[nodiscard]] float BallXPos() const;
    [[nodiscard]] bool isBonusInProgress() const;
    [[nodiscard]] bool isFinalSegment() const;
    [[nodiscard]] bool IsInFinalLeap() const noexcept { return isInFinalLeap; }
    // Movement time of the running segment, in seconds at speed 1 (for tests and the bot).
    [[nodiscard]] float MovementTimer() const noexcept { return timer; }
    // Game seconds until the final leap comes down, from a ball still on the road (a player
    // judges the platform's swing by it).
    [[nodiscard]] float SecondsToLanding() const;
    // For the harness's trace: what the ball is doing, and the speed its motion is meant to have
    // in this frame (units per second of game time): its travel along the path, the leap's curve
    // or the bonus flight, the player's drag and the visual ball's bounce (its fastest in the
    // frame). Worked out from those motions' own terms, never from where the ball went, so that a
    // reader can hold each frame's step against it.
    [[nodiscard]] BallPhase Phase() const noexcept { return currentPhase; }
    [[nodiscard]] float Speed() const;

    // Look (ball/BallLook.cpp).
    void UpdateBallMesh(std::shared_ptr<engine::Mesh> mesh);
    void ChangeBallColor(const engine::Color& color);
    void HandleBallParticleColors();
    void PerfectParticleSplash(bool isBonus, bool isFinal);
    void HandleSplat();
    void HandleFog(float t);

    void DecidePoint();
    void PlayLongJumpSound();

    // Where the follow point sits behind the ball, travelling and idle.
    static constexpr float kCameraPointTravelZ = -6.0f;
    static constexpr float kCameraPointIdleZ = -9.0f;
    // The final leap slows the game to this time scale.
    static constexpr float kFinalLeapTimeScale = 0.15f;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    engine::Routine Movement();
    engine::Routine ReviveWait();
    engine::Routine SegmentTransition();
    engine::Routine Ascent();
    engine::Routine BonusFlight();
    engine::Routine Descent();
    void PlaceOnPose(const PathPose& pose);
    // Seconds at speed 1 to travel the whole path.
    [[nodiscard]] float PathSeconds() const noexcept;
    // Movement time at which a travel that starts at a touch-down sets off.
    [[nodiscard]] float SetOffSeconds() const noexcept;
    // The ball's point on its path: its position without its offset.
    [[nodiscard]] engine::Vector3 PathPoint() const;
    void DecideSegmentEnd();
    void SetCameraPointZ(float z);

    bool isDead = false;
    bool isReadyToStart = false;
    bool isReadyToContinue = false;
    bool isFinalSplatInProgress = false;
    bool isInFinalLeap = false;
    bool isContinueUsed = false;

    // The movement routine's state: kept here so the revive wait and the tests can see it.
    float deathMovementMultiplier = 1.0f;
    float deathAnimTime = 1.0f;
    float deathTimer = 0.0f;
    float timerStartAnim = 0.0f;
    float difficultyMultiplier = 1.0f;
    MovementPath path;
    float timer = 0.0f;
    float timerAtDeath = 0.0f;
    bool isNextSectionDecided = false;
    // What Phase and Speed report, kept by the routines.
    BallPhase currentPhase = BallPhase::None;
    float travelSpeed = 0.0f;  // of the path pose, without the bounce and the drag
    float sideSpeed = 0.0f;    // of this frame's drag
    float bounceRate = 0.0f;   // bounce (or take-off) phases per second
};

}  // namespace ZelvoGames
