// The burst of paint where the ball lands on the finish platform. It plays once and is then
// frozen in place, so the paint is still there under the level finish panel.
#pragma once

#include "core/ZGBehaviour.h"
#include "engine/math/Vector.h"
#include "engine/routine/Routine.h"

namespace engine {
class ParticleSystem;
}

namespace ZelvoGames {

class FinalSplatHandler final : public ZGBehaviour {
public:
    // How long the splat plays before it freezes, in scaled game seconds.
    static constexpr float kFreezeAfterSeconds = 15.0f;

    engine::Ref<engine::ParticleSystem> splatParticle;
    // Takes the colour only; the ball's own effects start it.
    engine::Ref<engine::ParticleSystem> trailParticle;

    // The start colour of both systems.
    void SetColor(const engine::Color& color);
    // Plays the splat, then freezes it. A second call starts the wait afresh.
    void PlaySplat();

private:
    engine::Routine Splat();

    engine::RoutineHandle splatRoutine_;
};

}  // namespace ZelvoGames
