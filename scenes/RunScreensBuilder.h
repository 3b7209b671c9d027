// The plain screens of the game scene, built on one canvas and handed to the game manager: the top
// bar, the start menu, the bullseye words, the finish panel, the continue offer and the end panel.
#pragma once

#include "engine/scene/World.h"
#include "game/GameManager.h"

namespace scenes {

void BuildScreens(engine::World& world, ZelvoGames::GameManager& manager);

}  // namespace scenes
