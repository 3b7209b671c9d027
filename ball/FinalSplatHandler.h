// The burst of paint where the ball lands on the finish platform. It plays once and is then
// frozen in place, so the paint is still there under the level finish panel. Besides the two
// particle systems it may lay flat paint on the surface it landed on (`paint` on `surface`).
#pragma once

#include "core/ZGBehaviour.h"
#include "engine/math/Vector.h"
#include "engine/routine/Routine.h"

namespace engine {
class ParticleSystem;
}

namespace ZelvoGames {

class PaintSplat;

class FinalSplatHandler final : public ZGBehaviour {
public:
    // How long the splat plays before it freezes, in scaled game seconds.
    static constexpr float kFreezeAfterSeconds = 15.0f;

    engine::Ref<engine::ParticleSystem> splatParticle;
    // Takes the colour only; the ball's own effects start it.
    engine::Ref<engine::ParticleSystem> trailParticle;
    // The paint left lying on `surface` (its centre and up axis), under this object's place.
    engine::Ref<PaintSplat> paint;
    engine::Ref<engine::GameObject> surface;

    // The start colour of both systems, and the paint's colour.
    void SetColor(const engine::Color& color);
    // Plays the splat (and lays the paint when there is a surface), then freezes it. A second
    // call starts the wait afresh.
    void PlaySplat();

private:
    engine::Routine Splat();

    engine::RoutineHandle splatRoutine_;
};

}  // namespace ZelvoGames
