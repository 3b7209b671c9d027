// A bonus ring: one of the row of rings high above the road between two segments, with a gem
// sphere in its centre. Taking the gem pays out and sends the ring flying off ahead (the last
// ring of the row shatters in slow motion instead and ends the stage); passing a ring without
// its gem breaks the whole row.
#pragma once

#include <memory>
#include <vector>

#include "core/PoolableObject.h"
#include "engine/render/Material.h"
#include "engine/render/Renderers.h"
#include "engine/routine/Routine.h"

namespace ZelvoGames {

class LevelUpSphere;

class LevelUpRingPoolable final : public PoolableObject {
public:
    engine::Ref<LevelUpSphere> sphere;                      // the gem sphere
    engine::Ref<engine::MeshRenderer> renderer;             // the whole ring
    std::vector<engine::Ref<engine::MeshRenderer>> pieces;  // shown when the ring breaks
    std::shared_ptr<engine::Material> defaultMaterial;
    std::shared_ptr<engine::Material> successMaterial;
    std::shared_ptr<engine::Material> failMaterial;
    engine::Ref<engine::GameObject> zelvoMesh;  // the gem inside the sphere
    bool IsFinalRing = false;

    // Grows from nothing to the level's ring size in 0.5 s after `delay` seconds.
    void Initialize(float delay);
    // The last ring of the row: its gem shows twice as large.
    void SetFinalRing();
    [[nodiscard]] bool IsSphereActive() const noexcept;

    // The gem was taken: gems to the player and the collected effect.
    void OnBonusRingCollected();
    void ChangeMaterialSuccess();
    void ChangeMaterialFail();
    void BreakRing();
    void RingFall();

    // The final ring's slow motion is running (the global time scale is lowered).
    [[nodiscard]] bool IsInSlowMotion() const noexcept { return slowMotion_; }

    void Init() override;
    void CleanUp() override {}

    static constexpr float kAppearSeconds = 0.5f;
    static constexpr double kGems = 1.0;
    static constexpr double kFinalGems = 3.0;
    static constexpr float kFallSeconds = 2.0f;
    // Added to the fall speed once per frame at 60 fps, in units per frame.
    static constexpr float kFallGravity = 0.0008f;

protected:
    // Cut short (the ring went back to the pool, the scene ended), the slow motion still ends.
    void OnDisable() override;

private:
    engine::Routine Collected();
    void EndSlowMotion();

    bool slowMotion_ = false;
};

}  // namespace ZelvoGames
