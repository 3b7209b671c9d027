/*
 * Sorts the triggers it meets by tag: an ordinary ring is judged here, while a bonus ring whose
 * gem is still active is passed to the ball. Both verdicts rest on whether the centre sphere is
 * active, so the ball's touch must have hidden the sphere before this trigger arrives. A dead ball
 * ends the judging; with no ball set, ordinary rings are still judged.
 */
#include "track/PerfectDetection.h"

#include "ball/BallController.h"
#include "core/SoundManager.h"
#include "engine/physics/Collider.h"
#include "game/GameManager.h"
#include "track/BonusRingHandler.h"
#include "track/CirclePoolable.h"
#include "track/LevelUpRingPoolable.h"

namespace ZelvoGames {

void PerfectDetection::OnTriggerEnter(engine::Collider& other) {
    BallController* ball = ballController.Get();
    if (ball != nullptr && ball->IsDead()) return;
    if (other.CompareTag("Ring")) {
        JudgeRing(other);
        return;
    }
    if (other.CompareTag("BonusRing") && ball != nullptr) {
        const auto* frame = other.gameObject().GetComponentInParent<BonusRingHandler>();
        const LevelUpRingPoolable* ring = frame != nullptr ? frame->Ring.Get() : nullptr;
        // Through the ring without its gem: the ball's own handling fails the bonus stage.
        if (ring != nullptr && ring->IsSphereActive()) ball->TriggerEntered(other);
    }
}

void PerfectDetection::JudgeRing(engine::Collider& other) {
    // The trigger may sit on the frame or on the torus below it.
    const auto* frame = other.gameObject().GetComponentInParent<CircleRingHandler>();
    CirclePoolable* ring = frame != nullptr ? frame->Circle() : nullptr;
    if (ring == nullptr) return;
    ring->RingPassed();
    if (!ring->IsSphereActive()) {
        ring->CircleTween();
        ring->CircleChangeMat();
        CirclePoolable::PlayRingPassedSound();
        return;
    }
    GameManager* manager = GameManager::Instance();
    if (manager != nullptr) manager->OnPerfectFail();
    // The note is static, so a miss resets it for the rings that follow as well.
    CirclePoolable::CurrentNote = 0;
    // Read after OnPerfectFail, so it sees the state that call leaves behind.
    if (manager == nullptr || !manager->IsGameOver())
        SoundManager::PlaySound(AudioTypes::Break, 1.0f);
    ring->BreakRing();
    ring->CircleChangeMatToMissed();
    ring->RingFall();
}

}  // namespace ZelvoGames
