/*
 * Shows one of three captions for a landing, with the points it earned. Each trigger picks a look,
 * its text and a multiplier; the shared path writes the points, then starts a routine that shrinks
 * the caption into place, holds it and fades it out. The looks are hidden by alpha alone, so their
 * objects stay active throughout.
 */
#include "ui/BullseyePanelHandler.h"

#include <algorithm>
#include <string>

#include "core/Ease.h"
#include "core/SoundManager.h"
#include "core/TimeManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "ui/ScreenSupport.h"
#include "ui/TextForms.h"

namespace ZelvoGames {
namespace {

void Show(const engine::Ref<engine::CanvasGroup>& look, float alpha, float scale) {
    if (engine::CanvasGroup* group = look.Get()) {
        group->alpha = alpha;
        group->transform().SetLocalScale(engine::Vector3(scale));
    }
}

}  // namespace

void BullseyePanelHandler::Start() {
    for (const engine::Ref<engine::CanvasGroup>* look : {&bullseye, &great, &good})
        if (engine::CanvasGroup* group = look->Get()) group->alpha = 0.0f;
}

float BullseyePanelHandler::levelFinishScoreBase() const {
    const GameManager* manager = GameManager::Instance();
    return manager != nullptr ? static_cast<float>(manager->Settings.LevelFinishScoreBase) : 0.0f;
}

void BullseyePanelHandler::TriggerBullseye() {
    Trigger(bullseye, x3Text, 3);
}

void BullseyePanelHandler::TriggerGreat() {
    Trigger(great, x2Text, 2);
}

void BullseyePanelHandler::TriggerGood() {
    Trigger(good, x1Text, 1);
}

void BullseyePanelHandler::Trigger(const engine::Ref<engine::CanvasGroup>& look,
                                   const engine::Ref<engine::Text>& text, int multiplier) {
    const GameManager* manager = GameManager::Instance();
    const int level = manager != nullptr ? manager->CurrentLevelNumber() : 0;
    // With a base of 10, level 2 and multiplier 3 this gives 10 x 3 x 3 = 90. Without a game
    // manager the base is 0, and so are the points. The figure is only displayed here, not added
    // to a score.
    const float points =
        levelFinishScoreBase() * static_cast<float>(multiplier) * static_cast<float>(level + 1);
    std::string caption = "+";
    caption += DecimalText(points);
    SetText(text, caption);
    StartRoutine(Appear(look));
}

// Takes the reference by value so that the routine keeps its own copy while suspended between
// frames.
engine::Routine BullseyePanelHandler::Appear(engine::Ref<engine::CanvasGroup> look) {
    Show(look, 0.0f, 3.0f);
    for (float timer = 0.0f; timer < kAnimationSeconds;) {
        timer += TimeManager::DeltaTime();
        // Capped at 1 so that a long last frame cannot carry the easing past its end.
        const float t = std::min(1.0f, timer / kAnimationSeconds);
        Show(look, Ease::EaseInExpo(0.0f, 1.0f, t), Ease::EaseInSine(3.0f, 1.0f, t));
        co_await engine::NextFrame{};
    }
    SoundManager::PlaySound(AudioTypes::GameEnd, 1.0f);
    Show(look, 1.0f, 1.0f);
    co_await engine::WaitSeconds{kAnimationSeconds};
    for (float timer = 0.0f; timer < kAnimationSeconds;) {
        timer += TimeManager::DeltaTime();
        Show(look, 1.0f - timer / kAnimationSeconds, 1.0f);
        co_await engine::NextFrame{};
    }
    // The last fade step can overshoot below zero, so the end state is set exactly.
    Show(look, 0.0f, 1.0f);
}

}  // namespace ZelvoGames
