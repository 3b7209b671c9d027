/*
 * Resets the game's state first, then the scenes' options and caches.
 */
#include "scenes/ProcessState.h"

#include "game/ProcessState.h"
#include "scenes/MarketBuilder.h"
#include "scenes/PlayAssets.h"
#include "scenes/SceneOptions.h"
#include "scenes/prefabs/MarketPrefabs.h"

namespace scenes {

void ResetProcessState() noexcept {
    ZelvoGames::ResetProcessState();
    // This drops the loaded designer data too and puts the level back to 0.
    Options() = SceneOptions{};
    ResetAssetCache();
    ResetMarketCache();
    ResetGiftSprite();
}

}  // namespace scenes
