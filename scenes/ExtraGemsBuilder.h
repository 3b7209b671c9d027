// The extra-gems offer as both run panels show it: a gem-blue button with a video mark and "+100",
// the "+100" label that rises from it once the gems are collected, and the gems that burst out of
// it. The panel shows or hides the button (its extraGemsVisual). The handler goes on `owner`: an
// object active from the scene's start, or one first shown once its run has ended, because the
// handler's first frame binds its button (it allocates, and a finish panel opens in steady play).
#pragma once

#include "engine/math/Vector.h"
#include "engine/scene/World.h"
#include "ui/ExtraGemsHandler.h"

namespace scenes {

ZelvoGames::ExtraGemsHandler& BuildExtraGemsOffer(engine::World& world, engine::GameObject& owner,
                                                  engine::Transform& parent,
                                                  engine::Vector2 position);

// The handler's gems are the player data store's: the balance it shows and the gems it adds, and
// the balance shown again at every change while the handler lives.
void ConnectToPlayerData(ZelvoGames::ExtraGemsHandler& handler);

}  // namespace scenes
