/*
 * Puts the start runway behind the origin, polls until the game has started, then switches the
 * runway off after a delay.
 */
#include "track/InitialRoadScript.h"

#include "game/GameManager.h"

namespace ZelvoGames {

void InitialRoadScript::Start() {
    transform().SetPosition({0.0f, 0.0f, -kRunwayLength});
}

void InitialRoadScript::Update() {
    if (isInitialized) return;
    const GameManager* manager = GameManager::Instance();
    if (manager == nullptr || !manager->IsGameStarted()) return;
    // Set first, so the routine is started once.
    isInitialized = true;
    StartRoutine(DeactivateLater());
}

engine::Routine InitialRoadScript::DeactivateLater() {
    co_await engine::WaitSeconds{kLifetimeAfterStart};
    gameObject().SetActive(false);
}

}  // namespace ZelvoGames
