// "GameScene": one play, rebuilt for every run.
#pragma once

#include "engine/scene/World.h"

#include "engine/math/AnimationCurve.h"

namespace scenes {

void BuildGame(engine::World& world);

// The ball's scene data, which the road data is laid out against: path nodes travelled per second
// at speed 1, the ball's radius (its centre stands this high over the road at the touch-down) and
// the bounce height over the bounce phase (the visual ball's local y is twice this).
inline constexpr int kBallBonesPerSecond = 8;
inline constexpr float kBallRadius = 0.3f;
[[nodiscard]] engine::AnimationCurve BallBounceHeight();

}  // namespace scenes
