/*
 * Forwards sign-in, score reports and the leaderboard button to one platform object, which
 * platform() makes on first use. The answer to AuthenticateUser sets the flag that
 * PostScoreOnLeaderBoard checks, so a score posted before that answer is dropped, not queued.
 * ShowLeaderboard goes through without checking it.
 */
#include "services/GameServicesManager.h"

#include <utility>

#include "engine/debug/Log.h"
#include "services/LocalLeaderboard.h"

namespace ZelvoGames {

engine::SocialPlatform& GameServicesManager::platform() {
    if (!platform_) platform_ = std::make_unique<LocalLeaderboard>();
    return *platform_;
}

void GameServicesManager::UsePlatform(std::unique_ptr<engine::SocialPlatform> platform) {
    // After a nullptr, the next platform() call makes a LocalLeaderboard again.
    platform_ = std::move(platform);
}

void GameServicesManager::AuthenticateUser() {
    // The answer may come after this manager is gone (a platform answers later).
    const engine::Ref<GameServicesManager> self(*this);
    platform().Authenticate([self](bool signedIn) {
        if (GameServicesManager* manager = self.Get()) manager->isLoginSuccessful_ = signedIn;
        if (!signedIn) engine::Debug::Log("Game services: not signed in; scores stay unreported.");
    });
}

void GameServicesManager::PostScoreOnLeaderBoard(int myScore) {
    if (!isLoginSuccessful_) return;
    engine::Debug::Log("REPORT SCORE");
    platform().ReportScore(leaderboardId(), myScore);
}

void GameServicesManager::ShowLeaderboard() {
    platform().ShowLeaderboard(leaderboardId());
}

}  // namespace ZelvoGames
