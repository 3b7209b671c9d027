/*
 * Keeps the best scores as one comma-separated string in the settings store and shows them in a
 * popup. No list is held in memory: ReportScore reads the string through BestScores, inserts the
 * new score and writes it back, and ShowLeaderboard reads it afresh. The leaderboard id is
 * ignored, so every id shares the same list.
 */
#include "services/LocalLeaderboard.h"

#include <algorithm>
#include <functional>
#include <string>

#include "economy/StoreKeys.h"
#include "engine/debug/Log.h"
#include "engine/platform/Settings.h"
#include "engine/scene/World.h"
#include "engine/util/CharConv.h"
#include "ui/Popup/PopupLeaderboard.h"
#include "ui/Popup/PopupManager.h"

namespace ZelvoGames {
namespace {

void Store(const std::vector<int>& scores) {
    std::string text;
    for (const int score : scores) {
        if (!text.empty()) text += ',';
        text += std::to_string(score);
    }
    engine::Settings::SetString(StoreKeys::LocalBestScores, text);
}

}  // namespace

void LocalLeaderboard::Authenticate(std::function<void(bool signedIn)> done) {
    engine::Debug::Log("Game services: signed in as the local player (desktop leaderboard).");
    if (done) done(true);
}

std::vector<int> LocalLeaderboard::BestScores() {
    const std::string text = engine::Settings::GetString(StoreKeys::LocalBestScores);
    std::vector<int> scores;
    std::size_t at = 0;
    // Takes one piece between commas per pass. "40,x,7" gives 40, skips x and gives 7; then at is
    // 7, past the size of 6, and the loop ends. An empty string makes one pass whose empty piece
    // fails to parse.
    while (at <= text.size()) {
        std::size_t end = text.find(',', at);
        if (end == std::string::npos) end = text.size();
        int score = 0;
        const char* first = text.data() + at;
        const char* last = text.data() + end;
        const auto [stop, error] = std::from_chars(first, last, score);
        // A piece counts only if it is a number to its last character: "12a" is skipped, and so is
        // a value too large for int.
        if (error == std::errc{} && stop == last && score > 0) scores.push_back(score);
        at = end + 1;
    }
    // The text may have been edited out of order, and ReportScore's binary search needs it highest
    // first.
    std::sort(scores.begin(), scores.end(), std::greater<>());
    if (scores.size() > static_cast<std::size_t>(kMaxEntries)) scores.resize(kMaxEntries);
    return scores;
}

void LocalLeaderboard::ReportScore(std::string_view /*leaderboardId*/, int score) {
    if (score <= 0) return;
    std::vector<int> scores = BestScores();
    // With std::greater this finds the first lower score, so a tie goes after its equals: 20 into
    // 30, 20, 10 lands before the 10. In a full list, a score no higher than the last lands at the
    // end and is cut off by the resize below.
    scores.insert(std::upper_bound(scores.begin(), scores.end(), score, std::greater<>()), score);
    if (scores.size() > static_cast<std::size_t>(kMaxEntries)) scores.resize(kMaxEntries);
    Store(scores);
}

void LocalLeaderboard::ShowLeaderboard(std::string_view /*leaderboardId*/) {
    Popup::PopupManager* popups = Popup::PopupManager::Instance();
    if (!popupTemplate_ || popups == nullptr) {
        engine::Debug::LogWarning(
            "The leaderboard cannot open: give the desktop leaderboard a popup template and put "
            "a popup manager in the scene.");
        return;
    }
    engine::World& world = popups->world();
    engine::GameObject& copy = engine::Instantiate(world, popupTemplate_);
    auto* popup = copy.GetComponent<Popup::PopupLeaderboard>();
    if (popup == nullptr) {
        engine::Debug::LogError("The leaderboard popup's template has no PopupLeaderboard.");
        // The copy is already in the world, so it must be removed or it would stay there unused.
        world.DestroyImmediate(copy);
        return;
    }
    popups->Show(*popup, 0.0f, false);
    popup->Init(BestScores());
}

}  // namespace ZelvoGames
