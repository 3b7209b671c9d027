// The visual ball: squashes and stretches over the bounce and the take-off, reports each landing
// to the controller, and hands the ball's trigger contacts on while the ball lives.
#pragma once

#include "core/ZGBehaviour.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector.h"

namespace engine {
class Collider;
class MeshRenderer;
}  // namespace engine

namespace ZelvoGames {

class BallController;

class BallAnim final : public ZGBehaviour {
public:
    engine::AnimationCurve ballY;
    engine::AnimationCurve ballScaleX;
    engine::AnimationCurve ballScaleY;
    float scaleSetting = 1.0f;
    float BounceAnimT = 0.0f;
    engine::AnimationCurve leapBallY;
    engine::AnimationCurve leapBallScaleX;
    engine::AnimationCurve leapBallScaleY;
    bool IsLeaping = false;
    float leapScaleSetting = 1.0f;
    float LeapAnimT = 0.0f;
    engine::Ref<BallController> ball;
    engine::Ref<engine::MeshRenderer> meshRenderer;

    [[nodiscard]] bool IsDead() const;
    void ChangeColor(const engine::Color& color);
    void BallPop();
    void BallRevive();
    void BallPerfect();
    void BallLevelUpSphere(bool isFinal);
    // The fastest the ball rose or fell in the last `seconds`, in its parent's units per second,
    // when the bounce (or, leaping, the take-off) moves at `phasesPerSecond`: the steepest slope
    // of the curve it followed over that stretch of its phase.
    [[nodiscard]] float VerticalSpeed(float phasesPerSecond, float seconds) const;

    // The landing is reported once per bounce, in the first frame whose phase is this close to
    // the touch-down at phase 0.1.
    static constexpr float kLandingPhase = 0.1f;
    static constexpr float kLandingWindow = 0.04f;
    // The bounce rises this many times the ballY curve.
    static constexpr float kBounceHeightScale = 2.0f;

protected:
    void LateUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    bool hasSpawned = false;
};

}  // namespace ZelvoGames
