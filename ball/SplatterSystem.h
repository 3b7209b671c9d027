// Paint splatter: stamps a few randomly sized, turned and tinted paint sprites at a point, each
// growing in and, if asked, fading out and going back to its pool. Part of the toolkit; the
// game's own flow does not call it.
//
// A sprite is a texture on a unit quad facing -z. Every pooled Splatter draws with a material of
// its own, made once when the copy is built, so tinting or fading one splat leaves the others be.
// The grow-in and fade-out routines run on the service, not on the splat; each one stops when its
// splat goes back to the pool, so a later hand-out of the same splat is never touched by them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/MonoSingleton.h"
#include "core/PoolableObject.h"
#include "engine/math/Vector.h"
#include "engine/render/Texture.h"
#include "engine/routine/Routine.h"

namespace engine {
class Material;
class MeshRenderer;
}  // namespace engine

namespace ZelvoGames::Splatter {

class Splatter final : public PoolableObject {
public:
    void SetSprite(std::shared_ptr<engine::Texture> sprite);
    void SetColor(const engine::Color& color);
    // The tint last set (white when the splat cannot be drawn).
    [[nodiscard]] engine::Color GetColor() const;

    // Grows the local scale from initialScale to endScale over fadeDuration seconds.
    engine::Routine FadeIn(float fadeDuration, engine::Vector3 initialScale,
                           engine::Vector3 endScale);
    // Waits fadeOutStartDelay seconds, fades the alpha to 0 over fadeOutDuration seconds, then
    // returns the splat to its pool.
    engine::Routine FadeOut(float fadeOutStartDelay, float fadeOutDuration);

    void Init() override {}
    // Ends the routines of this hand-out.
    void CleanUp() override { ++handOut_; }

protected:
    void Awake() override;

private:
    [[nodiscard]] engine::Material* material() const;

    mutable engine::Ref<engine::MeshRenderer> _meshRenderer;
    std::uint32_t handOut_ = 0;
};

class SplatterSystem final : public MonoSingleton<SplatterSystem> {
public:
    std::vector<std::shared_ptr<engine::Texture>> SplatterSprites;
    engine::Ref<engine::GameObject> Parent;
    int NumberOfSplattersPerEmission = 3;
    float MinScale = 0.5f;
    float MaxScale = 0.9f;
    float MinAngle = -90.0f;
    float MaxAngle = 90.0f;
    float MinIntensity = 0.5f;
    float MaxIntensity = 1.0f;
    float MinAlpha = 0.2f;
    float MaxAlpha = 0.5f;
    bool FadesIn = true;
    float FadeInDuration = 2.0f;
    float FadeInStartingScale = 0.5f;
    bool FadesOut = false;
    float SecondsUntilFadeOutStarts = 5.0f;
    float FadeOutDuration = 3.0f;

    // Emits NumberOfSplattersPerEmission splats at `position` in `color` (times a random
    // intensity), under `parent`, else under Parent, else under this service's node. The splats
    // of one emission stand at z = 0, 1, 2 ... so that they stack.
    void LeaveSplatter(const engine::Vector3& position, const engine::Color& color,
                       engine::GameObject* parent);
    void LeaveSplatter(const engine::Vector3& position, const engine::Color& color) {
        LeaveSplatter(position, color, nullptr);
    }

    // A splat from the pool, or none (the pool has logged why).
    [[nodiscard]] Splatter* GetSplatter();

protected:
    void Awake() override {}  // found on first access

private:
    // `unscale` undoes the parent's world scale, so the splat's world size is what was drawn.
    void Emit(Splatter& splat, int index, const engine::Vector3& position,
              const engine::Color& color, engine::Transform& parent, float unscale);
};

}  // namespace ZelvoGames::Splatter
