// The consent manager: the stored choices and their default, and who hears of a dialog's close.
#include <gtest/gtest.h>

#include "engine/platform/Settings.h"
#include "engine/scene/Prefab.h"
#include "services/CustomConsentDialogManager.h"
#include "services/CustomConsentDialogPopup.h"
#include "tests/support/GameFixture.h"
#include "ui/Popup/PopupManager.h"

namespace {

using engine::GameObject;
using ZelvoGames::CustomConsentDialogManager;
using ZelvoGames::CustomConsentDialogPageHandler;
using ZelvoGames::CustomConsentDialogPopup;

// A dialog with its four pages and nothing else: enough to open and close.
engine::Prefab BareDialog() {
    // The builder lambda captures nothing and gets the root as its argument, so the prefab does
    // not depend on anything local to this function.
    return engine::Prefab::Of<CustomConsentDialogPopup>("Consent", [](GameObject& root) {
        engine::World& world = root.world();
        auto& dialog = root.AddComponent<CustomConsentDialogPopup>();
        // Each page gets an object of its own under the dialog's root, so the four handlers can be
        // told apart and shown singly.
        const auto page = [&](const char* name) {
            return engine::Ref<CustomConsentDialogPageHandler>(
                world.CreateObject(name, &root.transform())
                    .AddComponent<CustomConsentDialogPageHandler>());
        };
        dialog.introPage = page("Intro");
        dialog.detailPage = page("Detail");
        dialog.settingsPage = page("Settings");
        dialog.warningPage = page("Warning");
    });
}

class ConsentManagerTest : public testing_support::GameWorldTest {
protected:
    // Both managers and the template are in place, and one frame has run, before a test body
    // starts. No dialog has been asked for yet.
    ConsentManagerTest() {
        world.CreateObject("Popups").AddComponent<ZelvoGames::Popup::PopupManager>();
        consent = &world.CreateObject("Consent").AddComponent<CustomConsentDialogManager>();
        consent->popupTemplate = BareDialog();
        Frames();
    }

    // Searches the current world at each call and gives null when no dialog is found. Call it
    // again after a frame that may have closed the dialog instead of keeping the old pointer.
    static CustomConsentDialogPopup* OpenDialog() {
        return engine::World::Current()->FindObjectOfType<CustomConsentDialogPopup>();
    }

    CustomConsentDialogManager* consent = nullptr;
};

TEST_F(ConsentManagerTest, MissingKeysReadAsGrantedAndWritesStoreOneOrZero) {
    EXPECT_TRUE(consent->AdsConsent());
    EXPECT_TRUE(consent->AnalyticsConsent());
    EXPECT_TRUE(consent->FullConsent());
    // Reading the default must not write it: the key is still absent after three reads.
    EXPECT_FALSE(engine::Settings::HasKey("AdsConsent"));

    consent->SetAnalyticsConsent(false);
    // The fallback of -1 tells a missing key from a stored 0, so this 0 proves that the refusal
    // reached the store.
    EXPECT_EQ(engine::Settings::GetInt("AnalyticsConsent", -1), 0);
    EXPECT_FALSE(consent->AnalyticsConsent());
    EXPECT_FALSE(consent->FullConsent());
    consent->SetAnalyticsConsent(true);
    // Now the mirror of the case above: analytics 1 and ads 0. Either refusal alone is enough to
    // make full consent false.
    consent->SetAdsConsent(false);
    EXPECT_EQ(engine::Settings::GetInt("AnalyticsConsent", -1), 1);
    EXPECT_EQ(engine::Settings::GetInt("AdsConsent", -1), 0);
    EXPECT_FALSE(consent->FullConsent());
}

TEST_F(ConsentManagerTest, StoredChoicesAreReadOnceThenServedFromTheCache) {
    // The store is filled before the first getter call, because that call is the one that fills
    // the cache.
    engine::Settings::SetInt("AdsConsent", 0);
    engine::Settings::SetInt("AnalyticsConsent", 1);
    EXPECT_FALSE(consent->AdsConsent());
    EXPECT_TRUE(consent->AnalyticsConsent());
    // Someone else writes the store behind the manager's back: the cached choice stands.
    engine::Settings::SetInt("AdsConsent", 1);
    engine::Settings::SetInt("AnalyticsConsent", 0);
    EXPECT_FALSE(consent->AdsConsent());
    EXPECT_TRUE(consent->AnalyticsConsent());
}

TEST_F(ConsentManagerTest, ADamagedStoredValueRefusesNothing) {
    // One value has the wrong type and the other is neither 0 nor 1. Both read as granted, as a
    // missing key does.
    engine::Settings::SetString("AdsConsent", "no");
    engine::Settings::SetInt("AnalyticsConsent", 7);
    EXPECT_TRUE(consent->AdsConsent());
    EXPECT_TRUE(consent->AnalyticsConsent());
}

TEST_F(ConsentManagerTest, TheListenerHearsACloseOnlyOfDialogsOpenedWhileItHadListeners) {
    int checks = 0;
    // Opened with nobody listening: a listener that comes later does not hear this close.
    consent->ShowConsentDialog(true);
    Frames();
    const auto id = consent->ConsentCheckListener.AddListener([&checks] { ++checks; });
    ASSERT_NE(OpenDialog(), nullptr);
    // OK on the intro closes the dialog, yet the count stays 0 since the listener was added after
    // the opening.
    OpenDialog()->IntroOKButtonPressed();
    Frames();
    EXPECT_EQ(checks, 0);
    EXPECT_EQ(OpenDialog(), nullptr);

    consent->ShowConsentDialog(false);
    Frames();
    ASSERT_NE(OpenDialog(), nullptr);
    EXPECT_EQ(checks, 0) << "opening tells nobody";
    OpenDialog()->WarningIUnderstandButtonPressed();
    Frames();
    EXPECT_EQ(checks, 1);

    // A listener gone by the close is not called; the others still are.
    int later = 0;
    consent->ConsentCheckListener.AddListener([&later] { ++later; });
    consent->ShowConsentDialog(false);
    Frames();
    // Both listeners were there at the opening, so the close is reported. It reaches the second
    // one alone: checks stays at 1 and later becomes 1.
    consent->ConsentCheckListener.RemoveListener(id);
    OpenDialog()->WarningIUnderstandButtonPressed();
    Frames();
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(later, 1);
}

TEST_F(ConsentManagerTest, WithoutATemplateNothingOpens) {
    consent->popupTemplate = {};
    consent->ShowConsentDialog(true);
    Frames();
    EXPECT_FALSE(ZelvoGames::Popup::PopupManager::HasActivePopup());
    // The refusal to open is logged once, not once per frame or per attempt to recover.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
}

}  // namespace
