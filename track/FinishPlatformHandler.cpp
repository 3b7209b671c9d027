/*
 * Swings a platform sideways on a slightly randomised period and rates a landing by its distance
 * from the bullseye. Start picks the period and the starting offset that Update then works from,
 * until the hit flag freezes the platform.
 */
#include "track/FinishPlatformHandler.h"

#include <string>

#include "core/Ease.h"
#include "core/TimeManager.h"
#include "engine/debug/Log.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Random.h"

namespace ZelvoGames {

void FinishPlatformHandler::Start() {
    hasPlayerHit = false;
    currentMovementTime = engine::Random::Range(movementTime - timeDistortionAmount,
                                                movementTime + timeDistortionAmount);
    // Written as a negated test so that a NaN period is caught too.
    if (!(currentMovementTime >= kShortestPeriod)) {
        engine::Debug::LogWarning("FinishPlatformHandler: a swing period of " +
                                  std::to_string(currentMovementTime) +
                                  " s is too short; check movementTime and timeDistortionAmount.");
        currentMovementTime = kShortestPeriod;
    }
    timer = engine::Random::Range(0.0f, movementTime);
}

void FinishPlatformHandler::Update() {
    timer += TimeManager::DeltaTime();
    if (hasPlayerHit) return;
    engine::GameObject* moving = platform.Get();
    if (moving == nullptr) return;
    // One period is a single crossing: a ratio of 0.5 is midway, and 1.25 folds back to 0.75 on
    // the return.
    const float phase = engine::PingPong(timer / currentMovementTime, 1.0f);
    engine::Vector3 local = moving->transform().localPosition();
    local.x = Ease::EaseInOutSine(-movementAmount, movementAmount, phase);
    moving->transform().SetLocalPosition(local);
}

float FinishPlatformHandler::DecidePoint(const engine::Vector3& point) const {
    const engine::GameObject* centre = bullseye.Get();
    if (centre == nullptr) {
        engine::Debug::LogError(
            "FinishPlatformHandler: no bullseye is assigned; measuring from "
            "the platform's own origin.");
    }
    const engine::Vector3 target =
        centre != nullptr ? centre->transform().position() : transform().position();
    // The distance includes height. A landing 2 units away gives 0.5, which still counts as great
    // (x2).
    return engine::InverseLerp(0.0f, kScoringRadius, glm::length(target - point));
}

}  // namespace ZelvoGames
