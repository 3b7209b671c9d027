// What the start menu's buttons do: open the settings popup, the store and the leaderboard. The
// settings and the store first ask the ad bridge for its native interstitial. The screens see no
// service: the scene hands in the calls that reach the ad bridge, the market and the leaderboard.
#pragma once

#include <functional>

#include "core/ZGBehaviour.h"
#include "engine/scene/Prefab.h"

namespace ZelvoGames {

class StartMenuButtonsHandler final : public ZGBehaviour {
public:
    engine::Prefab settingsPopupTemplate;  // a PopupSettings
    // Set by the scene; an empty one does nothing.
    std::function<void(const char* placement)> addInsertScreenAds;
    std::function<void()> openMarketPopup;
    std::function<void()> showLeaderboard;

    void OnSettingsButtonTap();
    void OnStoreButtonTap();
    void OnLeaderboardButtonTap();
};

}  // namespace ZelvoGames
