#include "game/GameManager.h"

#include "ui/Popup/PopupInputDisabler.h"
#include "ui/Popup/PopupManager.h"

namespace ZelvoGames {

void GameManager::DisableInputForAWhile(float lifetime) {
    Popup::PopupManager* popups = Popup::PopupManager::Instance();
    if (!popupInputDisabler || popups == nullptr) {
        engine::Debug::LogWarning(
            "Input cannot be blocked: the game manager has no input-blocking popup or there is "
            "no popup manager.");
        return;
    }
    engine::GameObject& copy = engine::Instantiate(world(), popupInputDisabler);
    auto* blocker = copy.GetComponent<Popup::PopupInputDisabler>();
    if (blocker == nullptr) {
        engine::Debug::LogError("The input-blocking popup's template has no PopupInputDisabler.");
        world().DestroyImmediate(copy);
        return;
    }
    popups->Show(*blocker, 0.0f, true);
    blocker->Init(lifetime);
}

}  // namespace ZelvoGames
