// The ball rig of the game scene: the ball controller on its body, the side control that carries
// the steering offset, the drawn ball with its bounce curves, the detector that trails behind it,
// the camera point, the ball's effects and the final paint splat.
#pragma once

#include "ball/BallController.h"
#include "engine/scene/World.h"
#include "game/SceneTuning.h"

namespace scenes {

// Builds the rig at the scene's root from the designer's figures; the caller wires the camera and
// the manager to it.
ZelvoGames::BallController& BuildBall(engine::World& world, const ZelvoGames::SceneTuning& tuning);

}  // namespace scenes
