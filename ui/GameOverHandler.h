// The game-over screen: the dimming background, the paint splashes and either the continue offer
// (ui/ContinuePanel.h) or, without one, the end panel (ui/EndGamePanel.h).
#pragma once

#include "core/ZGBehaviour.h"
#include "engine/ui/UiEvent.h"
#include "ui/ContinuePanel.h"
#include "ui/EndGamePanel.h"
#include "ui/GameOverScreenSplash.h"

namespace engine {
class Button;
class CanvasGroup;
class Image;
}  // namespace engine

namespace ZelvoGames {

class GameOverHandler final : public ZGBehaviour {
public:
    static constexpr float kBackgroundAlpha = 0.25f;
    static constexpr float kBackgroundSeconds = 0.7f;
    static constexpr float kBackgroundDelay = 0.4f;

    engine::Ref<EndGamePanel> endGamePanel;
    engine::Ref<ContinuePanel> continuePanel;
    engine::Ref<GameOverScreenSplash> gameOverScreenSplash;
    engine::Ref<engine::Image> background;  // the dimming layer
    // The offer's watch-video control, for whoever plays for the player (app/Autoplay).
    engine::Ref<engine::Button> continueButton;

    // The player has earned a continue; the continue was declined or timed out.
    engine::UiEvent<> OnContinue;
    engine::UiEvent<> OnDecline;

    void Show(int highscore, int currentScore, int percentage, bool showContinue);
    void BackgroundTweenUpdate(float newAlpha);
    // The offer's controls, as its buttons press them.
    void ContinueButtonPressed();
    void NoThanksButtonPressed();
    [[nodiscard]] bool IsOfferingContinue() const;

protected:
    void Awake() override;

private:
    void FadeBackground(float from, float to, float delay);
    engine::Ref<engine::CanvasGroup> canvasGroup;
};

}  // namespace ZelvoGames
