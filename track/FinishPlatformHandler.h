// The finish platform at the end of a level's last segment, with its bullseye. It stands hidden
// until the road factory places it, swings from side to side until the ball lands on it, and
// tells how close to the bullseye the landing was.
#pragma once

#include "core/ZGBehaviour.h"
#include "engine/math/Vector.h"

namespace ZelvoGames {

class FinishPlatformHandler final : public ZGBehaviour {
public:
    float movementTime = 1.0f;          // nominal swing period, seconds
    float movementAmount = 20.0f;       // the platform's local x runs from -amount to +amount
    float timeDistortionAmount = 0.1f;  // largest deviation of this platform's period
    engine::Ref<engine::GameObject> platform;  // the moving part
    engine::Ref<engine::GameObject> bullseye;  // centre of the bullseye

    // The ball has come down on the platform: the swing stops where it is.
    [[nodiscard]] bool HasPlayerHit() const noexcept { return hasPlayerHit; }
    void SetHasPlayerHit(bool value) noexcept { hasPlayerHit = value; }

    // 0 on the bullseye's centre, rising linearly to 1 at kScoringRadius or more from it.
    [[nodiscard]] float DecidePoint(const engine::Vector3& point) const;

    [[nodiscard]] float Timer() const noexcept { return timer; }
    [[nodiscard]] float CurrentMovementTime() const noexcept { return currentMovementTime; }

    static constexpr float kScoringRadius = 4.0f;
    // The landing ratios at or below which a finish is a bullseye (x3) or great (x2); anything
    // further is good (x1). The drawn rings of the platform take their radii from these, so the
    // zone a player sees the ball land in is the zone it scores.
    static constexpr float kBullseyeRatio = 0.25f;
    static constexpr float kGreatRatio = 0.5f;
    static constexpr float kBullseyeRadius = kScoringRadius * kBullseyeRatio;
    static constexpr float kGreatRadius = kScoringRadius * kGreatRatio;

    // The finish score multiplier of a landing ratio: 3, 2 or 1.
    [[nodiscard]] static constexpr int FinishMultiplier(float ratio) noexcept {
        return ratio <= kBullseyeRatio ? 3 : (ratio <= kGreatRatio ? 2 : 1);
    }

protected:
    void Start() override;
    void Update() override;

private:
    // Below this a period would make the swing a blur (or divide by zero).
    static constexpr float kShortestPeriod = 0.05f;

    bool hasPlayerHit = false;
    float timer = 0.0f;
    float currentMovementTime = 1.0f;
};

}  // namespace ZelvoGames
