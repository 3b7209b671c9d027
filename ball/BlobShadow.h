// The ball's blob shadow: a soft dark disc on the road under the ball that shrinks and fades as
// the ball bounces up, so a player reads the ball's height and where it will land. It lies on the
// ball's point on the road (a child of the side control, one ball radius below it, in the road's
// own tilt) and shows only while there is road under the ball: bouncing on the spot, travelling,
// squashing for a leap. Over the gap of a leap, in the bonus stage's air, in the final leap and
// once the ball has broken it is hidden.
//
// What must stay true: nothing here allocates after Start (the material is the shadow's own and
// only its colour changes), so the shadow costs one transparent draw and no garbage a frame.
#pragma once

#include <memory>

#include "ball/BallPhase.h"
#include "core/ZGBehaviour.h"
#include "engine/math/Vector.h"

namespace engine {
class Material;
class MeshRenderer;
}  // namespace engine

namespace ZelvoGames {

class BallController;

// How the shadow shows for a ball `height` above its point on the road (the visual ball's bounce).
struct BlobShadowLook {
    bool visible = false;
    float scale = 1.0f;  // of the disc's size at a touch-down
    float alpha = 0.0f;
};

struct BlobShadowTuning {
    float maxAlpha = 0.45f;
    // The height at which the disc is smallest and faintest; above it, it stays so.
    float fadeHeight = 3.0f;
    float minScale = 0.55f;
    float minAlphaFraction = 0.45f;
};

// The rule: shown only in the phases with road under the ball and while the ball is shown; the
// disc shrinks and fades linearly with the height up to fadeHeight.
[[nodiscard]] BlobShadowLook BlobShadowFor(BallPhase phase, bool ballShown, float height,
                                           const BlobShadowTuning& tuning = {}) noexcept;

class BlobShadow final : public ZGBehaviour {
public:
    engine::Ref<BallController> ball;
    // The drawn ball: its local height over the side control is the bounce, and a popped ball
    // (its renderer off) casts nothing.
    engine::Ref<engine::MeshRenderer> ballRenderer;
    // The disc's renderer; its material is the shadow's own.
    engine::Ref<engine::MeshRenderer> disc;
    BlobShadowTuning tuning;
    // The disc's colour; its alpha is the look's.
    engine::Color color{0.16f, 0.12f, 0.26f, 1.0f};

protected:
    void LateUpdate() override;
};

}  // namespace ZelvoGames
