// The platform's leaderboard service. Signing in and posting join with the services; a posted
// score is kept as the best one seen this launch.
#pragma once

#include <algorithm>

#include "core/MonoSingleton.h"

namespace ZelvoGames {

class GameServicesManager final : public MonoSingleton<GameServicesManager> {
public:
    void PostScoreOnLeaderBoard(int score) noexcept { bestPosted = std::max(bestPosted, score); }
    [[nodiscard]] int BestPosted() const noexcept { return bestPosted; }

private:
    int bestPosted = 0;
};

}  // namespace ZelvoGames
