// The extra-gems offer as both run panels show it: a gem-blue button with a video mark and "+100",
// the "+100" label that rises from it once the gems are collected, and the gems that burst out of
// it. The panel shows or hides the button (its extraGemsVisual); the handler goes on `owner`, an
// object that is active exactly while the panel is up.
#pragma once

#include "engine/math/Vector.h"
#include "engine/scene/World.h"
#include "ui/ExtraGemsHandler.h"

namespace scenes {

ZelvoGames::ExtraGemsHandler& BuildExtraGemsOffer(engine::World& world, engine::GameObject& owner,
                                                  engine::Transform& parent,
                                                  engine::Vector2 position);

}  // namespace scenes
