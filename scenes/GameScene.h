// "GameScene": one play, rebuilt for every run.
#pragma once

#include "engine/scene/World.h"

namespace scenes {

void BuildGame(engine::World& world);

// The touch reader's update order: ahead of every behaviour at the default 0, all of which may
// read it (engine/scene/Component.h).
inline constexpr int kInputReaderUpdateOrder = -100;

}  // namespace scenes
