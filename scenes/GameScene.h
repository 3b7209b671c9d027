// "GameScene": one play, rebuilt for every run.
#pragma once

#include "engine/scene/World.h"

namespace scenes {

void BuildGame(engine::World& world);

}  // namespace scenes
