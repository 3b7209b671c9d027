#include "scenes/ProcessState.h"

#include "game/ProcessState.h"
#include "scenes/MarketBuilder.h"
#include "scenes/PlayAssets.h"
#include "scenes/SceneOptions.h"

namespace scenes {

void ResetProcessState() noexcept {
    ZelvoGames::ResetProcessState();
    Options() = SceneOptions{};
    ResetAssetCache();
    ResetMarketCache();
}

}  // namespace scenes
