#include "ui/BullseyePanelHandler.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/SoundManager.h"
#include "core/TimeManager.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "ui/ScreenSupport.h"
#include "ui/TextForms.h"

namespace ZelvoGames {

void BullseyePanelHandler::TriggerBullseye() {
    Trigger(bullseyeText.Get(), 3);
}

void BullseyePanelHandler::TriggerGreat() {
    Trigger(greatText.Get(), 2);
}

void BullseyePanelHandler::TriggerGood() {
    Trigger(goodText.Get(), 1);
}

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
        timer += TimeManager::DeltaTime();
        if (engine::Text* t = text.Get()) {
            const float u = std::min(1.0f, timer / kSeconds);
            t->transform().SetLocalScale(engine::Vector3(3.0f + (1.0f - 3.0f) * u));
        }
        co_await engine::NextFrame{};
    }
    SoundManager::PlaySound(AudioTypes::GameEnd, 1.0f);
    co_await engine::WaitSeconds{kSeconds * 2.0f};
    if (engine::Text* t = text.Get()) t->gameObject().SetActive(false);
}

}  // namespace ZelvoGames
