// The extra-gems offer in the real game scene, headless: on the run the rule names, the finish
// panel offers it; two presses of its button while the video is out grant 100 gems once, the top
// bar's counter shows the new balance, and the presses do not leave the panel. Both offers that
// wait on a video (this one and the continue) have their loading popup.
#include <gtest/gtest.h>

#include <string>

#include "app/HeadlessGame.h"
#include "economy/ZGUserDataManager.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "ui/ContinuePanel.h"
#include "ui/ExtraGemsHandler.h"
#include "ui/GameOverHandler.h"
#include "ui/LevelFinishUI.h"
#include "ui/TopBarHandler.h"

namespace {

using ZelvoGames::GameManager;

TEST(ExtraGemsPlay, TheFinishPanelsOfferGrants100GemsOnceAndTheCounterFollows) {
    engine::ScopedSettings settings;
    ringleap::HeadlessGame game(1.0f, 5);
    game.SetPanelWait(30.0f);      // the bot leaves the panel alone
    GameManager::SetGameCount(3);  // with the shipped 4, this run's panels offer the gems
    ASSERT_TRUE(game.Start());

    ZelvoGames::ExtraGemsHandler* offer = nullptr;
    for (int i = 0; i < 60 * 200 && offer == nullptr; ++i) {
        game.Frames(1);
        const GameManager* manager = GameManager::Instance();
        const ZelvoGames::LevelFinishUI* finish =
            manager != nullptr ? manager->levelFinishUI.Get() : nullptr;
        if (finish == nullptr || !finish->IsShown()) continue;
        game.Frames(60 * 3);  // popped in
        offer = finish->gameObject().GetComponent<ZelvoGames::ExtraGemsHandler>();
    }
    ASSERT_NE(offer, nullptr) << "the level was never finished";
    ASSERT_TRUE(offer->extraGemsVisual->activeInHierarchy()) << "game count 3 offers the gems";

    ZelvoGames::ZGUserDataManager* data = ZelvoGames::ZGUserDataManager::Instance();
    ASSERT_NE(data, nullptr);
    const double before = data->Currency();
    offer->extraGemsButton->Press();
    offer->extraGemsButton->Press();
    game.Frames(120);
    EXPECT_DOUBLE_EQ(data->Currency(), before + ZelvoGames::ExtraGemsHandler::kRewardGems);
    EXPECT_TRUE(offer->IsRewarded());
    offer->extraGemsButton->Press();
    game.Frames(60);
    EXPECT_DOUBLE_EQ(data->Currency(), before + ZelvoGames::ExtraGemsHandler::kRewardGems);

    const GameManager* manager = GameManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->levelFinishUI->IsShown()) << "a press on the offer is no touch to go on";
    const engine::Text* counter = manager->topBarHandler->zelvoText.Get();
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->text(), std::to_string(static_cast<int>(data->Currency())));
}

// Both offers that wait for a video the advertising network hid before its reward show the
// loading popup meanwhile: the built scene gives each its template.
TEST(ExtraGemsPlay, TheBuiltOffersHaveALoadingPopupForAHiddenVideo) {
    engine::ScopedSettings settings;
    ringleap::HeadlessGame game(1.0f, 5);
    ASSERT_TRUE(game.Start());
    const GameManager* manager = GameManager::Instance();
    ASSERT_NE(manager, nullptr);
    const ZelvoGames::GameOverHandler* over = manager->gameOverHandler.Get();
    ASSERT_NE(over, nullptr);
    const ZelvoGames::ContinuePanel* offer = over->continuePanel.Get();
    ASSERT_NE(offer, nullptr);
    EXPECT_TRUE(offer->loadingPopupTemplate) << "the continue offer";
    const ZelvoGames::LevelFinishUI* finish = manager->levelFinishUI.Get();
    ASSERT_NE(finish, nullptr);
    const auto* gems = finish->gameObject().GetComponent<ZelvoGames::ExtraGemsHandler>();
    ASSERT_NE(gems, nullptr);
    EXPECT_TRUE(gems->loadingPopupTemplate) << "the finish panel's extra gems";
}

}  // namespace
