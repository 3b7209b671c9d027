// The small sphere in the centre of a ring. The ball's body touching it is a perfect pass: the
// score and streak go up and the sphere hides, which is how the ring's judge (PerfectDetection)
// later tells a perfect pass from a miss.
#pragma once

#include "core/ZGBehaviour.h"
#include "core/ZelvoHapticManager.h"

namespace engine {
class Collider;
}  // namespace engine

namespace ZelvoGames {

class PerfectPoints final : public ZGBehaviour {
public:
    // The haptic of a centre hit for the streak length after the hit: light for the first, medium
    // for the second, heavy from the third on. Bonus spheres use the same.
    [[nodiscard]] static Haptic::HapticTypes HapticForStreak(int perfectPoints) noexcept;

protected:
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace ZelvoGames
