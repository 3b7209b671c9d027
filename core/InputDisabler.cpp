/*
 * Turns a pointer release on an active, interactable control into a short input block by the game
 * manager; without a manager nothing happens.
 */
#include "core/InputDisabler.h"

#include "game/GameManager.h"

namespace ZelvoGames {

void InputDisabler::OnPointerUp(const engine::PointerEventData& /*data*/) {
    engine::Selectable* control = selectable();
    if (control == nullptr || !control->IsInteractable() || !gameObject().activeInHierarchy()) {
        return;
    }
    if (GameManager* manager = GameManager::Instance())
        manager->DisableInputForAWhile(kBlockSeconds);
}

}  // namespace ZelvoGames
