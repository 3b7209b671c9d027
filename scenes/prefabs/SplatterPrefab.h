// The template of the paint splatter's pooled splats, for the object pooler.
#pragma once

#include "engine/scene/Prefab.h"

namespace ZelvoGames::Splatter {

// The pooled splat: a unit quad with a transparent material of its own.
[[nodiscard]] engine::Prefab MakeSplatterPrefab();

}  // namespace ZelvoGames::Splatter
