#include "ui/GameOverHandler.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/SoundManager.h"
#include "core/TimeManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/ScreenSupport.h"

namespace ZelvoGames {

void GameOverHandler::Awake() {
    if (engine::GameObject* offer = continuePanel.Get()) offer->SetActive(false);
    gameObject().SetActive(false);
}

void GameOverHandler::Start() {
    if (engine::Button* button = continueButton.Get())
        button->onClick.AddListener(*this, [this] { ContinueButtonPressed(); });
    if (engine::Button* button = noThanksButton.Get())
        button->onClick.AddListener(*this, [this] { NoThanksButtonPressed(); });
}

void GameOverHandler::Show(int highscore, int currentScore, int percentage, bool showContinue) {
    gameObject().SetActive(true);
    highscore_ = highscore;
    currentScore_ = currentScore;
    percentage_ = percentage;
    if (!showContinue) {
        if (engine::GameObject* offer = continuePanel.Get()) offer->SetActive(false);
        if (EndGamePanel* end = endGamePanel.Get())
            end->Show(highscore, currentScore, percentage, 0);
        return;
    }
    if (engine::GameObject* offer = continuePanel.Get()) offer->SetActive(true);
    countdown_ = StartRoutine(Countdown());
}

bool GameOverHandler::IsOfferingContinue() const {
    const engine::GameObject* offer = continuePanel.Get();
    return isActiveAndEnabled() && offer != nullptr && offer->activeInHierarchy();
}

engine::Routine GameOverHandler::Countdown() {
    float timer = 0.0f;
    int shown = -1;
    while (timer < kCountdownSeconds) {
        const int left = static_cast<int>(std::ceil(kCountdownSeconds - timer));
        if (left != shown) {
            shown = left;
            SetText(countdownText, std::to_string(left));
            SoundManager::PlaySound(AudioTypes::ClockTick, left % 2 == 0 ? 2.0f : 1.5f);
        }
        timer += TimeManager::DeltaTime();
        co_await engine::NextFrame{};
    }
    Decline();
}

void GameOverHandler::CloseOffer() {
    if (countdown_) StopRoutine(countdown_);
    countdown_ = {};
    if (engine::GameObject* offer = continuePanel.Get()) offer->SetActive(false);
}

void GameOverHandler::ContinueButtonPressed() {
    if (!IsOfferingContinue()) return;
    engine::Debug::Log("看视频继续游戏----------------");
    // The rewarded video joins with the ad bridge; until then the continue is granted at once.
    CloseOffer();
    gameObject().SetActive(false);
    OnContinue.Invoke();
}

void GameOverHandler::NoThanksButtonPressed() {
    if (IsOfferingContinue()) Decline();
}

void GameOverHandler::Decline() {
    CloseOffer();
    if (EndGamePanel* end = endGamePanel.Get())
        end->Show(highscore_, currentScore_, percentage_, 0);
    OnDecline.Invoke();
}

}  // namespace ZelvoGames
