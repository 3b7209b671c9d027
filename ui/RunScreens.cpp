/*
 * Shows the start, finish and game-over screens of a run and passes the player's answers on. The
 * finish panels are filled from the values the game manager holds or hands over, and a touch on
 * them restarts the game. The game-over screen either goes straight to the end panel or first runs
 * a countdown with a continue offer, which ends in OnContinue or OnDecline. Animations run over
 * many frames, so they hold Refs and look their targets up again at each step.
 */
#include "ui/RunScreens.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "ball/InputManager.h"
#include "core/SoundManager.h"
#include "core/TimeManager.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "ui/LangMgr.h"
#include "ui/TextForms.h"

namespace ZelvoGames {
namespace {

void SetText(const engine::Ref<engine::Text>& ref, const std::string& text) {
    if (engine::Text* t = ref.Get()) t->SetText(text);
}

// A touch on a panel once the run has ended starts the next one.
void RestartOnTouch() {
    if (!InputManager::ScreenTouchDown()) return;
    if (GameManager* manager = GameManager::Instance()) manager->RestartGame();
}

}  // namespace

void StartMenuHandler::CanvasClosing() {
    gameObject().SetActive(false);
}

void StartMenuHandler::UpdateRoadText(int roadLevel) {
    // Levels count from 0 here, so roadLevel 0 is shown as 1; LevelFinishUI::PopIn shows its
    // number as given.
    SetText(roadText, Joined(LangMgr::Instance().getWord("Road") + " ", roadLevel + 1));
}

void BullseyePanelHandler::TriggerBullseye() {
    Trigger(bullseyeText.Get(), 3);
}

void BullseyePanelHandler::TriggerGreat() {
    Trigger(greatText.Get(), 2);
}

void BullseyePanelHandler::TriggerGood() {
    Trigger(goodText.Get(), 1);
}

// Shows the points for a finish but does not add them to the score. With a base of 10, multiplier
// 3 and level number 4, the text reads +150 (10 * 3 * 5).
void BullseyePanelHandler::Trigger(engine::Text* text, int multiplier) {
    const GameManager* manager = GameManager::Instance();
    if (text == nullptr || manager == nullptr) return;
    const int points =
        manager->Settings.LevelFinishScoreBase * multiplier * (manager->CurrentLevelNumber() + 1);
    text->SetText(Joined("+", points));
    StartRoutine(Appear(*text));
}

engine::Routine BullseyePanelHandler::Appear(engine::Ref<engine::Text> text) {
    constexpr float kSeconds = 0.5f;
    if (engine::Text* t = text.Get()) t->gameObject().SetActive(true);
    float timer = 0.0f;
    while (timer < kSeconds) {
        // Time is added before the scale is set, so the text shrinks from 3 towards 1 from the
        // first frame on: after 0.25 seconds u is 0.5 and the scale 2. The clamp on u makes the
        // last step land on exactly 1 even when a long frame overshoots.
        timer += TimeManager::DeltaTime();
        if (engine::Text* t = text.Get()) {
            const float u = std::min(1.0f, timer / kSeconds);
            t->transform().SetLocalScale(engine::Vector3(3.0f + (1.0f - 3.0f) * u));
        }
        co_await engine::NextFrame{};
    }
    SoundManager::PlaySound(AudioTypes::GameEnd, 1.0f);
    // The text stays at full size for one second before it is hidden.
    co_await engine::WaitSeconds{kSeconds * 2.0f};
    if (engine::Text* t = text.Get()) t->gameObject().SetActive(false);
}

void LevelFinishUI::Awake() {
    if (engine::GameObject* p = panel.Get()) p->SetActive(false);
}

void LevelFinishUI::PopIn(int levelNumber, bool isBullseye) {
    if (engine::GameObject* p = panel.Get()) p->SetActive(true);
    // The landing shows first: the panel fades in over half a second, a second later.
    if (engine::CanvasGroup* group = panelGroup.Get()) {
        // Made transparent at once; otherwise the panel would be visible through the tween's
        // one-second delay.
        group->alpha = 0.0f;
        const engine::Ref<engine::CanvasGroup> target = *group;
        world()
            .tweens()
            .Value(0.0f, 1.0f, 0.5f,
                   [target](float alpha) {
                       if (engine::CanvasGroup* g = target.Get()) g->alpha = alpha;
                   })
            .SetDelay(1.0f)
            .SetTarget(*group);
    }
    const GameManager* manager = GameManager::Instance();
    SetText(levelText, Joined(LangMgr::Instance().getWord("Road") + " ", levelNumber));
    if (manager != nullptr) {
        SetText(scoreText, std::to_string(manager->Score));
        const int gems = isBullseye ? manager->Settings.BullseyeZelvoAmount
                                    : manager->Settings.NormalFinishZelvoAmount;
        SetText(zelvoAmountText, Joined("+", gems));
    }
}

// Goes by the panel being active, not by its alpha.
bool LevelFinishUI::IsShown() const {
    const engine::GameObject* p = panel.Get();
    return p != nullptr && p->activeInHierarchy();
}

void LevelFinishUI::Update() {
    if (IsShown()) RestartOnTouch();
}

void EndGamePanel::Awake() {
    gameObject().SetActive(false);
}

void EndGamePanel::Show(int highscore, int currentScore, int percentage, float /*delay*/) {
    gameObject().SetActive(true);
    SetText(highScoreText, std::to_string(highscore));
    SetText(currentScoreText, std::to_string(currentScore));
    SetText(percentageText, Joined("%", percentage, LangMgr::Instance().getWord("Completed")));
}

void EndGamePanel::Update() {
    const GameManager* manager = GameManager::Instance();
    // Being active is not enough: the touch counts only while the manager says the game is over.
    if (manager != nullptr && manager->IsGameOver()) RestartOnTouch();
}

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
    // Kept for Decline, which may run many frames later and passes them to the end panel.
    highscore_ = highscore;
    currentScore_ = currentScore;
    percentage_ = percentage;
    // Without an offer the end panel opens at once, and OnDecline is not invoked.
    if (!showContinue) {
        if (engine::GameObject* offer = continuePanel.Get()) offer->SetActive(false);
        if (EndGamePanel* end = endGamePanel.Get())
            end->Show(highscore, currentScore, percentage, 0);
        return;
    }
    if (engine::GameObject* offer = continuePanel.Get()) offer->SetActive(true);
    countdown_ = StartRoutine(Countdown());
}

// Guards both buttons: once the offer is closed, a late tap does nothing, so one offer cannot be
// both continued and declined.
bool GameOverHandler::IsOfferingContinue() const {
    const engine::GameObject* offer = continuePanel.Get();
    return isActiveAndEnabled() && offer != nullptr && offer->activeInHierarchy();
}

engine::Routine GameOverHandler::Countdown() {
    float timer = 0.0f;
    // No number matches -1, so the first pass writes the text and plays a tick.
    int shown = -1;
    while (timer < kCountdownSeconds) {
        // Rounded up, so 4.2 seconds left show as 5, and 0 is never shown inside the loop. Text
        // and tick change only when this whole number does, not on each frame.
        const int left = static_cast<int>(std::ceil(kCountdownSeconds - timer));
        if (left != shown) {
            shown = left;
            SetText(countdownText, std::to_string(left));
            SoundManager::PlaySound(AudioTypes::ClockTick, left % 2 == 0 ? 2.0f : 1.5f);
        }
        timer += TimeManager::DeltaTime();
        co_await engine::NextFrame{};
    }
    // Reached only when nobody answered in time, since both buttons stop this routine through
    // CloseOffer.
    Decline();
}

void GameOverHandler::CloseOffer() {
    if (countdown_) StopRoutine(countdown_);
    // Cleared so that a later CloseOffer does not try to stop a routine that has ended.
    countdown_ = {};
    if (engine::GameObject* offer = continuePanel.Get()) offer->SetActive(false);
}

void GameOverHandler::ContinueButtonPressed() {
    if (!IsOfferingContinue()) return;
    engine::Debug::Log("看视频继续游戏----------------");
    // The rewarded video joins with the ad bridge; until then the continue is granted at once.
    CloseOffer();
    // The offer and this screen are switched off before the listeners run, so they find the screen
    // already gone.
    gameObject().SetActive(false);
    OnContinue.Invoke();
}

void GameOverHandler::NoThanksButtonPressed() {
    if (IsOfferingContinue()) Decline();
}

// Shared by the no-thanks button and the countdown running out. The end panel is filled before the
// listeners hear of it.
void GameOverHandler::Decline() {
    CloseOffer();
    if (EndGamePanel* end = endGamePanel.Get())
        end->Show(highscore_, currentScore_, percentage_, 0);
    OnDecline.Invoke();
}

}  // namespace ZelvoGames
