// The review prompt and the leaderboard in the real game scene, headless: the start menu's
// leaderboard button opens the board of the stored best scores, and the rating popup comes at
// the end of the fifth run on a fresh store, which the built-in player declines and plays on.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/HeadlessGame.h"
#include "economy/StoreKeys.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "game/RunStatistics.h"
#include "services/ReviewManager.h"
#include "tests/support/QueuedInput.h"
#include "ui/Popup/PopupLeaderboard.h"
#include "ui/Popup/PopupManager.h"
#include "ui/Popup/PopupRating.h"
#include "ui/RunScreens.h"

namespace {

using engine::TouchPhase;
using engine::Transform;
using engine::Vector2;
using ZelvoGames::GameManager;
using ZelvoGames::Popup::PopupLeaderboard;
using ZelvoGames::Popup::PopupManager;

// The centre of a UI element in screen pixels (from the bottom left, as touches are).
Vector2 Centre(const Transform& t) {
    const auto* rect = t.gameObject().GetComponent<engine::RectTransform>();
    Vector2 corners[4];
    rect->GetWorldCorners(corners);
    return (corners[0] + corners[2]) * 0.5f * rect->canvas()->scaleFactor();
}

TEST(SocialPlayTest, TheMenusLeaderboardButtonOpensTheStoredBestScoresInOrder) {
    engine::ScopedSettings settings;
    engine::Settings::SetString(ZelvoGames::StoreKeys::LocalBestScores, "300,1200,50");
    ringleap::HeadlessGame game{std::nullopt, 5};
    testing_support::QueuedInput input;
    game.AddTouchSource(input);
    ASSERT_TRUE(game.Start());
    game.Frames(30);
    GameManager* manager = GameManager::Instance();
    ASSERT_NE(manager, nullptr);
    Transform* button =
        manager->startMenuHandler->menuButtons->transform().Find("LeaderboardButton");
    ASSERT_NE(button, nullptr);
    const Vector2 at = Centre(*button);
    input.Touch(at, TouchPhase::Began);
    game.Frames(1);
    input.Touch(at, TouchPhase::Ended);
    game.Frames(30);

    auto* popup = game.world.FindObjectOfType<PopupLeaderboard>();
    ASSERT_NE(popup, nullptr) << "the button is not dead";
    std::vector<std::string> shown;
    for (int i = 0; i < popup->shownCount(); ++i) {
        const PopupLeaderboard::Row& row = popup->rows[static_cast<std::size_t>(i)];
        ASSERT_TRUE(row.back->gameObject().activeInHierarchy());
        shown.push_back(row.rank->text() + ":" + row.score->text());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"1:1200", "2:300", "3:50"}));
    EXPECT_FALSE(manager->IsGameStarted()) << "the tap did not start a run";

    Transform* close = popup->popupContent->transform().Find("Face")->Find("Close");
    ASSERT_NE(close, nullptr);
    const Vector2 closeAt = Centre(*close);
    input.Touch(closeAt, TouchPhase::Began);
    game.Frames(1);
    input.Touch(closeAt, TouchPhase::Ended);
    game.Frames(30);  // the close tap's input blocker is over too
    EXPECT_FALSE(PopupManager::HasActivePopup());
    EXPECT_EQ(game.world.FindObjectOfType<PopupLeaderboard>(), nullptr);
}

TEST(SocialPlayTest, TheRatingPopupComesAtTheFifthRunsEndAndTheBotPlaysOn) {
    engine::ScopedSettings settings;
    ringleap::HeadlessGame game{0.0f, 3};  // a clumsy player, whose runs end soon
    ASSERT_TRUE(game.Start());
    const auto& stats = ZelvoGames::RunStatistics::Current();
    std::vector<std::int64_t> askedAt;
    bool wasOpen = false;
    for (int frame = 0; frame < 60 * 60 * 20 && stats.runs < 7; ++frame) {
        game.Frames(1);
        const bool open = game.world.FindObjectOfType<ZelvoGames::Popup::PopupRating>() != nullptr;
        if (open && !wasOpen) askedAt.push_back(stats.runs);
        wasOpen = open;
    }
    ASSERT_GE(stats.runs, 7) << "the bot got past the popup";
    EXPECT_EQ(askedAt, std::vector<std::int64_t>{5});
    EXPECT_TRUE(ZelvoGames::ReviewManager::InitialPopupShown());
    EXPECT_FALSE(ZelvoGames::ReviewManager::Rated()) << "the bot said no thanks";
    EXPECT_EQ(ZelvoGames::ReviewManager::WaitCount(), static_cast<int>(stats.runs) - 5);
}

}  // namespace
