// The game scene's market: the shipped catalogue (assets/data/market.json) turned into skin
// records, with the balls' meshes built and the roads' textures loaded once for the app's life.
#pragma once

#include "engine/scene/World.h"

namespace scenes {

// Adds the market manager with every skin of the catalogue, balls built at `ballRadius`. A
// catalogue that is missing or refused leaves the scene without a market (one log line, once per
// run of the app): the ball and the road keep the scene's own look.
void BuildMarket(engine::World& world, float ballRadius);

// Lets go of the built skins: the next BuildMarket reads the catalogue again.
void ResetMarketCache() noexcept;

}  // namespace scenes
