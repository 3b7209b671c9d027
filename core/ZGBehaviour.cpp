/*
 * Runs the two scale tweens under fixed ids so that each can cancel the other.
 */
#include "core/ZGBehaviour.h"

#include "engine/scene/World.h"

namespace ZelvoGames {

void ZGBehaviour::ScaleIn(float time, const engine::Vector3& scale) {
    engine::TweenManager& tweens = world().tweens();
    // Otherwise both tweens would drive the same scale; a running "ScaleIn" is not killed here.
    tweens.Kill(gameObject(), "ScaleOut");
    tweens.Scale(gameObject(), scale, time).SetEase(scaleInEase).SetId("ScaleIn");
}

void ZGBehaviour::ScaleOut(float time) {
    engine::TweenManager& tweens = world().tweens();
    tweens.Kill(gameObject(), "ScaleIn");
    tweens.Scale(gameObject(), engine::kVectorZero, time).SetEase(scaleOutEase).SetId("ScaleOut");
}

}  // namespace ZelvoGames
