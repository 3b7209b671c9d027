// The level finish panel: the finished level, the score and the gems won, faded in a second after
// the landing; a touch once the run has ended starts the next run.
#pragma once

#include "core/ZGBehaviour.h"

namespace engine {
class CanvasGroup;
class Text;
}  // namespace engine

namespace ZelvoGames {

// Shown after a finished level; a touch once the run has ended reloads the scene.
class LevelFinishUI final : public ZGBehaviour {
public:
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::CanvasGroup> panelGroup;  // fades the panel in a second after the finish
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Text> scoreText;
    engine::Ref<engine::Text> zelvoAmountText;

    void PopIn(int levelNumber, bool isBullseye);
    [[nodiscard]] bool IsShown() const;

protected:
    void Awake() override;
    void Update() override;
};

}  // namespace ZelvoGames
