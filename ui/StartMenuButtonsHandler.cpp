/*
 * Answers taps on the start menu's buttons through callbacks the scene sets, each tested first
 * because calling an empty std::function throws. Settings also builds something: it instantiates a
 * popup from the template, has the popup manager show it, then calls its Init.
 */
#include "ui/StartMenuButtonsHandler.h"

#include "engine/debug/Log.h"
#include "engine/scene/World.h"
#include "ui/Popup/PopupManager.h"
#include "ui/Popup/PopupSettings.h"

namespace ZelvoGames {
void StartMenuButtonsHandler::OnSettingsButtonTap() {
    engine::Debug::Log("打开设置==============");
    if (addInsertScreenAds) addInsertScreenAds("native");
    Popup::PopupManager* popups = Popup::PopupManager::Instance();
    if (!settingsPopupTemplate || popups == nullptr) {
        engine::Debug::LogWarning(
            "The settings cannot open: give the start menu's buttons a settings popup template "
            "and put a popup manager in the scene.");
        return;
    }
    engine::GameObject& copy = engine::Instantiate(world(), settingsPopupTemplate);
    auto* popup = copy.GetComponent<Popup::PopupSettings>();
    if (popup == nullptr) {
        engine::Debug::LogError("The settings popup's template has no PopupSettings.");
        // The copy was created before its component could be checked, so giving up here has to
        // remove it or a popup nobody shows would stay behind.
        world().DestroyImmediate(copy);
        return;
    }
    popups->Show(*popup, 0.0f, false);
    popup->Init();
}

void StartMenuButtonsHandler::OnStoreButtonTap() {
    engine::Debug::Log("打开商店==============");
    if (addInsertScreenAds) addInsertScreenAds("native");
    if (openMarketPopup) openMarketPopup();
}

void StartMenuButtonsHandler::OnLeaderboardButtonTap() {
    if (showLeaderboard) showLeaderboard();
}

}  // namespace ZelvoGames
