/*
 * Poses the visual ball from two phases that the controller writes: BounceAnimT in normal play and
 * LeapAnimT while IsLeaping is set. LateUpdate turns the phase into a local height and a squash,
 * and calls the controller back at a touch-down; VerticalSpeed reads the same height curves to
 * tell how fast that motion is. Trigger contacts pass through to the controller, which decides on
 * death and then hides or shows the mesh through BallPop and BallRevive.
 */
#include "ball/BallAnim.h"

#include <algorithm>
#include <cmath>

#include "ball/BallController.h"
#include "core/ZelvoHapticManager.h"
#include "engine/render/Renderers.h"
#include "engine/scene/World.h"

namespace ZelvoGames {

bool BallAnim::IsDead() const {
    const BallController* controller = ball.Get();
    return controller != nullptr && controller->IsDead();
}

void BallAnim::ChangeColor(const engine::Color& color) {
    engine::MeshRenderer* renderer = meshRenderer.Get();
    if (renderer != nullptr && renderer->sharedMaterial) renderer->sharedMaterial->color = color;
}

void BallAnim::BallPop() {
    // Only the renderer goes off. The object stays, so contacts can still arrive, which is why
    // OnTriggerEnter asks whether the ball is dead.
    if (engine::MeshRenderer* renderer = meshRenderer.Get()) renderer->SetEnabled(false);
}

void BallAnim::BallRevive() {
    if (engine::MeshRenderer* renderer = meshRenderer.Get()) renderer->SetEnabled(true);
}

void BallAnim::BallPerfect() {
    if (BallController* controller = ball.Get()) controller->PerfectParticleSplash(false, false);
}

void BallAnim::BallLevelUpSphere(bool isFinal) {
    if (BallController* controller = ball.Get()) controller->PerfectParticleSplash(true, isFinal);
}

float BallAnim::VerticalSpeed(float phasesPerSecond, float seconds) const {
    constexpr float kStep = 0.005f;
    constexpr int kSamples = 5;
    // The bounce wraps from phase 1 to 0 (its curve meets itself there); the take-off does not.
    const auto slope = [this](float at) {
        if (IsLeaping) {
            // Clipped to the curve's ends, so the slope there is one-sided: at phase 0 it runs
            // from 0 to 0.005.
            const float from = std::max(0.0f, at - kStep);
            const float to = std::min(1.0f, at + kStep);
            return to > from ? (leapBallY.Evaluate(to) - leapBallY.Evaluate(from)) / (to - from)
                             : 0.0f;
        }
        const auto wrap = [](float phase) { return phase - std::floor(phase); };
        return kBounceHeightScale *
               (ballY.Evaluate(wrap(at + kStep)) - ballY.Evaluate(wrap(at - kStep))) /
               (2.0f * kStep);
    };
    const float now = IsLeaping ? LeapAnimT : BounceAnimT;
    // The stretch of phase covered in that time: 2 phases per second over 0.02 s give 0.04,
    // sampled at now, now - 0.01 and so on back to now - 0.04.
    const float span = std::abs(phasesPerSecond) * std::max(0.0f, seconds);
    float steepest = 0.0f;
    for (int i = 0; i < kSamples; ++i) {
        const float at = now - span * static_cast<float>(i) / static_cast<float>(kSamples - 1);
        // A leap has no phase before 0, so early samples are held there; a bounce sample below 0
        // is wrapped by slope into the bounce before.
        steepest = std::max(steepest, std::abs(slope(IsLeaping ? std::max(0.0f, at) : at)));
    }
    const engine::Transform* parent = transform().parent();
    const float scale = parent != nullptr ? parent->lossyScale().y : 1.0f;
    return steepest * std::abs(phasesPerSecond * scale);
}

// In LateUpdate: the controller writes this frame's phase in its routine, after Update, and the
// contact pass after LateUpdate must see the ball where it is drawn.
void BallAnim::LateUpdate() {
    engine::Transform& t = transform();
    engine::Vector3 local = t.localPosition();
    if (IsLeaping) {
        const float l = LeapAnimT;
        local.y = leapBallY.Evaluate(l);
        t.SetLocalPosition(local);
        t.SetLocalScale(3.0f * engine::Vector3(leapBallScaleX.Evaluate(l) * leapScaleSetting,
                                               leapBallScaleY.Evaluate(l) * leapScaleSetting,
                                               leapScaleSetting * 0.33f));
        // Leaves before the landing check, so a take-off reports no touch-down.
        return;
    }
    const float phase = BounceAnimT;
    local.y = kBounceHeightScale * ballY.Evaluate(phase);
    t.SetLocalPosition(local);
    t.SetLocalScale(3.0f * engine::Vector3(ballScaleX.Evaluate(phase) * scaleSetting,
                                           ballScaleY.Evaluate(phase) * scaleSetting,
                                           scaleSetting * 0.33f));
    // True for phases between 0.06 and 0.14. Several frames can fall in there; hasSpawned lets the
    // first one report and is cleared once the phase is outside again.
    if (std::abs(phase - kLandingPhase) < kLandingWindow) {
        if (!hasSpawned) {
            hasSpawned = true;
            if (BallController* controller = ball.Get()) controller->OnBallBounce();
            Haptic::ZelvoHapticManager::Haptic(Haptic::HapticTypes::LightImpact, false);
        }
    } else {
        hasSpawned = false;
    }
}

void BallAnim::OnTriggerEnter(engine::Collider& other) {
    BallController* controller = ball.Get();
    if (controller != nullptr && !controller->IsDead()) controller->TriggerEntered(other);
}

}  // namespace ZelvoGames
