#include "scenes/ProcessState.h"

#include "game/ProcessState.h"
#include "scenes/PlayAssets.h"
#include "scenes/SceneOptions.h"

namespace scenes {

void ResetProcessState() noexcept {
    ZelvoGames::ResetProcessState();
    Options() = SceneOptions{};
    ResetAssetCache();
}

}  // namespace scenes
