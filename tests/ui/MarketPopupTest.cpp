// The market popup and its item views, built from the scene's own templates over a small
// catalogue: the elements each state shows, purchases through the confirmation, the gem counter,
// rewarded videos counted once per request and for the skin they were asked for, the follow
// gifts and their wiggle, and the item views' round trip through the pool.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/ObjectPooler.h"
#include "core/SoundManager.h"
#include "economy/BZUserDataManager.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "market/MarketManager.h"
#include "scenes/prefabs/MarketPrefabs.h"
#include "scenes/prefabs/SoundObjectPrefab.h"
#include "services/AdsManager.h"
#include "services/AdsManagerInfo.h"
#include "tests/support/FakeAdvertisingSdk.h"
#include "tests/support/GameFixture.h"
#include "tests/track/RingTestSupport.h"
#include "ui/Market/BallMarketItem.h"
#include "ui/Market/MarketBallItemImageController.h"
#include "ui/Market/PopupMarket.h"
#include "ui/Market/RoadMarketItem.h"
#include "ui/Popup/PopupConfirmation.h"
#include "ui/Popup/PopupManager.h"

namespace {

using engine::GameObject;
using ZelvoGames::BallMarketItem;
using ZelvoGames::BallType;
using ZelvoGames::MarketManager;
using ZelvoGames::MarketState;
using ZelvoGames::PopupMarket;
using ZelvoGames::RoadMarketItem;
using ZelvoGames::RoadPattern;
using ZelvoGames::UnlockType;

class FakeHost final : public ZelvoGames::AdsManagerInfo::Host {
public:
    void SetListener(std::shared_ptr<engine::HostListener> /*listener*/) override {}
    void ReceiveMessage(const std::string& json) override { sent.push_back(json); }
    std::vector<std::string> sent;
};

constexpr const char* kWatched = R"({"cmd":"8","flag":"1"})";
constexpr const char* kRewardedUnit = "0123456789abcdef";

BallType Ball(int id, UnlockType type, int price = 0, int videos = 0) {
    BallType ball;
    ball.Id = id;
    ball.UnlockType = type;
    ball.Price = price;
    ball.VideoWatchPrice = videos;
    return ball;
}

RoadPattern Road(int id, UnlockType type, int price = 0, int videos = 0) {
    RoadPattern road;
    road.Id = id;
    road.UnlockType = type;
    road.Price = price;
    road.VideoWatchPrice = videos;
    return road;
}

using Sound = std::pair<std::string, float>;

class MarketPopupTest : public testing_support::GameWorldTest {
protected:
    // The market listing, in this order: balls 0 (default), 1 (Plumwick's gift), 2 (250 gems),
    // 3 (400 gems), 4 and 5 (three videos each); roads 0 (default), 1 (200 gems), 2 (two
    // videos).
    MarketPopupTest() {
        engine::AudioSystem::Get().Init(engine::AudioSystem::Mode::Null);
        {
            engine::World::BuildScope scope(world);
            bridge =
                &world.CreateObject("AdsManagerInfo").AddComponent<ZelvoGames::AdsManagerInfo>();
            ZelvoGames::AdsSettings account;
            account.RewardedVideoAdUnits = {kRewardedUnit};
            ads = &world.CreateObject("AdsManager").AddComponent<ZelvoGames::AdsManager>(account);
            data = &world.CreateObject("PlayerData").AddComponent<ZelvoGames::BZUserDataManager>();
            world.CreateObject("Popups").AddComponent<ZelvoGames::Popup::PopupManager>();
            pooler = &world.CreateObject("ObjectPooler").AddComponent<ZelvoGames::ObjectPooler>();
            pooler->ItemsToPool.Add({ZelvoGames::MakeSoundObjectPrefab(), 32, "", false});
            testing_support::AddReadableSounds(world);
            market = &world.CreateObject("Market").AddComponent<MarketManager>();
            for (const BallType& ball :
                 {Ball(0, UnlockType::Default), Ball(1, UnlockType::FollowPlumwick),
                  Ball(2, UnlockType::Zelvo, 250), Ball(3, UnlockType::Zelvo, 400),
                  Ball(4, UnlockType::Video, 0, 3), Ball(5, UnlockType::Video, 0, 3)})
                market->ballTypes.Add(ball);
            for (const RoadPattern& road :
                 {Road(0, UnlockType::Default), Road(1, UnlockType::Zelvo, 200),
                  Road(2, UnlockType::Video, 0, 2)})
                market->roadPatterns.Add(road);
            market->marketTemplate = scenes::MarketPopupPrefab();
            pooler->ItemsToPool.Add({scenes::BallMarketItemPrefab(nullptr), 0, "", true});
            pooler->ItemsToPool.Add({scenes::RoadMarketItemPrefab(), 0, "", true});
        }
        host = std::make_shared<FakeHost>();
        bridge->SetHost(host);
        Frames(1);
    }
    ~MarketPopupTest() override { engine::AudioSystem::Get().Shutdown(); }

    PopupMarket& Open() {
        ZelvoGames::OpenMarketPopup(*market);
        Frames(1);
        auto* popup = world.FindObjectOfType<PopupMarket>();
        EXPECT_NE(popup, nullptr);
        return *popup;
    }
    BallMarketItem& BallItem(PopupMarket& popup, int index) {
        return *popup.ballMarketItems.at(static_cast<std::size_t>(index)).Get();
    }
    RoadMarketItem& RoadItem(PopupMarket& popup, int index) {
        return *popup.roadMarketItems.at(static_cast<std::size_t>(index)).Get();
    }
    static bool Shown(const engine::Ref<GameObject>& element) {
        return element.Get() != nullptr && element->activeSelf();
    }
    // What the item shows, by the element that stands for its state.
    static std::string Showing(const ZelvoGames::MarketItem& item) {
        std::string shown;
        const std::pair<const char*, const engine::Ref<GameObject>*> elements[] = {
            {"selected", &item.selectedObj},
            {"unlocked", &item.unlockedObj},
            {"buy", &item.buyObj},
            {"cannotAfford", &item.cannotAffordObj},
            {"watch", &item.watchObj},
            {"followPlumwick", &item.followPlumwickObj},
            {"followZelvo", &item.followZelvoObj}};
        for (const auto& [name, element] : elements) {
            if (Shown(*element)) shown += shown.empty() ? name : std::string(" ") + name;
        }
        return shown;
    }
    // The sounds started since the last call, in order, with their pitch.
    std::vector<Sound> Heard() {
        std::vector<Sound> sounds;
        for (const auto& ref : pooler->PooledObjects) {
            const auto* player =
                ref ? ref->gameObject().GetComponent<ZelvoGames::SoundObject>() : nullptr;
            if (player == nullptr || !player->isActive) continue;
            if (std::find(heard.begin(), heard.end(), player->Id()) != heard.end()) continue;
            heard.push_back(player->Id());
            sounds.emplace_back(player->Clip()->name(), player->pitch());
        }
        return sounds;
    }
    ZelvoGames::Popup::PopupConfirmation* Confirmation() {
        std::vector<ZelvoGames::Popup::PopupConfirmation*> open;
        world.FindObjectsOfType(open);
        for (auto* popup : open) {
            if (!popup->isClosed()) return popup;
        }
        return nullptr;
    }
    void Answer(const char* reply) {
        bridge->ReceiveJavaMessage(reply);
        Frames(2);  // a reply is handled in a later frame
    }
    [[nodiscard]] std::size_t SdkListeners() const {
        return sdk.RewardedReceivedReward.listenerCount() + sdk.RewardedHidden.listenerCount() +
               sdk.RewardedFailedToDisplay.listenerCount();
    }

    const std::vector<Sound> kUnlockSounds{
        {"ButtonClick", 2.0f}, {"CollectZelvoFinal", 1.0f}, {"Reward", 1.0f}};

    testing_support::FakeAdvertisingSdk sdk;  // before the world's objects listen to it
    ZelvoGames::AdsManagerInfo* bridge = nullptr;
    ZelvoGames::AdsManager* ads = nullptr;
    ZelvoGames::BZUserDataManager* data = nullptr;
    ZelvoGames::ObjectPooler* pooler = nullptr;
    MarketManager* market = nullptr;
    std::shared_ptr<FakeHost> host;
    std::vector<engine::ObjectId> heard;
};

TEST_F(MarketPopupTest, EachItemShowsTheElementOfItsSkinsState) {
    data->SetCurrency(300.0);
    market->ballTypes.List[5].SetWatchedVideos(1);
    PopupMarket& popup = Open();
    ASSERT_EQ(popup.ballMarketItems.size(), 6u);
    ASSERT_EQ(popup.roadMarketItems.size(), 3u);
    const char* expected[] = {"selected",     "followPlumwick", "buy",
                              "cannotAfford", "watch",          "watch"};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Showing(BallItem(popup, i)), expected[i]);
        EXPECT_EQ(BallItem(popup, i).Market.Get(), &popup);
    }
    EXPECT_EQ(BallItem(popup, 2).zelvoAmountText->text(), "250");
    EXPECT_TRUE(BallItem(popup, 2).zelvoGroup->gameObject().activeSelf());
    EXPECT_FALSE(BallItem(popup, 2).disableFilter->gameObject().activeSelf());
    EXPECT_TRUE(BallItem(popup, 3).disableFilter->gameObject().activeSelf());
    EXPECT_EQ(BallItem(popup, 4).videoAmountText->text(), "x3");
    EXPECT_EQ(BallItem(popup, 5).videoAmountText->text(), "x2");
    EXPECT_EQ(Showing(RoadItem(popup, 0)), "selected");
    EXPECT_TRUE(RoadItem(popup, 0).selectedIcon->activeSelf());
    EXPECT_FALSE(RoadItem(popup, 1).selectedIcon->activeSelf());
    // The popup opens on the balls tab; the tabs swap their pages and looks.
    EXPECT_TRUE(popup.ballsMarketRoot->activeSelf());
    EXPECT_FALSE(popup.roadMarketRoot->activeSelf());
    popup.OnRoadButtonPress();
    EXPECT_FALSE(popup.ballsMarketRoot->activeSelf());
    EXPECT_TRUE(popup.roadMarketRoot->activeSelf());
    EXPECT_TRUE(popup.roadSelectedButton->activeSelf());
    EXPECT_FALSE(popup.roadUnselectedButton->activeSelf());
    EXPECT_TRUE(popup.ballUnselectedButton->activeSelf());
    EXPECT_FALSE(popup.ballSelectedButton->activeSelf());
    // The hidden tab's cards are switched off with it, which is no misuse of their pool.
    popup.OnBallButtonPress();
    Frames(1);
    for (const auto& line : log.Lines())
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

// The button a gem skin shows is decided by the unrounded balance; the purchase itself by the
// rounded one.
TEST_F(MarketPopupTest, AGemSkinShowsTheBuyButtonFromItsPriceUp) {
    const std::pair<double, const char*> cases[] = {
        {0.0, "cannotAfford"}, {249.0, "cannotAfford"}, {249.5, "cannotAfford"},
        {250.0, "buy"},        {250.4, "buy"},          {1000.0, "buy"}};
    PopupMarket& popup = Open();
    for (const auto& [balance, shown] : cases) {
        SCOPED_TRACE(balance);
        data->SetCurrency(balance);
        popup.RefreshMarket();
        EXPECT_EQ(Showing(BallItem(popup, 2)), shown);
        EXPECT_EQ(BallItem(popup, 2).disableFilter->gameObject().activeSelf(),
                  std::string(shown) == "cannotAfford");
    }
}

TEST_F(MarketPopupTest, TheCounterShowsTheBalanceRoundedHalfToEvenAndFollowsIt) {
    const std::pair<double, const char*> cases[] = {
        {12.5, "12"}, {13.5, "14"}, {12.4, "12"}, {0.0, "0"}, {99.99, "100"}};
    for (const auto& [balance, shown] : cases) {
        SCOPED_TRACE(balance);
        data->SetCurrency(balance);
        PopupMarket& popup = Open();
        EXPECT_EQ(popup.zelvoAmountText->text(), shown);
        popup.OnCloseButtonPress();
        Frames(1);
    }
    PopupMarket& popup = Open();
    data->SetCurrency(777.0);
    EXPECT_EQ(popup.zelvoAmountText->text(), "777") << "the counter follows the balance";
}

// 300 gems buy the 250-gem ball: 50 are left and shown at once, the ball is unlocked and in use,
// the ball used before offers itself again, and the unlock sounds play.
TEST_F(MarketPopupTest, AConfirmedPurchaseSpendsUnlocksSelectsAndRefreshesEveryItem) {
    data->SetCurrency(300.0);
    PopupMarket& popup = Open();
    Heard();
    BallItem(popup, 2).buyButton->Press();
    ZelvoGames::Popup::PopupConfirmation* confirm = Confirmation();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->Price, 250);
    EXPECT_EQ(confirm->zelvoAmountText->text(), "250");
    EXPECT_DOUBLE_EQ(data->Currency(), 300.0) << "nothing is spent before the confirmation";
    Heard();
    confirm->OnConfirmButtonClick();
    EXPECT_DOUBLE_EQ(data->Currency(), 50.0);
    EXPECT_EQ(popup.zelvoAmountText->text(), "50");
    EXPECT_TRUE(market->ballTypes.List[2].IsUnlocked());
    EXPECT_EQ(market->CurrentBall()->Id, 2);
    EXPECT_EQ(Showing(BallItem(popup, 2)), "selected");
    EXPECT_EQ(Showing(BallItem(popup, 0)), "unlocked");
    EXPECT_EQ(Heard(), kUnlockSounds);

    // Choosing the old ball again.
    BallItem(popup, 0).OnUnlockedClick();
    EXPECT_EQ(market->CurrentBall()->Id, 0);
    EXPECT_EQ(Showing(BallItem(popup, 0)), "selected");
    EXPECT_EQ(Showing(BallItem(popup, 2)), "unlocked");
}

// Two confirmations stacked over the market (a double tap on the price) buy once.
TEST_F(MarketPopupTest, TwoStackedConfirmationsChargeOnce) {
    data->SetCurrency(600.0);
    PopupMarket& popup = Open();
    BallItem(popup, 2).OnBuyClick();
    BallItem(popup, 2).OnBuyClick();
    std::vector<ZelvoGames::Popup::PopupConfirmation*> confirmations;
    world.FindObjectsOfType(confirmations);
    ASSERT_EQ(confirmations.size(), 2u);
    Heard();
    confirmations[0]->OnConfirmButtonClick();
    confirmations[1]->OnConfirmButtonClick();
    EXPECT_DOUBLE_EQ(data->Currency(), 350.0);
    EXPECT_EQ(Heard(), kUnlockSounds) << "the second confirmation is silent";
}

TEST_F(MarketPopupTest, APurchaseConfirmedWithTooFewGemsDoesNothing) {
    data->SetCurrency(300.0);
    PopupMarket& popup = Open();
    BallItem(popup, 2).OnBuyClick();
    data->SetCurrency(249.4);  // spent elsewhere meanwhile; rounds to 249
    Heard();
    Confirmation()->OnConfirmButtonClick();
    EXPECT_DOUBLE_EQ(data->Currency(), 249.4);
    EXPECT_FALSE(market->ballTypes.List[2].IsUnlocked());
    EXPECT_TRUE(Heard().empty());
}

TEST_F(MarketPopupTest, TheCannotAffordButtonSoundsAnErrorAndShakesTheItem) {
    data->SetCurrency(100.0);
    PopupMarket& popup = Open();
    BallMarketItem& item = BallItem(popup, 3);
    ASSERT_EQ(Showing(item), "cannotAfford");
    Heard();
    item.cannotAffordObj->GetComponent<engine::Button>()->Press();
    EXPECT_EQ(Heard(), (std::vector<Sound>{{"MenuError", 1.0f}}));
    float widest = 0.0f;
    for (int i = 0; i < 18; ++i) {  // 0.3 s
        Frames(1);
        float z = item.transform().localEulerAngles().z;
        if (z > 180.0f) z -= 360.0f;
        widest = std::max(widest, std::abs(z));
    }
    Frames(2);
    EXPECT_GT(widest, 2.0f);
    EXPECT_LE(widest, BallMarketItem::kShakeDegrees + 0.01f);
    EXPECT_NEAR(item.transform().localEulerAngles().z, 0.0f, 1e-3f) << "it ends straight";
    EXPECT_DOUBLE_EQ(data->Currency(), 100.0);
}

// The video ball wants 3 and has 2: one more video unlocks it, uses it and sounds the unlock.
// The SDK's reward event and the bridge's success step for one video count it once, in either
// order.
TEST_F(MarketPopupTest, AVideoCountsOnceWhicheverPathsReportIt) {
    enum class Step { Bridge, SdkReward, SdkHidden };
    const std::pair<const char*, std::vector<Step>> cases[] = {
        {"the bridge", {Step::Bridge}},
        {"the SDK's reward, then the bridge", {Step::SdkReward, Step::Bridge}},
        {"the bridge, then the SDK's reward", {Step::Bridge, Step::SdkReward}},
        {"hidden, then the bridge", {Step::SdkHidden, Step::Bridge}},
    };
    for (const auto& [name, steps] : cases) {
        SCOPED_TRACE(name);
        const BallType& ball = market->ballTypes.List[4];
        engine::Settings::SetInt(ball.unlockedKey(), 0);
        ball.SetWatchedVideos(2);
        market->SelectBall(0);
        log.Clear();
        PopupMarket& popup = Open();
        BallMarketItem& item = BallItem(popup, 4);
        ASSERT_EQ(item.videoAmountText->text(), "x1");
        item.watchObj->GetComponent<engine::Button>()->Press();
        EXPECT_EQ(log.Count(engine::LogLevel::Info, "看视频获得球0000000000000000"), 1u);
        EXPECT_TRUE(item.HasPendingVideo());
        EXPECT_EQ(SdkListeners(), 3u);
        Heard();
        for (const Step step : steps) {
            if (step == Step::Bridge) Answer(kWatched);
            if (step == Step::SdkReward) sdk.RewardedReceivedReward.Invoke(kRewardedUnit, {});
            if (step == Step::SdkHidden) sdk.RewardedHidden.Invoke(kRewardedUnit);
        }
        EXPECT_EQ(ball.WatchedVideos(), 3);
        EXPECT_TRUE(ball.IsUnlocked());
        EXPECT_EQ(market->CurrentBall()->Id, 4);
        EXPECT_EQ(Showing(item), "selected");
        EXPECT_EQ(Showing(BallItem(popup, 0)), "unlocked");
        EXPECT_EQ(Heard(), kUnlockSounds);
        EXPECT_EQ(log.Count(engine::LogLevel::Info, "details.WatchedVideos:   3"), 1u);
        EXPECT_EQ(SdkListeners(), 0u);
        popup.OnCloseButtonPress();
        Frames(1);
    }
}

// A video below the ball's price counts and shows how many are left; a failed or hidden video
// only stops the listening.
TEST_F(MarketPopupTest, AVideoShortOfThePriceCountsAndAFailedOneOnlyStopsListening) {
    PopupMarket& popup = Open();
    BallMarketItem& item = BallItem(popup, 5);
    item.OnWatchClick();
    item.OnWatchClick();
    EXPECT_EQ(SdkListeners(), 3u) << "one set of listeners however many presses";
    Answer(kWatched);
    EXPECT_EQ(market->ballTypes.List[5].WatchedVideos(), 1);
    EXPECT_EQ(item.videoAmountText->text(), "x2");
    EXPECT_EQ(Showing(item), "watch");
    item.OnWatchClick();
    sdk.RewardedFailedToDisplay.Invoke(kRewardedUnit, {3, "no fill"});
    EXPECT_EQ(SdkListeners(), 0u);
    EXPECT_EQ(market->ballTypes.List[5].WatchedVideos(), 1);
}

// The market closes while a ball's video plays and opens again, its item views handed out in
// another order: the late reward counts for the ball it was asked for, once, and the item that
// asked (now showing another ball) counts nothing. The closed market left no SDK listener.
TEST_F(MarketPopupTest, ARecycledItemCountsALateRewardForTheBallItWasAskedFor) {
    PopupMarket& first = Open();
    BallMarketItem& asker = BallItem(first, 4);
    const engine::ObjectId askerId = asker.Id();
    asker.OnWatchClick();
    first.OnCloseButtonPress();
    Frames(1);
    EXPECT_EQ(SdkListeners(), 0u) << "the pool's items listen to nothing";
    // One item view taken out of turn shifts which view shows which ball.
    ASSERT_NE(pooler->GetPooledObject<BallMarketItem>(), nullptr);
    PopupMarket& second = Open();
    ASSERT_EQ(second.ballMarketItems.size(), 6u);
    const BallMarketItem* recycled = nullptr;
    for (const auto& ref : second.ballMarketItems) {
        if (ref->Id() == askerId) recycled = ref.Get();
    }
    ASSERT_NE(recycled, nullptr);
    ASSERT_NE(recycled->details->Id, 4) << "the asker shows another ball now";
    const int otherBall = recycled->details->Id;
    const int otherVideos = recycled->details->WatchedVideos();

    sdk.RewardedReceivedReward.Invoke(kRewardedUnit, {});
    Answer(kWatched);
    EXPECT_EQ(market->ballTypes.List[4].WatchedVideos(), 1);
    EXPECT_EQ(market->FindBall(otherBall)->WatchedVideos(), otherVideos);
    EXPECT_EQ(BallItem(second, 4).videoAmountText->text(), "x3") << "shown at the next refresh";
    second.RefreshMarket();
    EXPECT_EQ(BallItem(second, 4).videoAmountText->text(), "x2");
}

TEST_F(MarketPopupTest, ReopeningShowsTheSameItemsAndTheClosedOnesAreBackInThePool) {
    PopupMarket& first = Open();
    const std::size_t balls = first.ballMarketItems.size();
    const std::size_t roads = first.roadMarketItems.size();
    first.OnCloseButtonPress();
    Frames(1);
    EXPECT_EQ(world.FindObjectOfType<PopupMarket>(), nullptr);
    std::size_t free = 0;
    for (const auto& ref : pooler->PooledObjects) {
        if (ref && ref->gameObject().GetComponent<ZelvoGames::MarketItem>() != nullptr) {
            EXPECT_FALSE(ref->isActive);
            EXPECT_EQ(ref->transform().parent(), &pooler->transform());
            ++free;
        }
    }
    EXPECT_EQ(free, balls + roads);
    PopupMarket& second = Open();
    EXPECT_EQ(second.ballMarketItems.size(), balls);
    EXPECT_EQ(second.roadMarketItems.size(), roads);
    std::size_t made = 0;
    for (const auto& ref : pooler->PooledObjects)
        made += ref && ref->gameObject().GetComponent<ZelvoGames::MarketItem>() != nullptr;
    EXPECT_EQ(made, balls + roads) << "the second opening made no new item view";
}

// The follow gift: 0.2 s after the press the ball is given, used and sounded; its wiggling gift
// stops at rest and gives way to the ball's icon. A second press within the 0.2 s gives it again.
TEST_F(MarketPopupTest, AFollowGiftComesAfterItsDelayAndStopsTheWiggle) {
    PopupMarket& popup = Open();
    BallMarketItem& item = BallItem(popup, 1);
    ZelvoGames::MarketBallItemImageController& wiggle = *item.imageHandler.Get();
    EXPECT_TRUE(wiggle.IsAnimating());
    EXPECT_TRUE(item.giftShape->activeSelf()) << "no gift picture: the plain shape";
    Frames(60 * 2);  // rest 1.3 s, swell 0.15 s, then swinging
    ASSERT_TRUE(wiggle.hasRotateAnimStarted);
    EXPECT_GT(std::abs(item.ballIcon->transform().localEulerAngles().z), 0.5f);

    Heard();
    item.followPlumwickObj->GetComponent<engine::Button>()->Press();
    Frames(6);
    item.OnFollowPlumwickClick();
    EXPECT_FALSE(market->ballTypes.List[1].IsUnlocked()) << "not before 0.2 s";
    Frames(7);
    EXPECT_TRUE(market->ballTypes.List[1].IsUnlocked());
    EXPECT_EQ(market->CurrentBall()->Id, 1);
    EXPECT_EQ(Showing(item), "selected");
    EXPECT_FALSE(wiggle.IsAnimating());
    EXPECT_FALSE(wiggle.hasRotateAnimStarted);
    EXPECT_FLOAT_EQ(item.ballIcon->transform().localEulerAngles().z, 0.0f);
    EXPECT_EQ(item.ballIcon->transform().localScale(), engine::kVectorOne);
    EXPECT_FALSE(item.giftShape->activeSelf());
    Frames(7);
    EXPECT_EQ(Heard().size(), 2 * kUnlockSounds.size()) << "the second press gave it again";
    EXPECT_EQ(market->CurrentBall()->Id, 1);
}

// One cycle of the wiggle with its shipped values: rest, swell, five swings to the +10 end, back
// to rest and normal size, and the next cycle.
TEST_F(MarketPopupTest, TheGiftWiggleCycleSwingsFiveTimesAndStartsAgain) {
    PopupMarket& popup = Open();
    BallMarketItem& item = BallItem(popup, 1);
    ZelvoGames::MarketBallItemImageController& wiggle = *item.imageHandler.Get();
    engine::Transform& icon = item.ballIcon->transform();
    int peaks = 0;
    bool swung = false;
    float maxScale = 0.0f;
    int frame = 0;
    for (; frame < 60 * 7; ++frame) {
        Frames(1);
        maxScale = std::max(maxScale, icon.localScale().x);
        swung = swung || wiggle.hasRotateAnimStarted;
        if (swung && !wiggle.hasRotateAnimStarted) break;
        if (wiggle.t >= 1.0f && wiggle.way < 0 && wiggle.repeatCount > peaks)
            peaks = wiggle.repeatCount;
    }
    EXPECT_NEAR(maxScale, ZelvoGames::MarketBallItemImageController::kSwellScale, 1e-3f);
    EXPECT_EQ(peaks, 5);
    // About 1.3 + 0.15 + 4.45 s.
    EXPECT_NEAR(static_cast<float>(frame) / 60.0f, 5.9f, 0.15f);
    EXPECT_NEAR(icon.localEulerAngles().z, 0.0f, 1e-3f);
    Frames(12);
    EXPECT_NEAR(icon.localScale().x, 1.0f, 1e-3f);
    EXPECT_TRUE(wiggle.IsAnimating()) << "the next cycle has begun";
    EXPECT_EQ(wiggle.repeatCount, 0);
}

// A road's watch button shows the advertising manager's loaded video, and does nothing while
// none is loaded; the SDK's reward counts it, and the unlock ends with a click on the next
// update.
TEST_F(MarketPopupTest, ARoadsVideoComesFromTheAdvertisingManager) {
    engine::Settings::SetInt(market->roadPatterns.List[2].watchedVideosKey(), 1);
    PopupMarket& popup = Open();
    popup.OnRoadButtonPress();
    RoadMarketItem& item = RoadItem(popup, 2);
    ASSERT_EQ(Showing(item), "watch");
    item.watchObj->GetComponent<engine::Button>()->Press();
    EXPECT_EQ(sdk.Count("ShowRewardedAd"), 0);
    EXPECT_EQ(sdk.Count("LoadRewardedAd"), 1) << "asked to load one";
    EXPECT_EQ(SdkListeners(), 0u);
    ads->RewardedLoaded(kRewardedUnit);
    item.OnWatchClick();
    EXPECT_EQ(sdk.Count("ShowRewardedAd"), 1);
    EXPECT_EQ(SdkListeners(), 3u);
    Heard();
    sdk.RewardedReceivedReward.Invoke(kRewardedUnit, {});
    sdk.RewardedReceivedReward.Invoke(kRewardedUnit, {});
    EXPECT_EQ(market->roadPatterns.List[2].WatchedVideos(), 2);
    EXPECT_TRUE(market->roadPatterns.List[2].IsUnlocked());
    EXPECT_EQ(market->CurrentRoad()->Id, 2);
    EXPECT_EQ(Showing(item), "selected");
    EXPECT_TRUE(item.selectedIcon->activeSelf());
    EXPECT_EQ(Heard(), kUnlockSounds);
    Frames(1);
    EXPECT_EQ(Heard(), (std::vector<Sound>{{"ButtonClick", RoadMarketItem::kDelayedClickPitch}}));
    EXPECT_EQ(SdkListeners(), 0u);
}

TEST_F(MarketPopupTest, ARoadIsBoughtAndChosenLikeABall) {
    data->SetCurrency(200.0);
    PopupMarket& popup = Open();
    popup.OnRoadButtonPress();
    RoadItem(popup, 1).buyButton->Press();
    Confirmation()->OnConfirmButtonClick();
    EXPECT_DOUBLE_EQ(data->Currency(), 0.0);
    EXPECT_EQ(market->CurrentRoad()->Id, 1);
    EXPECT_EQ(Showing(RoadItem(popup, 1)), "selected");
    EXPECT_EQ(Showing(RoadItem(popup, 0)), "unlocked");
    EXPECT_FALSE(RoadItem(popup, 0).selectedIcon->activeSelf());
    RoadItem(popup, 0).unlockedObj->GetComponent<engine::Button>()->Press();
    EXPECT_EQ(market->CurrentRoad()->Id, 0);
}

}  // namespace
