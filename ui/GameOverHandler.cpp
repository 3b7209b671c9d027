/*
 * Opens the game-over screen and routes the answer to its continue offer. Show starts the splashes
 * and the background fade, and opens either the offer or the end panel. With an offer, the
 * listeners attached in Show decide what follows: declining opens the end panel and invokes
 * OnDecline, while completing invokes OnContinue and takes the dimming and the splashes away
 * again.
 */
#include "ui/GameOverHandler.h"

#include "engine/scene/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace ZelvoGames {

void GameOverHandler::Awake() {
    gameObject().SetActive(false);
}

void GameOverHandler::Show(int highscore, int currentScore, int percentage, bool showContinue) {
    gameObject().SetActive(true);
    ContinuePanel* offer = continuePanel.Get();
    const engine::Ref<GameOverHandler> self = *this;
    if (showContinue && offer != nullptr) {
        // A run reaches the offer once; a second Show must not answer twice.
        offer->OnContinueDeclined.RemoveAllListeners();
        // This clears the offer's events of other code's listeners too; OnContinue and OnDecline
        // on this screen are not cleared.
        offer->OnContinueCompleted.RemoveAllListeners();
        offer->OnContinueDeclined.AddListener(*this, [self, highscore, currentScore, percentage] {
            GameOverHandler* screen = self.Get();
            if (screen == nullptr) return;
            if (EndGamePanel* end = screen->endGamePanel.Get())
                end->Show(highscore, currentScore, percentage, 0.0f);
            screen->OnDecline.Invoke();
        });
        offer->OnContinueCompleted.AddListener(*this, [self] {
            GameOverHandler* screen = self.Get();
            if (screen == nullptr) return;
            screen->OnContinue.Invoke();
            const engine::Image* dim = screen->background.Get();
            // Fades from the alpha on screen now: accepting while the fade-in stands at 0.1 goes
            // from 0.1 to 0, with no jump to kBackgroundAlpha first.
            screen->FadeBackground(dim != nullptr ? dim->color.a : 0.0f, 0.0f, 0.0f);
            if (GameOverScreenSplash* splash = screen->gameOverScreenSplash.Get()) splash->Revive();
        });
        offer->Show(percentage);
    } else if (EndGamePanel* end = endGamePanel.Get()) {
        end->Show(highscore, currentScore, percentage, 0.0f);
    }
    if (GameOverScreenSplash* splash = gameOverScreenSplash.Get()) splash->Splash();
    // Cleared at once because the fade below waits 0.4 s; an alpha left from an earlier opening
    // would show until then.
    BackgroundTweenUpdate(0.0f);
    if (engine::CanvasGroup* group = Cached(canvasGroup)) group->alpha = 1.0f;
    FadeBackground(0.0f, kBackgroundAlpha, kBackgroundDelay);
}

void GameOverHandler::FadeBackground(float from, float to, float delay) {
    engine::TweenManager& tweens = world().tweens();
    // Both directions share one id, so a new fade stops the one still running and the two do not
    // write the alpha in turn.
    tweens.Kill(*this, "BackgroundTween");
    tweens
        .Value(from, to, kBackgroundSeconds,
               [self = engine::Ref<GameOverHandler>(*this)](float alpha) {
                   if (GameOverHandler* screen = self.Get()) screen->BackgroundTweenUpdate(alpha);
               })
        .SetDelay(delay)
        .SetEase(engine::EaseType::OutExpo)
        .SetId("BackgroundTween")
        .SetTarget(*this);
}

void GameOverHandler::BackgroundTweenUpdate(float newAlpha) {
    if (engine::Image* dim = background.Get()) dim->color.a = newAlpha;
}

void GameOverHandler::ContinueButtonPressed() {
    if (ContinuePanel* offer = continuePanel.Get()) offer->ContinueButtonPressed();
}

void GameOverHandler::NoThanksButtonPressed() {
    if (ContinuePanel* offer = continuePanel.Get()) offer->NoThanksButtonPressed();
}

bool GameOverHandler::IsOfferingContinue() const {
    const ContinuePanel* offer = continuePanel.Get();
    // An offer on an inactive screen does not count, even if its panel still reports itself open.
    return isActiveAndEnabled() && offer != nullptr && offer->IsOpen();
}

}  // namespace ZelvoGames
