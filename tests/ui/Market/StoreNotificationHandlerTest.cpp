// The store badge against the player data and a small market: when it shows and hides as the
// balance and the locked gem skins change, where it does not pulse, and the pulse's curve on the
// game's clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/TimeManager.h"
#include "economy/BZUserDataManager.h"
#include "engine/platform/Settings.h"
#include "market/MarketManager.h"
#include "tests/support/GameFixture.h"
#include "ui/Market/StoreNotificationHandler.h"

namespace {

using engine::Settings;
using ZelvoGames::BallType;
using ZelvoGames::BZUserDataManager;
using ZelvoGames::MarketManager;
using ZelvoGames::PurchaseResult;
using ZelvoGames::RoadPattern;
using ZelvoGames::StoreNotificationHandler;
using ZelvoGames::UnlockType;

class StoreBadgeTest : public testing_support::GameWorldTest {
protected:
    // The player data with `gems`, a market of a default ball, a gem ball of 100, a video ball
    // and a gem road of 300, and the badge on a menu, after its first frame.
    void Build(double gems) {
        {
            engine::World::BuildScope build(world);
            world.CreateObject("PlayerData").AddComponent<BZUserDataManager>().SetCurrency(gems);
            auto& shop = world.CreateObject("Market").AddComponent<MarketManager>();
            shop.ballTypes.Add(Ball(1, UnlockType::Default, 0));
            shop.ballTypes.Add(Ball(2, UnlockType::Zelvo, 100));
            shop.ballTypes.Add(Ball(3, UnlockType::Video, 0));
            shop.roadPatterns.Add(Road(1, UnlockType::Default, 0));
            shop.roadPatterns.Add(Road(2, UnlockType::Zelvo, 300));
            menu = &world.CreateObject("Menu");
            badge = &world.CreateObject("Badge", &menu->transform())
                         .AddComponent<StoreNotificationHandler>();
        }
        Frames(1);
    }

    static BallType Ball(int id, UnlockType type, int price) {
        BallType ball;
        ball.Id = id;
        ball.UnlockType = type;
        ball.Price = price;
        ball.VideoWatchPrice = 3;
        return ball;
    }
    static RoadPattern Road(int id, UnlockType type, int price) {
        RoadPattern road;
        road.Id = id;
        road.UnlockType = type;
        road.Price = price;
        return road;
    }
    static void SetGems(double gems) { BZUserDataManager::Instance()->SetCurrency(gems); }
    static MarketManager& Market() { return *MarketManager::Instance(); }
    bool Shown() const { return badge->IsVisible() && badge->gameObject().activeSelf(); }
    bool Hidden() const { return !badge->IsVisible() && !badge->gameObject().activeSelf(); }
    float Scale() const { return badge->transform().localScale().x; }

    engine::GameObject* menu = nullptr;
    StoreNotificationHandler* badge = nullptr;
};

TEST_F(StoreBadgeTest, WithEveryGemSkinOwnedItStaysHiddenWhateverTheBalance) {
    Settings::SetInt("UnlockedBall2", 1);
    Settings::SetInt("UnlockedRoad2", 1);
    Build(1e6);
    EXPECT_TRUE(badge->IsListening());
    EXPECT_TRUE(Hidden());
    for (const double gems : {0.0, 100.0, 300.0, 1e9}) {
        SetGems(gems);
        EXPECT_TRUE(Hidden()) << gems;
    }
}

TEST_F(StoreBadgeTest, ShowsOnceAGemSkinIsAffordableAndHidesWhenTheLastAffordableIsBought) {
    Build(99.0);
    EXPECT_TRUE(Hidden()) << "99 gems buy nothing";
    SetGems(99.5);  // the market rounds the balance: 100 buys the ball
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(badge->IsPulsing());
    ASSERT_EQ(Market().BuyBall(*Market().FindBall(2)), PurchaseResult::Bought);
    EXPECT_TRUE(Hidden()) << "the road's 300 is out of reach";

    SetGems(400.0);
    EXPECT_TRUE(Shown());
    SetGems(650.0);
    EXPECT_TRUE(Shown());
    ASSERT_EQ(Market().BuyRoad(*Market().FindRoad(2)), PurchaseResult::Bought);
    EXPECT_TRUE(Hidden()) << "350 gems left, and nothing left to buy with them";
}

TEST_F(StoreBadgeTest, ShownUnderAnInactiveParentItIsShownButDoesNotPulse) {
    Build(0.0);
    menu->SetActive(false);
    SetGems(100.0);
    EXPECT_TRUE(Shown());
    EXPECT_FALSE(badge->gameObject().activeInHierarchy());
    EXPECT_FALSE(badge->IsPulsing());
    // It still listens while out of sight.
    SetGems(0.0);
    EXPECT_TRUE(Hidden());
}

TEST_F(StoreBadgeTest, DestroyedItStopsListening) {
    Build(0.0);
    auto& event = BZUserDataManager::Instance()->OnCurrencyUpdate;
    const std::size_t listening = event.listenerCount();
    world.DestroyImmediate(badge->gameObject());
    EXPECT_EQ(event.listenerCount(), listening - 1);
    SetGems(500.0);  // reaches no badge
}

TEST(StoreBadgePulse, SwellsTo1Point2TwiceInOnePhase) {
    struct Case {
        float timer;
        float scale;
    };
    for (const Case c : {Case{0.0f, 1.0f}, Case{0.125f, 1.1f}, Case{0.25f, 1.2f}, Case{0.5f, 1.0f},
                         Case{0.75f, 1.2f}, Case{1.0f, 1.0f}}) {
        EXPECT_NEAR(StoreNotificationHandler::PulseScale(c.timer, 1.0f), c.scale, 1e-5f) << c.timer;
        // A longer phase stretches the same curve.
        EXPECT_NEAR(StoreNotificationHandler::PulseScale(c.timer * 3.0f, 3.0f), c.scale, 1e-5f);
    }
    EXPECT_EQ(StoreNotificationHandler::PulseScale(0.3f, 0.0f), 1.0f) << "no phase, no swell";
}

// The pulse on the game's clock, at the game's own speed and in slow motion: two swells to 1.2 in
// the first second of game time, a rest at 1 for two seconds, then two more.
class StoreBadgePulseTest : public StoreBadgeTest, public testing::WithParamInterface<float> {
protected:
    void TearDown() override { ZelvoGames::TimeManager::GeneralTimeMultiplier = 1.0f; }
};

TEST_P(StoreBadgePulseTest, SwellsTwiceThenRestsForTheWait) {
    ZelvoGames::TimeManager::GeneralTimeMultiplier = GetParam();
    Build(100.0);
    ASSERT_TRUE(badge->IsPulsing());
    // Game time since the pulse began: it began in the frame that started the badge.
    float gameTime = ZelvoGames::TimeManager::DeltaTime();
    std::vector<float> peaks;
    float largest = 0.0f;
    float previous = Scale();
    bool rising = false;
    while (gameTime < 4.2f) {
        Frames(1);
        const float dt = ZelvoGames::TimeManager::DeltaTime();
        gameTime += dt;
        const float scale = Scale();
        largest = std::max(largest, scale);
        if (rising && scale < previous) peaks.push_back(gameTime - dt);
        rising = scale > previous;
        previous = scale;
        if (gameTime > 1.03f && gameTime < 2.97f) {
            ASSERT_EQ(scale, 1.0f) << "rest at " << gameTime;
        }
    }
    EXPECT_NEAR(largest, 1.2f, 1e-3f);
    const std::vector<float> expected{0.25f, 0.75f, 3.25f, 3.75f};
    ASSERT_EQ(peaks.size(), expected.size()) << testing::PrintToString(peaks);
    // Within two frames and a little: the phase and the rest each end on a frame.
    const float twoFrames = 2.5f / 60.0f * GetParam();
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(peaks[i], expected[i], twoFrames) << i;
}

INSTANTIATE_TEST_SUITE_P(GameSpeed, StoreBadgePulseTest, testing::Values(1.0f, 0.5f));

TEST_F(StoreBadgeTest, NoTimesAtAllStillLetTheFrameEnd) {
    Build(0.0);
    badge->animationTime = 0.0f;
    badge->waitInterval = 0.0f;
    SetGems(100.0);
    Frames(3);
    EXPECT_TRUE(badge->IsPulsing());
    EXPECT_EQ(Scale(), 1.0f);
}

}  // namespace
