// The template of the sound manager's pooled players, for the object pooler.
#pragma once

#include "engine/scene/Prefab.h"

namespace ZelvoGames {

// A sound player for the pool: an audio source and its SoundObject.
[[nodiscard]] engine::Prefab MakeSoundObjectPrefab();

}  // namespace ZelvoGames
