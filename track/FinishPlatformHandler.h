// The finish platform at the end of a level's last segment, with its bullseye. It stands hidden
// until the road factory places it; its swing and the landing's score come with the play.
#pragma once

#include "core/ZGBehaviour.h"

namespace ZelvoGames {

class FinishPlatformHandler final : public ZGBehaviour {};

}  // namespace ZelvoGames
