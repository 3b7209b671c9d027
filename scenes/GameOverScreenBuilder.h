// The game-over screen of the game scene and its looks: the dimming layer, the paint splashes,
// the continue offer (a card with the countdown ring, the continue button and the no-thanks
// text) and the end panel (a card with the score, the best score, the completion, the
// extra-gems offer and the pulsing tap-to-restart). The shapes (ring, rounded cards and buttons
// with depth, splash blots) are drawn once per process into textures and shared.
#pragma once

#include "engine/scene/World.h"
#include "game/GameManager.h"

namespace scenes {

void BuildGameOverScreen(engine::World& world, engine::Transform& root,
                         ZelvoGames::GameManager& manager);

}  // namespace scenes
