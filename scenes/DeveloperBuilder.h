// What the game scene holds for testers: the picture behind the road (hidden unless the developer
// override shows one) and the developer panel with its button on the start menu.
#pragma once

#include "engine/scene/World.h"
#include "game/GameManager.h"

namespace scenes {

// The full-screen image behind the road, handed to the manager as its bgImage.
void BuildBackgroundImage(engine::World& world, ZelvoGames::GameManager& manager);

// The developer panel and its button in the start menu's top left corner; neither when the data's
// ShowDeveloperButton is off. Build it after the screens (the button joins the start menu).
void BuildDeveloperPanel(engine::World& world, ZelvoGames::GameManager& manager);

}  // namespace scenes
