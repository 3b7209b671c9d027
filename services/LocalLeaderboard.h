// The desktop's game service: the player is always signed in, reported scores are kept in the
// settings store as the player's best runs, and the leaderboard is a popup of them.
//
// What must stay true:
// - At most kMaxEntries scores are kept, highest first; a score of 0 or less is no entry.
// - A stored list that was damaged or edited reads as the whole numbers it still holds, in
//   order, never more than kMaxEntries; anything else in it is skipped.
// - Showing with no popup template or no popup manager writes one warning and shows nothing.
//
// Main thread only.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/platform/Social.h"
#include "engine/scene/Prefab.h"

namespace ZelvoGames {

class LocalLeaderboard final : public engine::SocialPlatform {
public:
    static constexpr int kMaxEntries = 10;

    LocalLeaderboard() = default;
    // `popupTemplate` makes a PopupLeaderboard.
    explicit LocalLeaderboard(engine::Prefab popupTemplate)
        : popupTemplate_(std::move(popupTemplate)) {}

    void Authenticate(std::function<void(bool signedIn)> done) override;
    void ReportScore(std::string_view leaderboardId, int score) override;
    void ShowLeaderboard(std::string_view leaderboardId) override;

    // The kept scores, highest first.
    [[nodiscard]] static std::vector<int> BestScores();

private:
    engine::Prefab popupTemplate_;
};

}  // namespace ZelvoGames
