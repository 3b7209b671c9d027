// The end panel of a lost run: the score, the best score and how much of the level was done; a
// touch once the run has ended starts the next run.
#pragma once

#include "core/ZGBehaviour.h"

namespace engine {
class Text;
}  // namespace engine

namespace ZelvoGames {

// Shown after a lost run; a touch once the run has ended reloads the scene.
class EndGamePanel final : public ZGBehaviour {
public:
    engine::Ref<engine::Text> highScoreText;
    engine::Ref<engine::Text> currentScoreText;
    engine::Ref<engine::Text> percentageText;

    void Show(int highscore, int currentScore, int percentage, float delay);

protected:
    void Awake() override;
    void Update() override;
};

}  // namespace ZelvoGames
