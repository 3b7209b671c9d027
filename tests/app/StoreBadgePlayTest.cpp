// The store badge in the real game scene, headless: on the start menu's store button, hidden while
// the balance buys no locked gem skin, shown and pulsing once a finished level's gems make it
// enough, on the next start menu too.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "app/HeadlessGame.h"
#include "economy/BZUserDataManager.h"
#include "engine/platform/Settings.h"
#include "game/GameManager.h"
#include "game/RunStatistics.h"
#include "market/MarketManager.h"
#include "ui/Market/StoreNotificationHandler.h"
#include "ui/RunScreens.h"

namespace {

using ZelvoGames::GameManager;
using ZelvoGames::StoreNotificationHandler;

// The badge of the current game scene's start menu (hidden or not).
StoreNotificationHandler* Badge() {
    const GameManager* manager = GameManager::Instance();
    const ZelvoGames::StartMenuHandler* menu =
        manager != nullptr ? manager->startMenuHandler.Get() : nullptr;
    return menu != nullptr ? menu->gameObject().GetComponentInChildren<StoreNotificationHandler>(
                                 /*includeInactive=*/true)
                           : nullptr;
}

// The price of the cheapest gem skin of the shipped market.
int CheapestGemSkin() {
    ZelvoGames::MarketManager& market = *ZelvoGames::MarketManager::Instance();
    int cheapest = std::numeric_limits<int>::max();
    for (const auto* ball : market.BallTypeMarketList())
        if (ball->UnlockType == ZelvoGames::UnlockType::Zelvo)
            cheapest = std::min(cheapest, ball->Price);
    for (const auto* road : market.RoadPatternMarketList())
        if (road->UnlockType == ZelvoGames::UnlockType::Zelvo)
            cheapest = std::min(cheapest, road->Price);
    return cheapest;
}

TEST(StoreBadgePlay, TheBadgeAppearsWhenAFinishedLevelsGemsBecomeEnough) {
    engine::ScopedSettings settings;
    ringleap::HeadlessGame game(1.0f, 5);
    ASSERT_TRUE(game.Start());
    game.Frames(1);
    StoreNotificationHandler* badge = Badge();
    ASSERT_NE(badge, nullptr);
    ASSERT_EQ(badge->transform().parent()->gameObject().name(), "StoreButton");
    EXPECT_FALSE(badge->IsVisible()) << "a fresh store has no gems";

    // One gem short of the cheapest skin after the plainest finish.
    const GameManager& manager = *GameManager::Instance();
    const int reward =
        std::min(manager.Settings.NormalFinishZelvoAmount, manager.Settings.BullseyeZelvoAmount);
    const int price = CheapestGemSkin();
    ASSERT_GT(reward, 0);
    ASSERT_GE(price, reward);
    auto* data = ZelvoGames::BZUserDataManager::Instance();
    data->SetCurrency(price - reward - 1);
    EXPECT_FALSE(badge->IsVisible());
    data->SetCurrency(price - reward);
    EXPECT_FALSE(badge->IsVisible()) << "still " << reward << " gems short";

    const int levels = ZelvoGames::RunStatistics::Current().levelsCompleted;
    for (int i = 0; i < 60 * 200 && ZelvoGames::RunStatistics::Current().levelsCompleted == levels;
         ++i)
        game.Frames(1);
    ASSERT_GT(ZelvoGames::RunStatistics::Current().levelsCompleted, levels) << "never finished";
    EXPECT_GE(data->Currency(), price);
    EXPECT_TRUE(badge->IsVisible()) << "the finish's gems are enough";

    // The next run's start menu has a badge of its own, shown from its first frame, pulsing.
    for (int i = 0; i < 60 * 30 && GameManager::Instance() == &manager; ++i)
        game.Frames(1);
    ASSERT_NE(GameManager::Instance(), &manager) << "the scene never reloaded";
    game.Frames(2);
    badge = Badge();
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(badge->IsVisible());
    EXPECT_TRUE(badge->gameObject().activeInHierarchy());
    EXPECT_TRUE(badge->IsPulsing());
}

}  // namespace
