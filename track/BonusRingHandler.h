// The frame of a bonus ring; its trigger is tagged "BonusRing". The ball's body and its detector
// find the ring through it.
#pragma once

#include "core/ZGBehaviour.h"

namespace ZelvoGames {

class LevelUpRingPoolable;

class BonusRingHandler final : public ZGBehaviour {
public:
    engine::Ref<LevelUpRingPoolable> Ring;
};

}  // namespace ZelvoGames
