/*
 * Fills and opens the end panel of a finished run. Show decides on the gem offer, activates the
 * object, writes the texts and grows the elements that Awake shrank to nothing. Becoming active
 * starts the pulse of the restart text, whose tween calls back into OnTapToRestartUpdate. While
 * the panel is active, Update takes a touch as a restart once the manager reports the game over.
 */
#include "ui/EndGamePanel.h"

#include <string>

#include "engine/scene/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "ui/ExtraGems.h"
#include "ui/LangMgr.h"
#include "ui/ScreenSupport.h"
#include "ui/TextForms.h"

namespace ZelvoGames {
namespace {

constexpr float kTapAlphaHigh = 1.0f;
constexpr float kTapAlphaLow = 0.4f;
constexpr float kTapPulseSeconds = 0.7f;

}  // namespace

void EndGamePanel::Awake() {
    // Zero scale is the start of the pop-in: Show only tweens towards full size and sets no start
    // value.
    for (const engine::Ref<engine::GameObject>& element : uiElements) {
        if (engine::GameObject* object = element.Get())
            object->transform().SetLocalScale(engine::kVectorZero);
    }
    gameObject().SetActive(false);
}

void EndGamePanel::OnEnable() {
    engine::Text* tap = tapToRestart.Get();
    if (tap == nullptr) return;
    // Killing by id first leaves one pulse after a repeated enable; two would write the same alpha
    // against each other.
    world().tweens().Kill(*this, "TaptoRestartIncrease");
    world()
        .tweens()
        .Value(kTapAlphaHigh, kTapAlphaLow, kTapPulseSeconds,
               [self = engine::Ref<EndGamePanel>(*this)](float value) {
                   if (EndGamePanel* panel = self.Get()) panel->OnTapToRestartUpdate(value);
               })
        .SetEase(engine::EaseType::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetId("TaptoRestartIncrease")
        .SetTarget(*this);
}

void EndGamePanel::OnTapToRestartUpdate(float value) {
    if (engine::Text* tap = tapToRestart.Get()) tap->color.a = value;
}

void EndGamePanel::Show(int highscore, int currentScore, int percentage, float delay) {
    const GameManager* manager = GameManager::Instance();
    const int every = manager != nullptr ? manager->Settings.GameCountBeforeExtraGems
                                         : CurrentSettings().GameCountBeforeExtraGems;
    // With every = 3 the offer shows at stored counts 2, 5 and 8, since (2 + 1) % 3 is 0.
    if (engine::GameObject* extra = extraGemsVisual.Get())
        extra->SetActive(ExtraGemsOffered(GameManager::GameCount(), every));
    gameObject().SetActive(true);
    SetText(highScoreText, std::to_string(highscore));
    SetText(currentScoreText, std::to_string(currentScore));
    SetText(percentageText, Joined("%", percentage, LangMgr::Instance().getWord("Completed")));
    if (engine::CanvasGroup* group = Cached(canvasGroup)) group->alpha = 1.0f;
    engine::TweenManager& tweens = world().tweens();
    // Delays follow the slot index, so an empty slot leaves a gap. With delay 0 the third element
    // starts at 0.1 s and is full size at 0.2 s.
    for (std::size_t i = 0; i < uiElements.size(); ++i) {
        if (engine::GameObject* object = uiElements[i].Get()) {
            tweens.Scale(*object, engine::kVectorOne, kPopInSeconds)
                .SetEase(engine::EaseType::OutBack)
                .SetDelay(delay + kPopInStagger * static_cast<float>(i));
        }
    }
}

void EndGamePanel::Update() {
    const GameManager* manager = GameManager::Instance();
    if (manager != nullptr && manager->IsGameOver()) RestartOnTouch();
}

}  // namespace ZelvoGames
