/*
 * Drives the ball through a run as a chain of coroutines. Start launches Movement, which bounces
 * on the spot until the run has started and a landing has followed, then travels the segment's
 * path by `timer` and tells the GameManager at its end. LevelUp launches SegmentTransition:
 * take-off and climb, then either the final drop onto the finish platform, or the bonus flight, a
 * new segment and the drop to it. TriggerEntered flags a death, and Movement slows the ball and
 * waits in ReviveWait. The routines leave their rates in travelSpeed and bounceRate, from which
 * Speed is put together.
 */
#include "ball/BallController.h"

#include <algorithm>
#include <cmath>

#include "ball/BallAnim.h"
#include "ball/CameraFollow.h"
#include "ball/FinalSplatHandler.h"
#include "ball/InputManager.h"
#include "core/Ease.h"
#include "core/RunEvents.h"
#include "core/SoundManager.h"
#include "core/TimeManager.h"
#include "core/ZelvoHapticManager.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Screen.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderers.h"
#include "engine/scene/World.h"
#include "game/GameDifficultyHandler.h"
#include "game/GameManager.h"
#include "track/CirclePoolable.h"
#include "track/FinishPlatformHandler.h"
#include "track/LevelUpRingPoolable.h"
#include "track/RoadFactory.h"
#include "track/RoadPart.h"

namespace ZelvoGames {
namespace {

// Ascent plays the take-off over this time, at 1 / 0.25 = 4 phases per second, and
// SecondsToLanding counts it in.
constexpr float kTakeOffSeconds = 0.25f;

// The phase within the current bounce: 2.3 gives 0.3. Rounding down rather than towards zero keeps
// the result from 0 up to 1 for negative values too.
float Fraction(float value) noexcept {
    return value - std::floor(value);
}

void Play(const engine::Ref<engine::ParticleSystem>& ref) {
    if (engine::ParticleSystem* particles = ref.Get()) particles->Play();
}

// The final leap's time scale: from `from` to `to` over the first 80 % of the phase, then held.
float SlowMotion(float from, float to, float elapsed, float duration) noexcept {
    // With a duration of 1 s, 0.4 s is halfway between the two scales, and from 0.8 s on `to`
    // holds. The callers' loops run only while elapsed < duration, so the division never meets a
    // duration of 0.
    return from + (to - from) * std::min(1.0f, elapsed / (0.8f * duration));
}

const GameSettings& Tuning() {
    return CurrentSettings();
}

// Adds up the straight distances between neighbouring nodes; a path of one node or none has length
// 0.
float PathLength(const MovementPath& path) noexcept {
    float length = 0.0f;
    for (std::size_t i = 1; i < path.PathPositionNodes.size(); ++i)
        length += glm::distance(path.PathPositionNodes[i - 1], path.PathPositionNodes[i]);
    return length;
}

// The speed on a leap that moves `height` along its up (sine-eased, rising or falling) and
// `length` evenly forward in `duration`, at eased progress `progress`.
float LeapSpeed(float height, float length, float duration, float progress, bool rising) noexcept {
    // Written as a negated test so that a NaN duration gives 0 as well.
    if (!(duration > 0.0f)) return 0.0f;
    constexpr float kHalfPi = 1.57079633f;
    const float angle = progress * kHalfPi;
    // The slope of the sine ease: a rise starts at its fastest, 1.57 times the height per unit of
    // progress, and ends at 0, and a fall runs the other way round. A height of 10 and a length of
    // 20 over 2 s set off at hypot(15.7, 20) / 2, about 12.7 units per second.
    const float vertical = height * kHalfPi * (rising ? std::cos(angle) : std::sin(angle));
    return std::hypot(vertical, length) / duration;
}

}  // namespace

void BallController::Awake() {
    // Room for the longest segment's path, made with the scene, so that taking a segment's path
    // never allocates in play.
    const auto longest = static_cast<std::size_t>(std::max(1, Tuning().LevelRoadAmount)) *
                         static_cast<std::size_t>(kRoadPartBones);
    path.PathPositionNodes.reserve(longest);
    path.PathRotationNodes.reserve(longest);
}

void BallController::Start() {
    StartBallMovement();
}

void BallController::Update() {
    // Cleared ahead of the early returns, or Speed would go on counting the last drag after
    // steering has stopped.
    sideSpeed = 0.0f;
    const GameManager* manager = GameManager::Instance();
    if (manager == nullptr || !manager->IsGameStarted() || isDead || isInFinalLeap) return;
    engine::GameObject* side = ballSideControl.Get();
    if (side == nullptr) return;
    const float width = static_cast<float>(std::max(1, engine::Screen::width()));
    engine::Vector3 local = side->transform().localPosition();
    const float before = local.x;
    // The drag counts as a share of the screen's width, so that a swipe steers alike at any
    // resolution: a quarter of the width moves the ball by SideForce / 4, up to SideLimit on
    // either side.
    local.x = std::clamp(local.x + SideForce * (InputManager::DragDelta().x / width), -SideLimit,
                         SideLimit);
    side->transform().SetLocalPosition(local);
    // Measured from the clamped offset, so a drag against the limit adds no speed. While time
    // stands still the speed stays 0 instead of dividing by 0. The scale turns the local step into
    // world units.
    if (const float dt = TimeManager::DeltaTime(); dt > 0.0f)
        sideSpeed = std::abs(local.x - before) * transform().lossyScale().x / dt;
}

void BallController::StartBallMovement() {
    StartRoutine(Movement());
}

float BallController::SetOffSeconds() const noexcept {
    const float jumpSpeed = Tuning().BallJumpAnimSpeed;
    // The first phase at which a landing is reported: the first frame of travel then moves the
    // ball by one or two frames' worth, never back.
    const float phase = BallAnim::kLandingPhase - BallAnim::kLandingWindow;
    // With the landing at phase 0.1 and a window of 0.04 the phase is 0.06; at 2 bounces per
    // second that is 0.03 s. A jump speed of 0 has no such moment and gives 0.
    return jumpSpeed > 0.0f ? phase / jumpSpeed : 0.0f;
}

engine::Vector3 BallController::PathPoint() const {
    const engine::Transform& t = transform();
    // Takes off the turned and scaled Offset that PlaceOnPose puts on, which leads from the ball's
    // position back to its path.
    return t.position() - t.rotation() * (t.lossyScale() * Offset);
}

// The length of the segment on `timer`, before any difficulty: 1200 nodes at 60 bones per second
// take 20 s. Difficulty makes the timer run faster and leaves this value alone, so timer /
// PathSeconds() is the share of the path travelled.
float BallController::PathSeconds() const noexcept {
    return static_cast<float>(path.NodeCount()) / static_cast<float>(std::max(1, BonesPerSecond));
}

void BallController::PlaceOnPose(const PathPose& pose) {
    engine::Transform& t = transform();
    t.SetPosition(pose.position + t.rotation() * (t.lossyScale() * Offset));
    t.SetRotation(pose.rotation);
    // Gravity is one global value. It is set after the rotation, from the ball's new up, so that
    // bodies fall towards the road where it tilts.
    engine::Physics::gravity = t.up() * -9.81f;
}

engine::Routine BallController::Movement() {
    RoadFactory* factory = RoadFactory::Instance();
    while (factory == nullptr || !factory->CurrentLevel) {
        co_await engine::NextFrame{};
        factory = RoadFactory::Instance();
    }
    // An own share in the level keeps it alive across the waits below, even if the factory moves
    // on to another one.
    const std::shared_ptr<Level> level = factory->CurrentLevel;
    GameManager* manager = GameManager::Instance();
    if (level->MovementPath.empty() || manager == nullptr) {
        // Refused designer data can leave a segment without a path: the ball stays put.
        engine::Debug::LogError("The ball has no path to travel on this segment.");
        co_return;
    }
    path.SetPathNodes(level->MovementPath);
    const float jumpSpeed = Tuning().BallJumpAnimSpeed;
    // A ball that waits for the run to start bounces where its travel will set off: the travel
    // picks the bounce up just past a touch-down, so from the first node it would hop forward.
    const bool waits = !(manager->IsGameStarted() && isReadyToStart);
    // The position alone is set; the rotation follows with the first PlaceOnPose of the travel. On
    // later segments, with both conditions already true, the ball is put at the path's start.
    if (const auto spot = path.Evaluate(waits ? SetOffSeconds() / PathSeconds() : 0.0f)) {
        transform().SetPosition(spot->position +
                                transform().rotation() * (transform().lossyScale() * Offset));
    }
    timerStartAnim = 0.0f;
    difficultyMultiplier = GameDifficultyHandler::BallSpeed(manager->CurrentLevelNumber());
    // Negated so that NaN is refused too. The message adds 1 because level numbers count from 0.
    if (!(difficultyMultiplier > 0.0f)) {
        // A speed of 0 would hold the ball bouncing on the spot for ever.
        engine::Debug::LogError("The ball speed of level " +
                                std::to_string(manager->CurrentLevelNumber() + 1) +
                                " is not positive; using 1.");
        difficultyMultiplier = 1.0f;
    }
    currentPhase = BallPhase::Idle;
    travelSpeed = 0.0f;
    bounceRate = jumpSpeed * difficultyMultiplier;

    // Bounce on the spot until the run has started and the ball has landed since.
    while (!(manager->IsGameStarted() && isReadyToStart)) {
        // Scaled by the difficulty like the travel's timer, so the bounce keeps its tempo when the
        // ball sets off.
        timerStartAnim += TimeManager::DeltaTime() * difficultyMultiplier;
        if (BallAnim* anim = ballAnim.Get())
            anim->BounceAnimT = Fraction(timerStartAnim * jumpSpeed);
        co_await engine::NextFrame{};
        // Fetched again after the wait, since the manager can be gone by the time the routine
        // resumes.
        manager = GameManager::Instance();
        if (manager == nullptr) co_return;
    }

    const float pathLength = PathLength(path);
    // The travel picks the bounce up where it is: the same phase, not a jump to another.
    const BallAnim* anim0 = ballAnim.Get();
    // Turns the phase back into timer seconds: phase 0.07 at 2 bounces per second gives 0.035,
    // which the travel multiplies by 2 again to get 0.07.
    timer = anim0 != nullptr && jumpSpeed > 0.0f ? Fraction(anim0->BounceAnimT) / jumpSpeed : 0.0f;
    GameStarted();
    isNextSectionDecided = false;
    // A short segment settles its end at once instead of waiting for the halfway mark, which
    // leaves more time to put the platform or the rings in place.
    if (level->IsShort) DecideSegmentEnd();

    const float duration = PathSeconds();
    // A dead ball never reaches the end: its segment ends only after a revive.
    while (timer < duration || isDead) {
        const float dt = TimeManager::DeltaTime();
        // Path and bounce both follow this one timer, so difficulty and dying change them
        // together: a step of 0.02 s at difficulty 1.5 moves it by 0.03.
        timer += dt * deathMovementMultiplier * difficultyMultiplier;
        currentPhase = isDead ? BallPhase::Dead : BallPhase::Travel;
        travelSpeed = pathLength / duration * deathMovementMultiplier * difficultyMultiplier;
        bounceRate = jumpSpeed * deathMovementMultiplier * difficultyMultiplier;
        if (isDead) {
            // The ball still drifts while it slows down; without the limit, a death close to the
            // end would carry it past the path's last node.
            timer = std::min(timer, duration);
            deathTimer += dt;
            if (deathTimer < deathAnimTime) {
                // Falls evenly from 1 towards 0 and takes effect in the next frame: a quarter into
                // deathAnimTime the ball moves at 0.75 of its speed.
                deathMovementMultiplier = 1.0f - deathTimer / deathAnimTime;
            } else {
                // Comes back with isDead cleared and the timer wound back, and the rest of this
                // pass then places the ball from the new timer.
                co_await ReviveWait();
            }
        }
        if (BallAnim* anim = ballAnim.Get()) anim->BounceAnimT = Fraction(timer * jumpSpeed);
        const float t = timer / duration;
        if (!isNextSectionDecided && t > 0.5f) DecideSegmentEnd();
        if (const auto pose = path.Evaluate(t)) PlaceOnPose(*pose);
        co_await engine::NextFrame{};
    }
    if (GameManager* m = GameManager::Instance()) m->LevelUp();
}

// Holds Movement from the moment the dead ball has come to rest until play goes on. It first waits
// for the continue, winds the ball back along the path, shows it again after a pause and lets it
// bounce on the spot until a landing releases it.
engine::Routine BallController::ReviveWait() {
    travelSpeed = 0.0f;
    bounceRate = 0.0f;
    while (!isContinueUsed)
        co_await engine::NextFrame{};
    // Used up here, so that the next death waits for a continue of its own.
    isContinueUsed = false;
    isDead = false;
    GameEnded();
    deathMovementMultiplier = 1.0f;
    deathTimer = 0.0f;
    if (engine::GameObject* side = ballSideControl.Get()) {
        engine::Vector3 local = side->transform().localPosition();
        // Back to the middle of the road, whatever side the ball died on.
        local.x = 0.0f;
        side->transform().SetLocalPosition(local);
    }
    const float duration = PathSeconds();
    // From the moment of death, not from where the slowing ball drifted to.
    timer = duration * path.GetPreviousBouncePoint(timerAtDeath / duration, 2, BonesPerSecond);
    timerStartAnim = 0.0f;
    // Where the travel will set off after the touch, as at the start of a run.
    if (const auto pose = path.Evaluate((timer + SetOffSeconds()) / duration)) PlaceOnPose(*pose);
    RunEvents::Report(RunEvent::Revive);
    currentPhase = BallPhase::Idle;
    // Dropped so that a landing from an earlier continue cannot end the wait below; OnBallBounce
    // sets it again at a touch-down once the continue has started.
    isReadyToContinue = false;
    SoundManager::PlaySound(AudioTypes::TimeNormal, 0.8f);
    Play(ballReviveParticle);
    // The mesh has been off since BallPop and stays off through this pause, while the revive
    // particles play at the spot where the ball will appear.
    co_await engine::WaitSeconds{1.5f};
    SoundManager::PlaySound(AudioTypes::TargetSplat, 1.3f);
    if (BallAnim* anim = ballAnim.Get()) anim->BallRevive();
    const float jumpSpeed = Tuning().BallJumpAnimSpeed;
    // The stop above set the rate to 0; Speed has to count the bounce on the spot again.
    bounceRate = jumpSpeed * difficultyMultiplier;
    for (;;) {
        const GameManager* manager = GameManager::Instance();
        if (manager != nullptr && manager->IsContinueStarted() && isReadyToContinue) break;
        timerStartAnim += TimeManager::DeltaTime() * difficultyMultiplier;
        if (BallAnim* anim = ballAnim.Get())
            anim->BounceAnimT = Fraction(timerStartAnim * jumpSpeed);
        co_await engine::NextFrame{};
    }
    // Travel picks the bounce up where the wait left it (just past the touch-down), so the ball
    // neither hops back to phase 0 nor reports a second landing.
    if (const BallAnim* anim = ballAnim.Get(); anim != nullptr && jumpSpeed > 0.0f)
        timer += Fraction(anim->BounceAnimT) / jumpSpeed;
    GameStarted();
}

void BallController::DecideSegmentEnd() {
    // Set before anything can return early, so that Movement asks once per segment even when
    // nothing could be built.
    isNextSectionDecided = true;
    // Kept for the whole transition: SegmentTransition, Ascent and Descent read this answer rather
    // than asking again, so they agree with what was built here even if the manager's state
    // changes on the way.
    isFinalSplatInProgress = isFinalSegment();
    RoadFactory* factory = RoadFactory::Instance();
    const auto end = path.Evaluate(1.0f);
    if (factory == nullptr || !end) return;
    if (isFinalSplatInProgress) {
        FinishPlatformHandler* platform = factory->GenerateFinishLine(*end);
        // Emptied when there is no platform, so that DecidePoint cannot score against one from
        // before.
        finishPlatform = platform != nullptr ? engine::Ref<FinishPlatformHandler>(*platform)
                                             : engine::Ref<FinishPlatformHandler>();
        return;
    }
    const GameSettings& settings = Tuning();
    // Ascent climbs by these same two settings, so the rings begin where the climb ends: with a
    // height of 10 and a distance of 20, they start 10 above and 20 ahead of the segment's end.
    // Changing one place without the other would part ball and rings.
    factory->GenerateBonusRings(end->position + end->up() * settings.BonusStageHeight +
                                    end->forward() * settings.BonusStageLeapDistance,
                                end->rotation);
}

// BallAnim calls this at a touch-down, from its LateUpdate. Besides the splash and the event, it
// opens the waits in Movement and ReviveWait.
void BallController::OnBallBounce() {
    if (engine::ParticleSystem* splash = ballSplashParticle.Get()) {
        const engine::GameObject* side = ballSideControl.Get();
        // The drag moves the side control and not this transform, so the splash has to start from
        // there to appear under the ball.
        const engine::Transform& at = side != nullptr ? side->transform() : transform();
        splash->transform().SetPositionAndRotation(
            at.position() + transform().up() * -0.4f,
            at.rotation() * engine::EulerToQuaternion({90.0f, 0.0f, 0.0f}));
        splash->Play();
    }
    // Only the travel's touch-downs: those of a ball waiting on the spot would number the first
    // bounce of a run by how long the start menu was looked at.
    if (currentPhase == BallPhase::Travel) RunEvents::Report(RunEvent::Bounce);
    const GameManager* manager = GameManager::Instance();
    if (manager == nullptr) return;
    // Landings before the start do not count. The waiting loop therefore ends just after a
    // touch-down, the phase from which the travel takes over.
    if (manager->IsGameStarted() && !isReadyToStart) isReadyToStart = true;
    if (manager->IsContinueStarted() && !isReadyToContinue) isReadyToContinue = true;
}

void BallController::TriggerEntered(engine::Collider& other) {
    GameManager* manager = GameManager::Instance();
    if (manager == nullptr) return;
    const std::string& tag = other.gameObject().tag();
    // isDead keeps a second obstacle touched during the slowdown from ending the game again and
    // overwriting timerAtDeath.
    if ((tag == "Obstacle" || tag == "Ring") && !manager->IsGodMode && !isDead) {
        if (tag == "Ring") {
            // The collider belongs to a part of the ring, so its handler is looked up among the
            // parents. When no ring is found the ball still dies, and just the breaking is left
            // out.
            const auto* frame = other.gameObject().GetComponentInParent<CircleRingHandler>();
            if (CirclePoolable* ring = frame != nullptr ? frame->Circle() : nullptr) {
                ring->BreakRing();
                ring->CircleChangeMatToMissed();
                ring->RingFall();
            }
        }
        isDead = true;
        // The timer runs on while the ball slows down, so ReviveWait needs this copy to wind back
        // from the point of contact.
        timerAtDeath = timer;
        manager->GameOver();
        Play(ballPopParticle);
        if (BallAnim* anim = ballAnim.Get()) anim->BallPop();
        SoundManager::PlaySound(AudioTypes::TargetSplat, 1.0f);
        Haptic::ZelvoHapticManager::Haptic(Haptic::HapticTypes::Failure, false);
    }
    // Failing a bonus ring does not kill the ball. It ends the stage, which BonusFlight checks for
    // in each frame, and breaks the whole set of rings.
    if (tag == "BonusRing" && manager->IsBonusInProgress()) {
        manager->EndBonusStage(false);
        if (const RoadFactory* factory = RoadFactory::Instance()) {
            for (const auto& ref : factory->GetBonusRings()) {
                if (LevelUpRingPoolable* ring = ref.Get()) {
                    ring->BreakRing();
                    ring->RingFall();
                    ring->ChangeMaterialFail();
                }
            }
        }
        SoundManager::PlaySound(AudioTypes::Break, 1.0f);
    }
}

void BallController::LevelUp() {
    StartRoutine(SegmentTransition());
}

void BallController::SetCameraPointZ(float z) {
    engine::GameObject* point = cameraPoint.Get();
    if (point == nullptr) return;
    engine::Vector3 local = point->transform().localPosition();
    local.z = z;
    point->transform().SetLocalPosition(local);
}

void BallController::GameStarted() {
    SetCameraPointZ(kCameraPointTravelZ);
}

void BallController::GameEnded() {
    SetCameraPointZ(kCameraPointIdleZ);
}

float BallController::BallXPos() const {
    const engine::GameObject* side = ballSideControl.Get();
    return side != nullptr ? side->transform().localPosition().x : 0.0f;
}

bool BallController::isBonusInProgress() const {
    const GameManager* manager = GameManager::Instance();
    return manager != nullptr && manager->IsBonusInProgress();
}

bool BallController::isFinalSegment() const {
    const GameManager* manager = GameManager::Instance();
    // Levels 0, 1 and 2 end with the final leap after any segment; from level 3 on, the manager
    // must report the level as completed. Without a manager the answer is final.
    return manager == nullptr || manager->IsLevelCompleted() || manager->CurrentLevelNumber() < 3;
}

engine::Routine BallController::SegmentTransition() {
    // Runs beside the transition. The delay is 0.1 s longer than the take-off, so the sound falls
    // early in the climb.
    StartRoutine(AfterSeconds(0.35f, &BallController::PlayLongJumpSound));
    CirclePoolable::CurrentNote = 0;
    co_await Ascent();
    if (isFinalSplatInProgress) {
        co_await Descent();
        // Descent has placed the ball and scored the landing by now, so the platform's hit and the
        // next level come after the multiplier is known.
        if (FinishPlatformHandler* platform = finishPlatform.Get()) platform->SetHasPlayerHit(true);
        if (GameManager* manager = GameManager::Instance()) manager->NextLevel();
        co_return;
    }
    co_await BonusFlight();
    if (RoadFactory* factory = RoadFactory::Instance()) {
        factory->SegmentStarted();
        // Laid from the ball's point on its path, not from its centre: the road stays in the
        // plane the ball left, and the ball lands on it at its own height above it.
        factory->GenerateSegment({PathPoint(), transform().rotation()}, isFinalSegment());
    }
    co_await Descent();
    if (GameManager* manager = GameManager::Instance()) manager->NextSegment();
    CirclePoolable::CurrentNote = 0;
}

// Plays the take-off on the spot, then carries the ball up and forward, either to the height of
// the bonus stage or, stretched and in slow motion, to the top of the final leap.
engine::Routine BallController::Ascent() {
    const GameSettings& settings = Tuning();
    currentPhase = BallPhase::Takeoff;
    travelSpeed = 0.0f;
    bounceRate = 1.0f / kTakeOffSeconds;
    if (isFinalSplatInProgress) {
        isInFinalLeap = true;
        RunEvents::Report(RunEvent::FinalLeap);
    } else if (GameManager* manager = GameManager::Instance()) {
        manager->PlaySpeedParticles();
    }
    if (BallAnim* anim = ballAnim.Get()) {
        anim->IsLeaping = true;
        anim->LeapAnimT = 0.0f;
    }
    for (float t = 0.0f; t < kTakeOffSeconds;) {
        t += TimeManager::DeltaTime();
        // The last step usually overshoots; the limit keeps the phase within the curve.
        if (BallAnim* anim = ballAnim.Get()) anim->LeapAnimT = std::min(1.0f, t / kTakeOffSeconds);
        co_await engine::NextFrame{};
    }
    if (BallAnim* anim = ballAnim.Get()) {
        anim->IsLeaping = false;
        // Phase 0 lies outside the landing window (0.06 to 0.14), so a ball in flight reports no
        // touch-down.
        anim->BounceAnimT = 0.0f;
    }
    // Taken once after the take-off. The climb works out each position from this start instead of
    // adding up steps, so rounding does not pile up.
    const engine::Vector3 start = transform().position();
    const engine::Vector3 up = transform().up();
    const engine::Vector3 forward = transform().forward();
    const float h = settings.BonusStageHeight;
    const float l = settings.BonusStageLeapDistance;
    // Height, distance and duration of the final leap share this factor: a scale of 3 makes all of
    // them 1.5 times as large, which leaves the speed in game time as it was.
    const float stretch = settings.FinalTargetDistanceScale * 0.5f;
    const bool final = isFinalSplatInProgress;
    const float duration =
        final ? stretch * settings.BonusAscentionTime : settings.BonusAscentionTime;
    if (final) {
        // The camera stays where it is and watches the ball fly away.
        if (engine::GameObject* point = cameraPoint.Get())
            point->transform().SetParent(nullptr, true);
    }
    Play(ballTrailParticle);
    currentPhase = final ? BallPhase::Final : BallPhase::Leap;
    bounceRate = 0.0f;
    engine::Time& time = world().time();
    for (float elapsed = 0.0f; elapsed < duration;) {
        if (final) {
            time.SetTimeScale(SlowMotion(1.0f, kFinalLeapTimeScale, elapsed, duration));
        }
        elapsed += TimeManager::DeltaTime();
        const float t = duration > 0.0f ? elapsed / duration : 1.0f;
        // Held at 1 in the last step, so the climb ends exactly at its full height and distance
        // whatever the frame rate.
        const float eased = std::min(t, 1.0f);
        travelSpeed = final ? LeapSpeed(h * stretch, l * stretch, duration, eased, true)
                            : LeapSpeed(h, l, duration, eased, true);
        if (final) {
            transform().SetPosition(
                start + Ease::EaseOutSine(engine::kVectorZero, up * h * stretch, eased) +
                forward * l * stretch * eased);
        } else {
            // Fades from 1 to 0 over the climb, and Descent brings it back. The final leap leaves
            // the fog as it is.
            HandleFog(1.0f - eased);
            transform().SetPosition(start + Ease::EaseOutSine(engine::kVectorZero, up * h, eased) +
                                    forward * l * eased);
        }
        co_await engine::NextFrame{};
    }
    if (!final) HandleFog(0.0f);
    if (GameManager* manager = GameManager::Instance()) manager->StartBonusStage();
}

engine::Routine BallController::BonusFlight() {
    if (CameraFollow* camera = mainCam.Get()) camera->IncreaseFOV();
    const RoadFactory* factory = RoadFactory::Instance();
    if (factory == nullptr || factory->GetBonusRings().empty()) {
        // Nothing would ever end the stage: no ring to take, none to fail.
        engine::Debug::LogWarning("The bonus stage has no rings; it ends at once.");
        if (GameManager* manager = GameManager::Instance()) manager->EndBonusStage(false);
    }
    const float speed = Tuning().BonusStageMovementSpeed;
    currentPhase = BallPhase::Bonus;
    travelSpeed = speed;
    for (;;) {
        const GameManager* manager = GameManager::Instance();
        if (manager == nullptr || !manager->IsBonusInProgress()) break;
        // Moves in steps, unlike the climb and the drop, because the stage has no set length: it
        // lasts until the manager says that the bonus is over.
        transform().SetPosition(transform().position() +
                                transform().forward() * TimeManager::DeltaTime() * speed);
        co_await engine::NextFrame{};
    }
}

// Mirrors Ascent: slow at first, then faster. Halfway through its time the ball has fallen about
// 29 % of the height, where the climb had already gained 71 %.
engine::Routine BallController::Descent() {
    const GameSettings& settings = Tuning();
    const bool final = isFinalSplatInProgress;
    if (!final) {
        if (CameraFollow* camera = mainCam.Get()) camera->DecreaseFOV();
    }
    const engine::Vector3 start = transform().position();
    const engine::Vector3 up = transform().up();
    const engine::Vector3 forward = transform().forward();
    const float h = settings.BonusStageHeight;
    const float l = settings.BonusStageLeapDistance;
    // The forward distance of a drop to a new segment; the final drop uses the leap distance
    // instead, stretched like the climb before it.
    const float drop = settings.BonusStageDropDistance();
    const float stretch = settings.FinalTargetDistanceScale * 0.5f;
    const float duration =
        final ? stretch * settings.BonusDescentionTime : settings.BonusDescentionTime;
    currentPhase = final ? BallPhase::Final : BallPhase::Drop;
    engine::Time& time = world().time();
    for (float elapsed = 0.0f; elapsed < duration;) {
        if (final) {
            // Runs from the slow scale, at which the final climb ended, back to 1, so the time
            // scale does not jump at the top.
            time.SetTimeScale(SlowMotion(kFinalLeapTimeScale, 1.0f, elapsed, duration));
        }
        elapsed += TimeManager::DeltaTime();
        const float t = duration > 0.0f ? elapsed / duration : 1.0f;
        const float eased = std::min(t, 1.0f);
        travelSpeed = final ? LeapSpeed(h * stretch, l * stretch, duration, eased, false)
                            : LeapSpeed(h, drop, duration, eased, false);
        if (final) {
            transform().SetPosition(
                start + Ease::EaseInSine(engine::kVectorZero, -up * h * stretch, eased) +
                forward * l * stretch * eased);
        } else {
            HandleFog(eased);
            transform().SetPosition(start + Ease::EaseInSine(engine::kVectorZero, -up * h, eased) +
                                    forward * drop * eased);
        }
        co_await engine::NextFrame{};
    }
    RunEvents::Report(RunEvent::Landing);
    SoundManager::PlaySound(AudioTypes::Fall, 1.0f);
    if (engine::ParticleSystem* trail = ballTrailParticle.Get()) trail->Stop();
    if (final) {
        // Normal speed is back whatever the frame rate did to the last steps.
        time.SetTimeScale(1.0f);
        // Set outright, so the ball is on the spot before DecidePoint measures it, even when a
        // duration of 0 skipped the loop.
        transform().SetPosition(start - up * h * stretch + forward * l * stretch);
        currentPhase = BallPhase::Finished;
        travelSpeed = 0.0f;
        HandleSplat();
        DecidePoint();
    } else {
        transform().SetPosition(start - up * h + forward * drop);
        HandleFog(1.0f);
    }
}

float BallController::Speed() const {
    const BallAnim* anim = ballAnim.Get();
    const float bounce =
        anim != nullptr ? anim->VerticalSpeed(bounceRate, TimeManager::DeltaTime()) : 0.0f;
    // Travel, sideways and bounce motion are taken as at right angles to each other: 12, 4 and 3
    // give 13. The bounce is the steepest stretch of the last frame.
    return std::hypot(std::hypot(travelSpeed, sideSpeed), bounce);
}

// The time left until a final landing, in scaled game seconds. With 6 s left on the timer at
// difficulty 1.5 the road takes 4 s; the take-off adds 0.25 and, at a stretch of 1.5, a climb and
// a drop of 1 s each add 3, which makes 7.25.
float BallController::SecondsToLanding() const {
    const GameSettings& settings = Tuning();
    const float duration = PathSeconds();
    // The lower limit keeps the division finite while the difficulty is still 0; a timer past the
    // end counts as no road left.
    const float onRoad = std::max(0.0f, duration - timer) / std::max(0.01f, difficultyMultiplier);
    const float stretch = settings.FinalTargetDistanceScale * 0.5f;
    return onRoad + kTakeOffSeconds +
           stretch * (settings.BonusAscentionTime + settings.BonusDescentionTime);
}

void BallController::DecidePoint() {
    FinishPlatformHandler* platform = finishPlatform.Get();
    if (platform == nullptr) return;
    const engine::GameObject* side = ballSideControl.Get();
    // Measured from the side control, where the dragged ball is seen, and not from the
    // controller's own position in the middle of the road.
    const float r = platform->DecidePoint(side != nullptr ? side->transform().position()
                                                          : transform().position());
    if (GameManager* manager = GameManager::Instance())
        manager->LevelFinishMultiplier(FinishPlatformHandler::FinishMultiplier(r));
}

void BallController::PlayLongJumpSound() {
    SoundManager::PlaySound(AudioTypes::LongJump, 0.9f);
}

}  // namespace ZelvoGames
