// The screens around a run, in their plain form: the start menu, the finish multiplier texts, the
// level finish panel, the end panel and the game-over screen with its continue offer. They show
// what the game manager tells them and route the touches that end a run; their full looks and
// animations come with the screens.
#pragma once

#include <string>

#include "core/ZGBehaviour.h"
#include "engine/routine/Routine.h"
#include "engine/ui/UiEvent.h"

namespace engine {
class CanvasGroup;
class Text;
class Button;
}  // namespace engine

namespace ZelvoGames {

class StartMenuHandler final : public ZGBehaviour {
public:
    engine::Ref<engine::Text> HighScoreText;
    engine::Ref<engine::Text> roadText;

    void CanvasClosing();
    void UpdateRoadText(int roadLevel);  // 0-based; shown 1-based
};

// "+points" for the finish landing's multiplier, shown for a moment.
class BullseyePanelHandler final : public ZGBehaviour {
public:
    engine::Ref<engine::Text> bullseyeText;
    engine::Ref<engine::Text> greatText;
    engine::Ref<engine::Text> goodText;

    void TriggerBullseye();
    void TriggerGreat();
    void TriggerGood();

private:
    void Trigger(engine::Text* text, int multiplier);
    engine::Routine Appear(engine::Ref<engine::Text> text);
};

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

// The game-over screen: the continue offer (a continue button and a five-second countdown that
// declines by itself) or, without one, the end panel.
class GameOverHandler final : public ZGBehaviour {
public:
    engine::Ref<engine::GameObject> continuePanel;
    engine::Ref<engine::Button> continueButton;
    engine::Ref<engine::Button> noThanksButton;
    engine::Ref<engine::Text> countdownText;
    engine::Ref<EndGamePanel> endGamePanel;

    engine::UiEvent<> OnContinue;
    engine::UiEvent<> OnDecline;

    void Show(int highscore, int currentScore, int percentage, bool showContinue);
    void ContinueButtonPressed();
    void NoThanksButtonPressed();
    [[nodiscard]] bool IsOfferingContinue() const;

    static constexpr float kCountdownSeconds = 5.0f;

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Routine Countdown();
    void CloseOffer();
    void Decline();
    int highscore_ = 0;
    int currentScore_ = 0;
    int percentage_ = 0;
    engine::RoutineHandle countdown_;
};

}  // namespace ZelvoGames
