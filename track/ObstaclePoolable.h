// A pooled deadly object: anything tagged "Obstacle" kills the ball on contact, so the pool hooks
// have nothing to set up. The track lays none today; the pool and tag are ready for designers.
#pragma once

#include "core/PoolableObject.h"

namespace ZelvoGames {

class ObstaclePoolable final : public PoolableObject {
public:
    void Init() override {}
    void CleanUp() override {}
};

}  // namespace ZelvoGames
