/*
 * Runs a gift icon's wiggle as a loop of tweens and per-frame steps. StartAnimation rests and
 * swells the icon, the end of that tween lets Update swing it, and EndSwing shrinks it and starts
 * over. Both tweens share one id, so StopAnimation can break the loop at any stage.
 */
#include "ui/Market/MarketBallItemImageController.h"

#include <algorithm>
#include <cmath>

#include "engine/math/MathUtil.h"
#include "engine/scene/World.h"

namespace ZelvoGames {

void MarketBallItemImageController::StartAnimation() {
    t = 0.5f;
    repeatCount = 0;
    // Clears whatever is left of an earlier cycle first, so a second start never runs two cycles
    // on one icon.
    StopAnimation();
    cycleRunning_ = true;
    const engine::Ref<MarketBallItemImageController> self(*this);
    world()
        .tweens()
        .Scale(gameObject(), engine::Vector3(kSwellScale), kSwellSeconds)
        .SetDelay(kRestSeconds)
        .SetEase(engine::EaseType::InSine)
        .SetId(kScaleAnimation)
        .OnComplete([self] {
            if (MarketBallItemImageController* c = self.Get()) c->hasRotateAnimStarted = true;
        });
}

void MarketBallItemImageController::StopAnimation() {
    world().tweens().Kill(gameObject(), kScaleAnimation);
    hasRotateAnimStarted = false;
    cycleRunning_ = false;
    transform().SetLocalEulerAngles(engine::kVectorZero);
    transform().SetLocalScale(engine::kVectorOne);
}

void MarketBallItemImageController::Update() {
    if (!hasRotateAnimStarted) return;
    t += world().time().deltaTime() * speed * static_cast<float>(way);
    const float turn = engine::Lerp(-angle, angle, std::clamp(t, 0.0f, 1.0f));
    transform().SetLocalEulerAngles({0.0f, 0.0f, turn});
    if (t >= 1.0f) {
        t = 1.0f;
        ++repeatCount;
        way = -way;
    } else if (t <= 0.0f) {
        t = 0.0f;
        way = -way;
    }
    // repeatCount grows only at t = 1. With a limit of 4 the fifth arrival there passes it, and
    // the swing ends on the way back once t drops below 0.6, with less than 2 of the 10 degrees
    // left to straighten.
    if (static_cast<float>(repeatCount) > repeatLimit && std::abs(t - 0.5f) < kStopWindow) {
        hasRotateAnimStarted = false;
        EndSwing();
    }
}

void MarketBallItemImageController::EndSwing() {
    transform().SetLocalEulerAngles(engine::kVectorZero);
    const engine::Ref<MarketBallItemImageController> self(*this);
    world()
        .tweens()
        .Scale(gameObject(), engine::kVectorOne, kSwellSeconds)
        .SetEase(engine::EaseType::OutSine)
        .SetId(kScaleAnimation)
        .OnComplete([self] {
            if (MarketBallItemImageController* c = self.Get()) c->StartAnimation();
        });
}

}  // namespace ZelvoGames
