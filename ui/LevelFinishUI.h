// The level finish panel: the cleared road, "completed", the score and the gems won, faded in a
// second after the landing and popped in element by element; after a bullseye a stamp lands on it
// first and the gems follow it. A touch once the run has ended starts the next run.
//
// What must stay true: without a bullseye the gems show 1.8 s after PopIn; with one they wait for
// the stamp, which starts at 1.9 s and lands half a second later (about 2.4 s).
#pragma once

#include "core/ZGBehaviour.h"
#include "engine/routine/Routine.h"

namespace engine {
class CanvasGroup;
class Graphic;
class ParticleSystem;
class Text;
}  // namespace engine

namespace ZelvoGames {

class LevelFinishUI final : public ZGBehaviour {
public:
    static constexpr float kStampSeconds = 0.5f;

    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::CanvasGroup> panelGroup;  // the panel's alpha
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Text> completeText;
    engine::Ref<engine::Text> tapToContinue;
    engine::Ref<engine::Text> scoreText;
    engine::Ref<engine::Text> zelvoAmountText;
    engine::Ref<engine::GameObject> scorePanel;
    engine::Ref<engine::GameObject> zelvoIcon;
    engine::Ref<engine::ParticleSystem> zelvoParticles;
    engine::Ref<engine::GameObject> extraGemsVisual;
    engine::Ref<engine::Graphic> bullseyeIcon;  // the stamp; its colour alpha fades in

    // `levelNumber` is the 1-based road just cleared.
    void PopIn(int levelNumber, bool isBullseye);
    void OnAlphaUpdate(float val);
    [[nodiscard]] bool IsShown() const;

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Routine BullseyeIconRoutine(float delay);
    engine::Routine ZelvoParticleRoutine(float delay);
    void PopGemsIn(float delay);
};

}  // namespace ZelvoGames
