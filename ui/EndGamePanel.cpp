#include "ui/EndGamePanel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "ui/LangMgr.h"
#include "ui/ScreenSupport.h"
#include "ui/TextForms.h"

namespace ZelvoGames {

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
    if (manager != nullptr && manager->IsGameOver()) RestartOnTouch();
}

}  // namespace ZelvoGames
