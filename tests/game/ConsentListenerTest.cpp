// The game scene's start adds the ads manager to the consent manager's listeners: every dialog's
// close then hands the player's choices to the advertising SDK, and a reloaded scene's listener
// goes with its scene.
#include <gtest/gtest.h>

#include "game/GameManager.h"
#include "services/AdsManager.h"
#include "services/CustomConsentDialogManager.h"
#include "services/ExponentialBackoff.h"
#include "tests/support/FakeAdvertisingSdk.h"
#include "tests/support/GameFixture.h"

namespace {

class ConsentListenerTest : public testing_support::GameWorldTest {
protected:
    testing_support::FakeAdvertisingSdk sdk;
};

TEST_F(ConsentListenerTest, TheGameSceneStartLetsTheAdsManagerHearEveryDialogClose) {
    auto& consent =
        world.CreateObject("Consent").AddComponent<ZelvoGames::CustomConsentDialogManager>();
    world.CreateObject("RetryHost").AddComponent<ZelvoGames::ExponentialBackoff>();
    auto& ads = world.CreateObject("Ads").AddComponent<ZelvoGames::AdsManager>();
    for (const bool refused : {true, false}) {
        SCOPED_TRACE(refused ? "refused" : "granted");
        auto& manager = world.CreateObject("GameManager").AddComponent<ZelvoGames::GameManager>();
        Frames(1);
        ASSERT_EQ(consent.ConsentCheckListener.listenerCount(), 1u);
        consent.SetAdsConsent(!refused);
        consent.SetAnalyticsConsent(!refused);
        consent.ConsentCheckListener.Invoke();
        EXPECT_EQ(sdk.calls.back().name, "SetHasUserConsent");
        EXPECT_EQ(sdk.calls.back().unit, refused ? "0" : "1");
        EXPECT_EQ(ads.AnalyticsConsentStatus(), refused ? ZelvoGames::AdsManager::kConsentDenied
                                                        : ZelvoGames::AdsManager::kConsentGranted);
        world.DestroyImmediate(manager.gameObject());  // the scene reloads
        EXPECT_EQ(consent.ConsentCheckListener.listenerCount(), 0u);
    }
}

}  // namespace
