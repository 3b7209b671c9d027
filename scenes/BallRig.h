// The ball rig of the game scene: the ball controller on its body, the side control that carries
// the steering offset, the drawn ball with its bounce curves, the detector that trails behind it,
// the camera point, the ball's effects and the final paint splat.
#pragma once

#include "ball/BallController.h"
#include "engine/math/AnimationCurve.h"
#include "engine/scene/World.h"

namespace scenes {

// The ball's scene data, which the road data is laid out against: path nodes travelled per second
// at speed 1, the ball's radius (its centre stands this high over the road at the touch-down) and
// the bounce height over the bounce phase (the visual ball's local y is twice this).
inline constexpr int kBallBonesPerSecond = 8;
inline constexpr float kBallRadius = 0.3f;
[[nodiscard]] engine::AnimationCurve BallBounceHeight();

// Builds the rig at the scene's root; the caller wires the camera and the manager to it.
ZelvoGames::BallController& BuildBall(engine::World& world);

}  // namespace scenes
