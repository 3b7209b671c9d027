// The phone platform's game service, as the game sees it: signing the player in, reporting a
// score to a leaderboard and showing that leaderboard.
//
// Who implements it: the platform's service on a phone; on the desktop the game's own local
// leaderboard (services/LocalLeaderboard), which keeps the best scores in the settings store.
//
// What must stay true: Authenticate calls `done` exactly once, on the main thread, possibly
// before it returns. Main thread only.
#pragma once

#include <functional>
#include <string_view>

namespace engine {

class SocialPlatform {
public:
    virtual ~SocialPlatform() = default;
    virtual void Authenticate(std::function<void(bool signedIn)> done) = 0;
    virtual void ReportScore(std::string_view leaderboardId, int score) = 0;
    virtual void ShowLeaderboard(std::string_view leaderboardId) = 0;
};

}  // namespace engine
