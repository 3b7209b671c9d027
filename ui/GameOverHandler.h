// The game-over screen: the continue offer with its countdown, or the end panel.
#pragma once

#include "core/ZGBehaviour.h"
#include "engine/routine/Routine.h"
#include "engine/ui/UiEvent.h"
#include "ui/EndGamePanel.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace ZelvoGames {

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
