// The host starts the advertising SDK once, when the game first starts, with the account's key;
// a run's start and end feed the ads manager's pacing.
#include <gtest/gtest.h>

#include "app/HeadlessGame.h"
#include "engine/platform/AdvertisingSdk.h"
#include "engine/platform/Settings.h"
#include "game/GameManager.h"
#include "game/RunStatistics.h"
#include "services/AdsManager.h"
#include "services/AdsSettings.h"
#include "services/CustomConsentDialogPopup.h"
#include "tests/support/FakeAdvertisingSdk.h"

namespace {

TEST(AdsStart, TheSdkStartsOnceWhenTheGameFirstStartsAndRunsFeedThePacing) {
    engine::ScopedSettings store;
    ringleap::HeadlessGame game(1.0f);  // resets the process state: the SDK comes after it
    testing_support::FakeAdvertisingSdk sdk;
    game.SetPanelWait(2.0f);  // the bot looks at the start menu for 2 s
    ASSERT_TRUE(game.Start());
    game.Frames(2);
    EXPECT_EQ(sdk.Count("InitializeSdk"), 1);
    EXPECT_TRUE(ZelvoGames::AdsSettings::IsSdkKey(sdk.key)) << "the key of the shipped data";
    sdk.Started();
    game.Frames(10);
    EXPECT_EQ(sdk.Count("LoadRewardedAd"), 1);

    const int runs = ZelvoGames::RunStatistics::Current().runs;
    for (int i = 0; i < 60 * 120 && ZelvoGames::RunStatistics::Current().runs == runs; ++i)
        game.Frames(1);
    ASSERT_GT(ZelvoGames::RunStatistics::Current().runs, runs);
    const ZelvoGames::AdsManager* ads = ZelvoGames::AdsManager::Instance();
    ASSERT_NE(ads, nullptr);
    // The run's play time only: without the run's start the whole time since launch would count.
    EXPECT_GT(ads->TotalDiffFromLastShow(), 1000.0);
    EXPECT_LT(ads->TotalDiffFromLastShow(), game.world.time().unscaledTime() * 1000.0 - 1500.0);

    // Later game scenes start nothing more.
    if (ZelvoGames::GameManager* manager = ZelvoGames::GameManager::Instance())
        manager->RestartGame();
    game.Frames(120);
    EXPECT_EQ(sdk.Count("InitializeSdk"), 1);
}

// A first launch, played as the desktop plays it: the SDK starts with the game and, with no
// answer given yet, the consent dialog opens on its first page; the built-in player accepts it
// and the run starts.
TEST(AdsStart, AFirstLaunchOpensTheConsentDialogAndTheBotGetsThroughIt) {
    engine::ScopedSettings store;
    ringleap::HeadlessGame game(1.0f);
    game.AskConsentOnFirstLaunch(true);
    ASSERT_TRUE(game.Start());
    bool asked = false;
    for (int i = 0; i < 600 && !ZelvoGames::GameManager::Instance()->IsGameStarted(); ++i) {
        game.Frames(1);
        asked = asked || game.world.FindObjectOfType<ZelvoGames::CustomConsentDialogPopup>();
    }
    EXPECT_TRUE(asked);
    EXPECT_TRUE(ZelvoGames::GameManager::Instance()->IsGameStarted());
    EXPECT_TRUE(engine::AdvertisingSdk::Current().HasUserConsent()) << "the SDK heard the answer";
}

}  // namespace
