// The gem counters of the real game scene, headless, follow every way the balance changes: a
// purchase, the extra gems, the developer's P key and the developer panel. Each counter shows the
// balance as the screen rounds it: the start menu to the nearest, the top bar down.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/HeadlessGame.h"
#include "economy/BZUserDataManager.h"
#include "engine/input/Input.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "market/MarketManager.h"
#include "tests/support/QueuedInput.h"
#include "ui/DeveloperPanelHandler.h"
#include "ui/ExtraGemsHandler.h"
#include "ui/RunScreens.h"
#include "ui/TopBarHandler.h"

namespace {

using ZelvoGames::BZUserDataManager;
using ZelvoGames::ExtraGemsHandler;
using ZelvoGames::GameManager;

class GemCountersPlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.AddTouchSource(input);
        ASSERT_TRUE(game.Start());
        game.Frames(30);
        data = BZUserDataManager::Instance();
        ASSERT_NE(data, nullptr);
    }

    static GameManager& Manager() { return *GameManager::Instance(); }
    static ExtraGemsHandler* Offer(const engine::Behaviour* panel) {
        return panel != nullptr ? panel->gameObject().GetComponent<ExtraGemsHandler>() : nullptr;
    }
    // The texts that show the balance: the start menu's and the top bar's, which stays up over
    // the finish panel and the end panel (their cards show what the run won, not the balance).
    struct Counter {
        const char* name;
        const engine::Text* text;
    };
    std::vector<Counter> Counters() {
        GameManager& manager = Manager();
        return {{"start menu", manager.startMenuHandler->zelvoAmountText.Get()},
                {"top bar", manager.topBarHandler->zelvoText.Get()}};
    }

    engine::ScopedSettings settings;
    ringleap::HeadlessGame game{std::nullopt, 5};
    testing_support::QueuedInput input;
    BZUserDataManager* data = nullptr;
};

TEST_F(GemCountersPlayTest, EveryCounterFollowsEveryChangeOfTheBalance) {
    struct Change {
        const char* name;
        std::function<void()> make;
        double expected;  // the balance after it, from 1000 before it
    };
    const auto cheapestBall = [] {
        const ZelvoGames::BallType* cheapest = nullptr;
        for (const auto* ball : ZelvoGames::MarketManager::Instance()->BallTypeMarketList())
            if (ball->UnlockType == ZelvoGames::UnlockType::Zelvo &&
                (cheapest == nullptr || ball->Price < cheapest->Price))
                cheapest = ball;
        return cheapest;
    };
    const ZelvoGames::BallType* ball = cheapestBall();
    ASSERT_NE(ball, nullptr);
    ASSERT_LE(ball->Price, 1000);
    const Change changes[] = {
        {"purchase",
         [ball] {
             ASSERT_EQ(ZelvoGames::MarketManager::Instance()->BuyBall(*ball),
                       ZelvoGames::PurchaseResult::Bought);
         },
         1000.0 - ball->Price},
        {"extra gems",
         [this] {
             ExtraGemsHandler* offer = Offer(Manager().levelFinishUI.Get());
             ASSERT_NE(offer, nullptr);
             offer->OnExtraGemsButtonPressed();
             game.Frames(30);
         },
         1000.0 + ExtraGemsHandler::kRewardGems},
        {"P key",
         [this] {
             input.Key(engine::Key::P, true);
             game.Frames(1);
             input.Key(engine::Key::P, false);
             game.Frames(1);
         },
         1500.0},
        {"developer panel",
         [this] {
             auto* panel = game.world.FindObjectOfType<ZelvoGames::DeveloperPanelHandler>();
             ASSERT_NE(panel, nullptr);
             panel->Appear();
             game.Frames(1);
             panel->Disappear();
         },
         ZelvoGames::DeveloperPanelHandler::kTesterBalance},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        data->SetCurrency(1000.0);
        game.Frames(1);
        change.make();
        game.Frames(2);
        ASSERT_EQ(data->Currency(), change.expected);
        const std::string shown = std::to_string(static_cast<long long>(change.expected));
        for (const Counter& counter : Counters()) {
            ASSERT_NE(counter.text, nullptr) << counter.name << " has no balance";
            EXPECT_EQ(counter.text->text(), shown) << counter.name;
        }
    }
}

// What each counter makes of a balance: the start menu's update rounds to the nearest, the others
// cut; a balance past nine digits (a stored one, or --gems) shows nine nines, never a wrapped-round
// negative.
TEST_F(GemCountersPlayTest, EachCounterShowsTheBalanceInWholeGemsWithinNineDigits) {
    struct Case {
        double balance;
        const char* menu;
        const char* others;
    };
    for (const Case c :
         {Case{12.6, "13", "12"}, Case{0.4, "0", "0"}, Case{2147483648.0, "999999999", "999999999"},
          Case{1e300, "999999999", "999999999"}}) {
        SCOPED_TRACE(c.balance);
        data->SetCurrency(c.balance);
        for (const Counter& counter : Counters()) {
            ASSERT_NE(counter.text, nullptr) << counter.name;
            EXPECT_EQ(counter.text->text(),
                      std::string_view(counter.name) == "start menu" ? c.menu : c.others)
                << counter.name;
        }
    }
}

}  // namespace
