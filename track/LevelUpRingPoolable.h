// A bonus ring: one of the row of rings high above the road between two segments, with a gem
// sphere in its centre. What stands here is what laying a bonus stage needs: the appearance,
// the final-ring mark and the pool hooks; taking the sphere and breaking come with the play.
#pragma once

#include "core/PoolableObject.h"

namespace ZelvoGames {

class LevelUpRingPoolable final : public PoolableObject {
public:
    engine::Ref<engine::GameObject> sphere;     // the gem sphere
    engine::Ref<engine::GameObject> zelvoMesh;  // the gem inside it
    bool IsFinalRing = false;

    // Grows from nothing to the level's ring size in 0.5 s after `delay` seconds.
    void Initialize(float delay);
    // The last ring of the row: its gem shows twice as large.
    void SetFinalRing();
    [[nodiscard]] bool IsSphereActive() const noexcept;

    void Init() override;
    void CleanUp() override {}

    static constexpr float kAppearSeconds = 0.5f;
};

}  // namespace ZelvoGames
