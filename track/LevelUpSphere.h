// The gem sphere in the centre of a bonus ring. Flying through it collects it: gems, a perfect,
// and the ring flies off (or, for the last ring of the row, shatters and ends the bonus stage).
#pragma once

#include "core/ZGBehaviour.h"

namespace engine {
class Collider;
}  // namespace engine

namespace ZelvoGames {

class LevelUpRingPoolable;

class LevelUpSphere final : public ZGBehaviour {
public:
    engine::Ref<LevelUpRingPoolable> Ring;

protected:
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace ZelvoGames
