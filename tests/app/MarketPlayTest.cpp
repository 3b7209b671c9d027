// The market in the real game scene, headless, opened by the start menu's store button: a
// purchase with exactly enough gems, a ball earned with three videos of the desktop host, a
// follow gift, two confirmations stacked by a double tap, and a second opening that shows as many
// cards as the first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/HeadlessGame.h"
#include "core/ObjectPooler.h"
#include "economy/ZGUserDataManager.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "market/MarketManager.h"
#include "ui/Market/PopupMarket.h"
#include "ui/Popup/PopupConfirmation.h"

namespace {

using ZelvoGames::BallMarketItem;
using ZelvoGames::MarketManager;
using ZelvoGames::MarketState;
using ZelvoGames::PopupMarket;
using ZelvoGames::UnlockType;

// Each test calls Start first: until then the data and market pointers are null. The market is
// then opened through its button, and the cards are found by the id of the skin they show.
class MarketPlayTest : public ::testing::Test {
protected:
    // The game at its start menu, with `gems`.
    void Start(double gems, bool desktopHost = false) {
        // The host is chosen before the game starts, so that the game comes up with it in place.
        if (desktopHost) {
            ringleap::HostSettings host;
            host.showAds = false;  // answered at once: no one is there to close an ad
            game.UseDesktopHost(host);
        }
        ASSERT_TRUE(game.Start());
        game.Frames(60);
        data = ZelvoGames::ZGUserDataManager::Instance();
        market = MarketManager::Instance();
        ASSERT_NE(data, nullptr);
        ASSERT_NE(market, nullptr);
        // The balance is set once the game is running, so it replaces whatever the start gave.
        data->SetCurrency(gems);
    }
    // The store button's tap, as a player's finger gives it.
    PopupMarket* OpenByStoreButton() {
        std::vector<engine::Button*> buttons;
        game.world.FindObjectsOfType(buttons);
        // The button is known by its object's name, as other buttons share its type. If none
        // matches, nothing is pressed, and the search below finds no popup and gives null, which
        // the tests check.
        for (engine::Button* button : buttons) {
            if (button->gameObject().name() == "StoreButton") button->Press();
        }
        game.Frames(30);  // the popup has scaled in
        return game.world.FindObjectOfType<PopupMarket>();
    }
    BallMarketItem* Item(PopupMarket& popup, int id) {
        for (const auto& ref : popup.ballMarketItems) {
            // A card whose reference is empty or which has no skin yet is passed over. Null means
            // that no card shows this id.
            if (ref && ref->details != nullptr && ref->details->Id == id) return ref.Get();
        }
        return nullptr;
    }
    // The first listed ball of `type` (and price, for gem balls).
    const ZelvoGames::BallType* First(UnlockType type, int price = -1) {
        for (const ZelvoGames::BallType* ball : market->BallTypeMarketList()) {
            // A negative price stands for any price, and the first match in the market's own order
            // wins; prices are not compared with each other.
            if (ball->UnlockType == type && (price < 0 || ball->Price == price)) return ball;
        }
        return nullptr;
    }
    std::vector<ZelvoGames::Popup::PopupConfirmation*> OpenConfirmations() {
        std::vector<ZelvoGames::Popup::PopupConfirmation*> all;
        std::vector<ZelvoGames::Popup::PopupConfirmation*> open;
        game.world.FindObjectsOfType(all);
        // A closed confirmation may still be found in the world, so it is left out here; otherwise
        // the counts in the tests would include it.
        for (auto* popup : all) {
            if (!popup->isClosed()) open.push_back(popup);
        }
        return open;
    }

    // Declared before the game, the settings scope is built first and destroyed last, so it spans
    // the game's whole life, its shutdown included.
    engine::ScopedSettings settings;
    ringleap::HeadlessGame game{std::nullopt, 3};
    ZelvoGames::ZGUserDataManager* data = nullptr;
    MarketManager* market = nullptr;
};

TEST_F(MarketPlayTest, ExactlyEnoughGemsBuyTheBallAndItIsInUseAtOnce) {
    // The game starts with nothing, because the price is known only once the catalogue is loaded;
    // the exact sum is set below, before the market opens.
    Start(0.0);
    const ZelvoGames::BallType* cheapest = First(UnlockType::Zelvo);
    ASSERT_NE(cheapest, nullptr);
    data->SetCurrency(cheapest->Price);
    PopupMarket* popup = OpenByStoreButton();
    ASSERT_NE(popup, nullptr) << "the store button opens the market";
    BallMarketItem* item = Item(*popup, cheapest->Id);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->buyObj->activeSelf());
    item->buyButton->Press();
    game.Frames(20);
    const auto confirmations = OpenConfirmations();
    ASSERT_EQ(confirmations.size(), 1u);
    // The buy button only asks; the charge is checked after this answer. Price less price must
    // leave exactly zero, which a check for strictly more gems than the price would refuse.
    confirmations[0]->OnConfirmButtonClick();
    game.Frames(2);
    EXPECT_DOUBLE_EQ(data->Currency(), 0.0);
    EXPECT_EQ(popup->zelvoAmountText->text(), "0");
    EXPECT_EQ(market->CurrentBall()->Id, cheapest->Id);
    EXPECT_EQ(cheapest->State(), MarketState::Selected);
    EXPECT_TRUE(item->selectedObj->activeSelf());
    // Every other gem ball now shows its price greyed.
    for (const auto& ref : popup->ballMarketItems) {
        // The bought ball is skipped, as it is now in use. With a balance of zero the other gem
        // balls are out of reach.
        if (ref->details->UnlockType == UnlockType::Zelvo && ref->details != cheapest) {
            EXPECT_TRUE(ref->cannotAffordObj->activeSelf()) << ref->details->Id;
        }
    }
}

TEST_F(MarketPlayTest, TwoConfirmationsStackedByADoubleTapChargeOnce) {
    Start(0.0);
    const ZelvoGames::BallType* ball = First(UnlockType::Zelvo);
    ASSERT_NE(ball, nullptr);
    // Three prices' worth, so that a second charge could be paid and would show. At a price of
    // 500, one charge leaves 1000 of the 1500 and two leave 500; with gems for one ball only, the
    // empty purse could hide the fault.
    data->SetCurrency(3.0 * ball->Price);
    PopupMarket* popup = OpenByStoreButton();
    ASSERT_NE(popup, nullptr);
    BallMarketItem* item = Item(*popup, ball->Id);
    ASSERT_NE(item, nullptr);
    // Both clicks come with no frame between them, so the first confirmation has no time to appear
    // and cover the card.
    item->OnBuyClick();
    item->OnBuyClick();
    game.Frames(20);
    const auto confirmations = OpenConfirmations();
    ASSERT_EQ(confirmations.size(), 2u);
    // Both are answered within the same frame too, so the second answer meets a ball that was
    // bought just before it, with no update in between.
    confirmations[1]->OnConfirmButtonClick();
    confirmations[0]->OnConfirmButtonClick();
    game.Frames(2);
    EXPECT_DOUBLE_EQ(data->Currency(), 2.0 * ball->Price);
}

// The desktop host plays each video and reports it watched; the third unlocks the ball.
TEST_F(MarketPlayTest, AVideoBallIsUnlockedByItsThirdVideoOfTheDesktopHost) {
    Start(0.0, true);
    const ZelvoGames::BallType* ball = nullptr;
    for (const ZelvoGames::BallType* b : market->BallTypeMarketList()) {
        // The price must be exactly three videos, to fit the loop and the texts expected below. If
        // several balls match, the last one listed is used.
        if (b->UnlockType == UnlockType::Video && b->VideoWatchPrice == 3) ball = b;
    }
    ASSERT_NE(ball, nullptr) << "the shipped catalogue has a three-video ball";
    PopupMarket* popup = OpenByStoreButton();
    ASSERT_NE(popup, nullptr);
    BallMarketItem* item = Item(*popup, ball->Id);
    ASSERT_NE(item, nullptr);
    // The card shows the videos still to watch: after the first, one is watched and the text is
    // x2; after the second it is x1. The third unlocks the ball, so there is no text to compare.
    const std::string left[] = {"x2", "x1"};
    for (int video = 0; video < 3; ++video) {
        SCOPED_TRACE(video);
        // Checked on each turn, since the button must still be offered after the first and second
        // videos for the next one to be watched.
        ASSERT_TRUE(item->watchObj->activeSelf());
        item->watchObj->GetComponent<engine::Button>()->Press();
        game.Frames(30);
        EXPECT_EQ(ball->WatchedVideos(), video + 1);
        if (video < 2) {
            EXPECT_EQ(item->videoAmountText->text(), left[video]);
        }
    }
    EXPECT_TRUE(ball->IsUnlocked());
    EXPECT_EQ(market->CurrentBall()->Id, ball->Id);
    EXPECT_TRUE(item->selectedObj->activeSelf());
}

TEST_F(MarketPlayTest, AFollowGiftIsGivenAndUsed) {
    Start(0.0);
    const ZelvoGames::BallType* gift = First(UnlockType::FollowZelvo);
    ASSERT_NE(gift, nullptr);
    PopupMarket* popup = OpenByStoreButton();
    ASSERT_NE(popup, nullptr);
    BallMarketItem* item = Item(*popup, gift->Id);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->followZelvoObj->activeSelf());
    item->followZelvoObj->GetComponent<engine::Button>()->Press();
    game.Frames(20);
    EXPECT_TRUE(gift->IsUnlocked());
    EXPECT_EQ(market->CurrentBall()->Id, gift->Id);
    EXPECT_TRUE(item->selectedObj->activeSelf());
    // The balance was zero from the start, so any charge for the gift would show as a change here.
    EXPECT_DOUBLE_EQ(data->Currency(), 0.0);
}

TEST_F(MarketPlayTest, TheMarketReopenedShowsAsManyCardsAndTheCloseHandsThemBack) {
    Start(500.0);
    PopupMarket* first = OpenByStoreButton();
    ASSERT_NE(first, nullptr);
    // The counts are copied now because the popup is gone after the close, and its pointer must
    // not be used again.
    const std::size_t balls = first->ballMarketItems.size();
    const std::size_t roads = first->roadMarketItems.size();
    EXPECT_EQ(balls, market->BallTypeMarketList().size());
    EXPECT_EQ(roads, market->RoadPatternMarketList().size());
    first->OnCloseButtonPress();
    game.Frames(10);
    // With the first popup no longer found, the one found after the next tap must be a new one.
    EXPECT_EQ(game.world.FindObjectOfType<PopupMarket>(), nullptr);
    PopupMarket* second = OpenByStoreButton();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->ballMarketItems.size(), balls);
    EXPECT_EQ(second->roadMarketItems.size(), roads);
    std::size_t cards = 0;
    // The pool holds other objects too, so only those with a market item count, one each; an empty
    // reference adds nothing. With 10 balls and 4 roads the total must stay 14, whereas a second
    // opening that made its own cards would bring it to 28.
    for (const auto& ref : ZelvoGames::ObjectPooler::Instance()->PooledObjects)
        cards += ref && ref->gameObject().GetComponent<ZelvoGames::MarketItem>() != nullptr;
    EXPECT_EQ(cards, balls + roads) << "the second opening took the first one's cards again";
}

}  // namespace
