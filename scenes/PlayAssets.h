// What the game scene loads once for the app's life and shares with every reload: the sound
// clips, the shared materials, the road texture and the templates with their meshes.
#pragma once

#include <memory>

#include "engine/render/Material.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/World.h"
#include "game/GameSettings.h"
#include "scenes/prefabs/RoadPrefabs.h"

namespace scenes {

// What every run draws with: the shared materials (the colour scheme recolours them, and with them
// every object that draws with them, pooled ones included), the road texture and the templates
// with their meshes. Made once for the app's life, so that reloading the scene between runs only
// builds the scene.
struct PlayAssets {
    std::shared_ptr<engine::Material> road;
    std::shared_ptr<engine::Material> endOfTheRoad;
    ZelvoGames::RingMaterials rings;
    std::shared_ptr<engine::Material> bullseye;
    std::shared_ptr<engine::Material> obstacle;
    engine::Prefab roadPart;
    engine::Prefab ring;
    engine::Prefab bonusRing;
    engine::Prefab soundObject;
    engine::Prefab finishPlatform;
    engine::Prefab runway;
};

// Made on the first call, with the ring and obstacle colours of `settings`; every later call
// returns the same assets (until ResetAssetCache).
[[nodiscard]] const PlayAssets& Assets(const ZelvoGames::GameSettings& settings);

// The sound manager of the scene with a clip and the effects group for every sound kind.
void AddSounds(engine::World& world);

// Lets go of what every run draws and plays with (the shared materials, which the colour scheme
// recolours, the templates and the sound clips): the next calls make them afresh.
void ResetAssetCache() noexcept;

}  // namespace scenes
