/*
 * Restarts the game on a new touch; callers must first check that the run has ended.
 */
#include "ui/ScreenSupport.h"

#include "ball/InputManager.h"
#include "game/GameManager.h"

namespace ZelvoGames {

void RestartOnTouch() {
    if (!InputManager::ScreenTouchDown()) return;
    if (GameManager* manager = GameManager::Instance()) manager->RestartGame();
}

}  // namespace ZelvoGames
