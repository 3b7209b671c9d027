// The iOS game service's manager: kept with the same fields and calls as the Android one so an
// iOS build can fill it in. Nothing calls it today; every call does nothing.
#pragma once

#include <string>

#include "core/MonoSingleton.h"

namespace ZelvoGames {

class GameCenterManager final : public MonoSingleton<GameCenterManager> {
public:
    std::string LeaderboardIdIOS = "ringleapbestruns";
    std::string LeaderboardIdAndroid = "CgkIringleapEAIQAQ";

    [[nodiscard]] bool IsLoginSuccessful() const noexcept { return false; }
    void AuthenticateUser() noexcept {}
    void PostScoreOnLeaderBoard(int /*myScore*/) noexcept {}
    void ShowLeaderboard() noexcept {}
};

}  // namespace ZelvoGames
