/*
 * Turns the ball's contact with the gem sphere into a chain of effects: the ball reacts, the ring
 * pays out, the perfect is counted, the sphere hides and, on the final ring, the bonus stage ends.
 * A sphere without a ring counts as not final.
 */
#include "track/LevelUpSphere.h"

#include "ball/BallAnim.h"
#include "core/ZelvoHapticManager.h"
#include "engine/physics/Collider.h"
#include "game/GameManager.h"
#include "track/LevelUpRingPoolable.h"
#include "track/PerfectPoints.h"

namespace ZelvoGames {

void LevelUpSphere::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag("Ball")) return;
    LevelUpRingPoolable* ring = Ring.Get();
    const bool isFinal = ring != nullptr && ring->IsFinalRing;
    if (BallAnim* ball = other.gameObject().GetComponent<BallAnim>())
        ball->BallLevelUpSphere(isFinal);
    if (ring != nullptr) ring->OnBonusRingCollected();
    GameManager* manager = GameManager::Instance();
    if (manager != nullptr) manager->OnPerfect();
    if (ring != nullptr) ring->ChangeMaterialSuccess();
    // Hidden even without a manager, since IsSphereActive reads this state to tell a taken gem
    // from a missed one.
    gameObject().SetActive(false);
    if (manager == nullptr) return;
    manager->ShowPerfectOnTopBar();
    // The streak has already counted this sphere: the first of a streak gives a light impact.
    Haptic::ZelvoHapticManager::Haptic(PerfectPoints::HapticForStreak(manager->perfectPoints),
                                       false);
    if (isFinal) manager->EndBonusStage(false);
}

}  // namespace ZelvoGames
