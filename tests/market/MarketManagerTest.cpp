// The market's catalogue order, its selection and the ways a skin is unlocked, against the
// settings store and the player's gem balance.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/BZUserDataManager.h"
#include "economy/StoreKeys.h"
#include "engine/platform/Settings.h"
#include "market/MarketManager.h"
#include "tests/support/GameFixture.h"

namespace {

using engine::Settings;
using ZelvoGames::BallType;
using ZelvoGames::BZUserDataManager;
using ZelvoGames::MarketManager;
using ZelvoGames::MarketState;
using ZelvoGames::PurchaseResult;
using ZelvoGames::RoadPattern;
using ZelvoGames::UnlockType;

// Prices and video counts default to 0, so a default or gift ball needs only its id and type.
BallType Ball(int id, UnlockType type, int price = 0, int videos = 0) {
    BallType ball;
    ball.Id = id;
    ball.UnlockType = type;
    ball.Price = price;
    ball.VideoWatchPrice = videos;
    return ball;
}

RoadPattern Road(int id, UnlockType type, int price = 0) {
    RoadPattern road;
    road.Id = id;
    road.UnlockType = type;
    road.Price = price;
    return road;
}

class MarketManagerTest : public testing_support::GameWorldTest {
protected:
    // The player data with `gems` and a market over a small catalogue: two default balls (only
    // the first is listed), both follow gifts, three gem balls out of price order and a video
    // ball; a default road and gem roads out of price order.
    MarketManager& Build(double gems) {
        // The scope lasts until Build returns, so the balance and both lists are filled in before
        // it closes. The returned reference is to the component in the world, not to a local.
        engine::World::BuildScope build(world);
        world.CreateObject("PlayerData").AddComponent<BZUserDataManager>().SetCurrency(gems);
        auto& market = world.CreateObject("Market").AddComponent<MarketManager>();
        // The gem balls go in as 1, 4, 8 at 300, 100 and 200, so catalogue order and price order
        // differ and a list that was never sorted fails the order test. Ball 5 is the second
        // default, which the list must drop.
        for (const BallType& ball :
             {Ball(1, UnlockType::Zelvo, 300), Ball(2, UnlockType::Default),
              Ball(3, UnlockType::Video, 0, 3), Ball(4, UnlockType::Zelvo, 100),
              Ball(5, UnlockType::Default), Ball(6, UnlockType::FollowZelvo),
              Ball(7, UnlockType::FollowPlumwick), Ball(8, UnlockType::Zelvo, 200)})
            market.ballTypes.Add(ball);
        for (const RoadPattern& road :
             {Road(1, UnlockType::Default), Road(2, UnlockType::Zelvo, 300),
              Road(3, UnlockType::Zelvo, 100)})
            market.roadPatterns.Add(road);
        return market;
    }

    static double Gems() { return BZUserDataManager::Instance()->Currency(); }

    // Takes a list of pointers to either kind of skin and keeps its order, so comparing the result
    // with a vector checks order and membership together.
    static std::vector<int> Ids(const auto& list) {
        std::vector<int> ids;
        for (const auto* skin : list)
            ids.push_back(skin->Id);
        return ids;
    }
};

TEST_F(MarketManagerTest, ListsOneDefaultTheGiftsGemBallsByPriceThenVideosAndRoadsInOrder) {
    MarketManager& market = Build(0.0);
    // Ball 2 is the first default and 5 is left out. Gift 7 precedes gift 6 although it was added
    // later, then come the gem balls at 100, 200 and 300, and the video ball closes the list.
    EXPECT_EQ(Ids(market.BallTypeMarketList()), (std::vector<int>{2, 7, 6, 4, 8, 1, 3}));
    // Roads are not sorted by price: road 2 at 300 stays ahead of road 3 at 100, as they were
    // added.
    EXPECT_EQ(Ids(market.RoadPatternMarketList()), (std::vector<int>{1, 2, 3}));
}

TEST_F(MarketManagerTest, NothingStoredUsesTheFirstDefaultAndKeepsTheStoreUnchosen) {
    MarketManager& market = Build(0.0);
    ASSERT_NE(market.CurrentBall(), nullptr);
    EXPECT_EQ(market.CurrentBall()->Id, 2);
    EXPECT_EQ(market.CurrentRoad()->Id, 1);
    // Reading the current ball above resolved to ball 2, yet that fallback must not be written to
    // the store as if the player had chosen it.
    EXPECT_EQ(BZUserDataManager::Instance()->SelectedBall(), BZUserDataManager::kNoSelection);
    EXPECT_EQ(market.FindBall(2)->State(), MarketState::Selected);
    EXPECT_EQ(market.FindBall(4)->State(), MarketState::Buy);
}

TEST_F(MarketManagerTest, SelectingStoresTheIdBeforeItsOneEvent) {
    MarketManager& market = Build(0.0);
    std::vector<int> seen;
    // The listener records what the store holds at the moment of the event. An event sent before
    // the write would record the old value, and a second event would add a second entry, so the
    // one comparison below checks both.
    market.OnUpdateSelectedBall.AddListener(
        [&] { seen.push_back(BZUserDataManager::Instance()->SelectedBall()); });
    // Ball 7 is a gift that was never given here, yet it becomes current and reads as Selected:
    // selecting does not ask for ownership, and State puts the selection ahead of the lock.
    market.SelectBall(7);
    EXPECT_EQ(seen, std::vector<int>{7});
    EXPECT_EQ(market.CurrentBall()->Id, 7);
    EXPECT_EQ(market.FindBall(7)->State(), MarketState::Selected);
    EXPECT_EQ(market.FindBall(2)->State(), MarketState::Unlocked);
}

// A stored id naming no listed skin (removed from the catalogue, or the ignored second default)
// falls back to the first default with one line, and the store forgets it.
class StoredSelectionTest : public MarketManagerTest, public testing::WithParamInterface<int> {};

TEST_P(StoredSelectionTest, NamingNoListedBallFallsBackToTheFirstDefault) {
    // Stored before the market exists, so that its first look at the selection already meets the
    // bad id.
    Settings::SetInt(ZelvoGames::StoreKeys::SelectedBall, GetParam());
    MarketManager& market = Build(0.0);
    // Drops whatever was logged while building, so the counts below cover only the reading of the
    // selection.
    log.Clear();
    ASSERT_NE(market.CurrentBall(), nullptr);
    EXPECT_EQ(market.CurrentBall()->Id, 2);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    EXPECT_EQ(BZUserDataManager::Instance()->SelectedBall(), BZUserDataManager::kNoSelection);
    EXPECT_EQ(market.FindBall(2)->State(), MarketState::Selected);
    // A repeated read gives the same ball with no further warning; the count stays at 1 because
    // the bad id is not looked up again.
    EXPECT_EQ(market.CurrentBall()->Id, 2);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
}

// 99 is in no catalogue row; 5 is in the catalogue but is kept out of the list, so searching the
// raw catalogue would wrongly accept it.
INSTANTIATE_TEST_SUITE_P(RemovedOrSecondDefault, StoredSelectionTest, testing::Values(99, 5));

// Each row: the balance, the ball bought and what is left; the price of ball 4 is 100.
struct PurchaseCase {
    double gems;
    PurchaseResult result;
    double left;
};

TEST_F(MarketManagerTest, APurchaseSpendsOnlyWhenTheRoundedBalanceCoversThePrice) {
    MarketManager& market = Build(0.0);
    // At a price of 100, a balance of 99.5 rounds to 100 and buys, leaving 0 and not -0.5. A
    // balance of 98.5 is short whichever way it rounds, and a refusal leaves the fraction
    // untouched.
    for (const PurchaseCase& c : {PurchaseCase{100.0, PurchaseResult::Bought, 0.0},
                                  PurchaseCase{99.5, PurchaseResult::Bought, 0.0},
                                  PurchaseCase{98.5, PurchaseResult::CannotAfford, 98.5},
                                  PurchaseCase{0.0, PurchaseResult::CannotAfford, 0.0},
                                  PurchaseCase{250.0, PurchaseResult::Bought, 150.0}}) {
        SCOPED_TRACE(c.gems);
        // The rows share one market, so each starts by locking ball 4 again; otherwise the second
        // row would find it already owned from the first.
        Settings::SetInt("UnlockedBall4", 0);
        // Clears the selection the previous row's purchase made, so a refused ball can read as
        // Buy. It runs before the listener is added, so its own event is not counted.
        market.SelectBall(BZUserDataManager::kNoSelection);
        BZUserDataManager::Instance()->SetCurrency(c.gems);
        const BallType& ball = *market.FindBall(4);
        int events = 0;
        const auto id = market.OnUpdateSelectedBall.AddListener([&] { ++events; });
        EXPECT_EQ(market.BuyBall(ball), c.result);
        EXPECT_DOUBLE_EQ(Gems(), c.left);
        const bool bought = c.result == PurchaseResult::Bought;
        EXPECT_EQ(ball.IsUnlocked(), bought);
        EXPECT_EQ(ball.State(), bought ? MarketState::Selected : MarketState::Buy);
        // Buying also selects the ball, which sends the one event; a refusal must send none.
        EXPECT_EQ(events, bought ? 1 : 0);
        // A second confirmation of the same purchase charges nothing.
        if (bought) {
            EXPECT_EQ(market.BuyBall(ball), PurchaseResult::AlreadyOwned);
            EXPECT_DOUBLE_EQ(Gems(), c.left);
        }
        // The listener holds a reference to this row's counter, so it has to go before the counter
        // does, or the next row's SelectBall would write through a dangling reference.
        market.OnUpdateSelectedBall.RemoveListener(id);
    }
}

TEST_F(MarketManagerTest, OnlyGemSkinsAreSoldAndTheBadgeCountsOnlyLockedOnes) {
    MarketManager& market = Build(100.0);
    // Balls 3 and 7 have a price of 0, which any balance covers, so the refusal has to come from
    // their unlock type.
    EXPECT_EQ(market.BuyBall(*market.FindBall(3)), PurchaseResult::NotForSale);
    EXPECT_EQ(market.BuyBall(*market.FindBall(7)), PurchaseResult::NotForSale);
    EXPECT_DOUBLE_EQ(Gems(), 100.0);
    EXPECT_TRUE(market.CanAffordAnything());
    // Unlocks without charging, which leaves the 100 gems for the road bought below.
    market.FindBall(4)->UnlockBall();
    // Ball 4 owned, the next ball costs 200: the 100-gem road still counts.
    EXPECT_TRUE(market.CanAffordAnything());
    EXPECT_EQ(market.BuyRoad(*market.FindRoad(3)), PurchaseResult::Bought);
    EXPECT_DOUBLE_EQ(Gems(), 0.0);
    EXPECT_EQ(market.CurrentRoad()->Id, 3);
    // With 0 gems left, the gift and video balls are still locked at price 0, and they must not
    // count as affordable.
    EXPECT_FALSE(market.CanAffordAnything());
}

TEST_F(MarketManagerTest, AVideoBallUnlocksAtItsThirdVideoAndCountsNoMoreAfter) {
    MarketManager& market = Build(0.0);
    const BallType& ball = *market.FindBall(3);
    // The call returns true only when it unlocks the ball: the first two videos of three return
    // false, the third true.
    EXPECT_FALSE(market.AddWatchedVideo(ball));
    EXPECT_FALSE(market.AddWatchedVideo(ball));
    EXPECT_EQ(ball.WatchedVideos(), 2);
    EXPECT_EQ(ball.State(), MarketState::Watch);
    EXPECT_TRUE(market.AddWatchedVideo(ball));
    EXPECT_EQ(Settings::GetInt("UnlockedBall3", 0), 1);
    EXPECT_EQ(market.CurrentBall()->Id, 3);
    EXPECT_FALSE(market.AddWatchedVideo(ball));
    EXPECT_EQ(ball.WatchedVideos(), 3);
    EXPECT_DOUBLE_EQ(Gems(), 0.0);
}

TEST_F(MarketManagerTest, AFollowGiftUnlocksAndSelectsItsSkinOnly) {
    MarketManager& market = Build(0.0);
    // Ball 4 is sold for gems, so the gift is refused and it stays locked.
    EXPECT_FALSE(market.GiveFollowGift(*market.FindBall(4)));
    EXPECT_FALSE(market.FindBall(4)->IsUnlocked());
    EXPECT_EQ(market.FindBall(6)->State(), MarketState::FollowZelvo);
    EXPECT_TRUE(market.GiveFollowGift(*market.FindBall(6)));
    EXPECT_EQ(Settings::GetInt("UnlockedBall6", 0), 1);
    EXPECT_EQ(market.CurrentBall()->Id, 6);
    EXPECT_EQ(market.FindBall(7)->State(), MarketState::FollowPlumwick);
}

TEST_F(MarketManagerTest, AStoredUnlockOtherThanOneAndAnUnknownTypeReadAsTheRulesSay) {
    Build(0.0);
    BallType ball = Ball(4, UnlockType::Zelvo, 100);
    // Only a stored 1 means owned, so 2 reads as locked.
    Settings::SetInt(ball.unlockedKey(), 2);
    EXPECT_FALSE(ball.IsUnlocked());
    // State has no case for this value, so it logs an error and answers Unlocked, even though
    // IsUnlocked was false just above.
    ball.UnlockType = static_cast<UnlockType>(9);
    EXPECT_EQ(ball.State(), MarketState::Unlocked);
    EXPECT_TRUE(log.Has(engine::LogLevel::Error,
                        "Unknown state in BallType.State, assuming it is unlocked..."));
}

// Filled by code rather than the checked catalogue: no default ball, so nothing is current. A
// listener that reads the current ball on every selection must not load it over and over.
TEST_F(MarketManagerTest, WithoutADefaultBallNothingIsCurrentAndAListenerDoesNotLoop) {
    // Build is not used here because its catalogue has default balls to fall back on.
    engine::World::BuildScope build(world);
    world.CreateObject("PlayerData").AddComponent<BZUserDataManager>();
    auto& market = world.CreateObject("Market").AddComponent<MarketManager>();
    market.ballTypes.Add(Ball(4, UnlockType::Zelvo, 100));
    int events = 0;
    market.OnUpdateSelectedBall.AddListener([&] {
        ++events;
        EXPECT_EQ(market.CurrentBall(), nullptr);
    });
    // No ball 7 exists, but the event is still sent once. The listener's read then finds neither
    // that id nor a default; if that failed lookup sent an event of its own, the listener would
    // call itself without end.
    market.SelectBall(7);
    EXPECT_EQ(events, 1);
    EXPECT_EQ(market.CurrentBall(), nullptr);
    EXPECT_EQ(events, 1);
}

}  // namespace
