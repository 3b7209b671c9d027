// The platform's leaderboard service. Signing in and posting join with the services; a posted
// score is kept as the best one seen this launch, and a request for the leaderboard is counted.
#pragma once

#include <algorithm>

#include "core/MonoSingleton.h"

namespace ZelvoGames {

class GameServicesManager final : public MonoSingleton<GameServicesManager> {
public:
    void PostScoreOnLeaderBoard(int score) noexcept { bestPosted = std::max(bestPosted, score); }
    [[nodiscard]] int BestPosted() const noexcept { return bestPosted; }
    // Opens the platform's leaderboard; until the services join it is only counted.
    void ShowLeaderboard() noexcept { ++leaderboardShows; }
    [[nodiscard]] int LeaderboardShows() const noexcept { return leaderboardShows; }

private:
    int bestPosted = 0;
    int leaderboardShows = 0;
};

}  // namespace ZelvoGames
