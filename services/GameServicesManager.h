// The platform's game service from the game's side: the player is signed in once, when the
// manager is made with the first scene, scores are reported at game over, and the start menu's
// leaderboard button shows the leaderboard.
//
// The service itself is an engine::SocialPlatform; until one is given (UsePlatform) it is the
// desktop's local leaderboard without a popup template, which signs in, keeps scores and says
// in the log that it has no board to show.
//
// Main thread only.
#pragma once

#include <memory>
#include <string>

#include "core/MonoSingleton.h"
#include "engine/platform/Social.h"

namespace ZelvoGames {

class GameServicesManager final : public MonoSingleton<GameServicesManager> {
public:
    // The platform accounts' leaderboard ids; both platforms use the Android one.
    std::string LeaderboardIdIOS = "ringleapbestruns";
    std::string LeaderboardIdAndroid = "CgkIringleapEAIQAQ";

    [[nodiscard]] bool IsLoginSuccessful() const noexcept { return isLoginSuccessful_; }

    // Asks the platform to sign the player in; the answer sets IsLoginSuccessful.
    void AuthenticateUser();
    // At game over. Reported only while signed in.
    void PostScoreOnLeaderBoard(int myScore);
    // The start menu's leaderboard button.
    void ShowLeaderboard();

    // The service to use from now on (a phone's, the desktop's with its popup, a test's).
    // It does not sign in again: call AuthenticateUser for that.
    void UsePlatform(std::unique_ptr<engine::SocialPlatform> platform);
    [[nodiscard]] engine::SocialPlatform& platform();

protected:
    void Init() override { AuthenticateUser(); }

private:
    [[nodiscard]] const std::string& leaderboardId() const noexcept { return LeaderboardIdAndroid; }

    std::unique_ptr<engine::SocialPlatform> platform_;
    bool isLoginSuccessful_ = false;
};

}  // namespace ZelvoGames
