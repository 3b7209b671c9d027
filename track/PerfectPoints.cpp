/*
 * Rewards the ball for touching a ring's centre sphere, unless the ball is dead. The order
 * matters: OnPerfect comes before the haptic, which is chosen from the streak in perfectPoints.
 */
#include "track/PerfectPoints.h"

#include "ball/BallAnim.h"
#include "engine/physics/Collider.h"
#include "game/GameManager.h"

namespace ZelvoGames {

Haptic::HapticTypes PerfectPoints::HapticForStreak(int perfectPoints) noexcept {
    if (perfectPoints >= 3) return Haptic::HapticTypes::HeavyImpact;
    if (perfectPoints == 2) return Haptic::HapticTypes::MediumImpact;
    return Haptic::HapticTypes::LightImpact;
}

void PerfectPoints::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag("Ball")) return;
    BallAnim* ball = other.gameObject().GetComponent<BallAnim>();
    if (ball == nullptr || ball->IsDead()) return;
    ball->BallPerfect();
    GameManager* manager = GameManager::Instance();
    if (manager != nullptr) manager->OnPerfect();
    // Comes before the manager check, so the ring's judge sees a hit even when there is no
    // manager.
    gameObject().SetActive(false);
    if (manager == nullptr) return;
    manager->ShowPerfectOnTopBar();
    Haptic::ZelvoHapticManager::Haptic(HapticForStreak(manager->perfectPoints), false);
}

}  // namespace ZelvoGames
