// The ball's ring judge: a wide, thin trigger that trails the ball, so it reaches a ring's frame
// only after the ball's body has had its chance at the centre sphere. A frame whose sphere is
// gone was passed perfectly; one whose sphere is still there was missed.
#pragma once

#include "core/ZGBehaviour.h"

namespace engine {
class Collider;
}  // namespace engine

namespace ZelvoGames {

class BallController;

class PerfectDetection final : public ZGBehaviour {
public:
    engine::Ref<BallController> ballController;

protected:
    void OnTriggerEnter(engine::Collider& other) override;

private:
    static void JudgeRing(engine::Collider& other);
};

}  // namespace ZelvoGames
