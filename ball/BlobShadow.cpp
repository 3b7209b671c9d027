/*
 * Turns the ball's phase, visibility and bounce height into the shadow's size and opacity, then
 * applies them to the disc. The calculation is a pure function of its arguments, and the per-frame
 * update only gathers inputs and writes the result.
 */
#include "ball/BlobShadow.h"

#include <algorithm>

#include "ball/BallController.h"
#include "engine/render/Material.h"
#include "engine/render/Renderers.h"

namespace ZelvoGames {

BlobShadowLook BlobShadowFor(BallPhase phase, bool ballShown, float height,
                             const BlobShadowTuning& tuning) noexcept {
    const bool onRoad =
        phase == BallPhase::Idle || phase == BallPhase::Travel || phase == BallPhase::Takeoff;
    // A default look is invisible, so a phase not listed above hides the disc.
    if (!onRoad || !ballShown) return {};
    // A fadeHeight of zero or less skips the division and gives the smallest, faintest disc; a
    // negative height counts as a touch-down.
    const float t =
        tuning.fadeHeight > 0.0f ? std::clamp(height / tuning.fadeHeight, 0.0f, 1.0f) : 1.0f;
    BlobShadowLook look;
    look.visible = true;
    // With the default tuning, height 1.5 gives t = 0.5, so scale is 0.775 and alpha about 0.326.
    look.scale = 1.0f + (tuning.minScale - 1.0f) * t;
    look.alpha = tuning.maxAlpha * (1.0f + (tuning.minAlphaFraction - 1.0f) * t);
    return look;
}

void BlobShadow::LateUpdate() {
    engine::MeshRenderer* renderer = disc.Get();
    if (renderer == nullptr) return;
    const BallController* controller = ball.Get();
    const engine::MeshRenderer* drawn = ballRenderer.Get();
    const BlobShadowLook look = controller == nullptr || drawn == nullptr
                                    ? BlobShadowLook{}
                                    : BlobShadowFor(controller->Phase(), drawn->enabled(),
                                                    drawn->transform().localPosition().y, tuning);
    if (renderer->enabled() != look.visible) renderer->SetEnabled(look.visible);
    if (!look.visible) return;
    transform().SetLocalScale({look.scale, 1.0f, look.scale});
    if (engine::Material* material = renderer->sharedMaterial.get())
        material->color = {color.r, color.g, color.b, look.alpha};
}

}  // namespace ZelvoGames
