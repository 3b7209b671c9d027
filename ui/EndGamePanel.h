// The end panel of a lost run: the score, the best score and how much of the road was done, its
// elements popping in one after another; a pulsing "tap to restart", and a touch once the run has
// ended starts the next run. Every few runs it shows the extra-gems offer.
#pragma once

#include <vector>

#include "core/ZGBehaviour.h"

namespace engine {
class CanvasGroup;
class Text;
}  // namespace engine

namespace ZelvoGames {

class EndGamePanel final : public ZGBehaviour {
public:
    static constexpr float kPopInSeconds = 0.1f;
    static constexpr float kPopInStagger = 0.05f;

    engine::Ref<engine::Text> tapToRestart;
    engine::Ref<engine::Text> currentScoreText;
    engine::Ref<engine::Text> percentageText;
    engine::Ref<engine::Text> highScoreText;
    // Popped in in this order, kPopInStagger apart.
    std::vector<engine::Ref<engine::GameObject>> uiElements;
    engine::Ref<engine::GameObject> extraGemsVisual;

    void Show(int highscore, int currentScore, int percentage, float delay);
    void OnTapToRestartUpdate(float value);

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    engine::Ref<engine::CanvasGroup> canvasGroup;
};

}  // namespace ZelvoGames
