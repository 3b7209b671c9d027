// Consent: the stored choices and their default, who hears of a dialog's close, the dialog's
// page flow and fades, the banner and its layout helpers, and the partners' links.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Easing.h"
#include "engine/platform/Settings.h"
#include "engine/platform/UrlOpener.h"
#include "engine/scene/Prefab.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "services/ConsentBannerHandler.h"
#include "services/ConsentPartnerPages.h"
#include "services/CustomConsentDialogLinkHandler.h"
#include "services/CustomConsentDialogManager.h"
#include "services/CustomConsentDialogPopup.h"
#include "tests/support/GameFixture.h"
#include "ui/Popup/PopupManager.h"

namespace {

using engine::GameObject;
using ZelvoGames::CustomConsentDialogManager;
using ZelvoGames::CustomConsentDialogPageHandler;
using ZelvoGames::CustomConsentDialogPopup;

// A dialog with its four pages and the two switches, nothing else.
engine::Prefab BareDialog() {
    // A richer dialog than four bare pages, since the page flow below also moves the switches. The
    // builder takes all it needs from the root it is given.
    return engine::Prefab::Of<CustomConsentDialogPopup>("Consent", [](GameObject& root) {
        engine::World& world = root.world();
        auto& dialog = root.AddComponent<CustomConsentDialogPopup>();
        // The switches must exist before the listeners are added below, which go through these two
        // references.
        dialog.adsToggle =
            world.CreateObject("Ads", &root.transform()).AddComponent<engine::Toggle>();
        dialog.analyticsToggle =
            world.CreateObject("Analytics", &root.transform()).AddComponent<engine::Toggle>();
        // Bound as the template binds them.
        dialog.adsToggle->onValueChanged.AddListener(
            dialog, [&dialog](bool on) { dialog.AdsCheckboxChange(on); });
        // The lambda holds a reference to the dialog, so it is valid just as long as the dialog
        // lives. The binding is what lets SetIsOn on a switch end up in the store without a press
        // of Accept.
        dialog.analyticsToggle->onValueChanged.AddListener(
            dialog, [&dialog](bool on) { dialog.AnalyticsCheckboxChange(on); });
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
    // The popup manager is made first and a frame is run last, so a show asked in a test body
    // finds a popup layer waiting. One test removes that layer again to see the other path.
    ConsentManagerTest() {
        world.CreateObject("Popups").AddComponent<ZelvoGames::Popup::PopupManager>();
        consent = &world.CreateObject("Consent").AddComponent<CustomConsentDialogManager>();
        consent->popupTemplate = BareDialog();
        Frames();
    }

    // Null means that no dialog is in the world, which is how the tests recognise a finished
    // close. The result is looked up afresh each time, so a destroyed dialog is not reached
    // through an old pointer.
    static CustomConsentDialogPopup* OpenDialog() {
        return engine::World::Current()->FindObjectOfType<CustomConsentDialogPopup>();
    }
    // The name of the page that takes input, "" while none does, "closed" once the dialog is gone.
    static std::string Shown() {
        CustomConsentDialogPopup* dialog = OpenDialog();
        if (dialog == nullptr) return "closed";
        // Names are joined with a plus sign, so two pages showing at once give "Intro+Detail" and
        // fail a comparison with either name.
        std::string shown;
        for (const CustomConsentDialogPageHandler* page :
             {dialog->introPage.Get(), dialog->detailPage.Get(), dialog->settingsPage.Get(),
              dialog->warningPage.Get()}) {
            // The group is dereferenced without a check, so each page must have a CanvasGroup by
            // now. The builder adds none itself.
            const auto& group = *page->gameObject().GetComponent<engine::CanvasGroup>();
            // One sign is enough: a page that is invisible but still blocks touches, or is faded
            // but not fully gone, counts as shown. This makes a leftover page visible to the
            // tests.
            if (group.interactable || group.blocksRaycasts || group.alpha > 0.0f) {
                shown += shown.empty() ? "" : "+";
                shown += page->name();
            }
        }
        return shown;
    }

    // Points into the world, which owns the object. The page flow test destroys that object for
    // each case and must set this pointer anew.
    CustomConsentDialogManager* consent = nullptr;
};

TEST_F(ConsentManagerTest, MissingKeysReadAsGrantedAndWritesStoreOneOrZero) {
    EXPECT_TRUE(consent->AdsConsent());
    EXPECT_TRUE(consent->AnalyticsConsent());
    EXPECT_TRUE(consent->FullConsent());
    // The three getters above answered from the default alone and left the store untouched.
    EXPECT_FALSE(engine::Settings::HasKey("AdsConsent"));

    consent->SetAnalyticsConsent(false);
    // With -1 as the fallback, a result of 0 can come just from a stored refusal, not from a key
    // that was never written.
    EXPECT_EQ(engine::Settings::GetInt("AnalyticsConsent", -1), 0);
    EXPECT_FALSE(consent->AnalyticsConsent());
    EXPECT_FALSE(consent->FullConsent());
    consent->SetAnalyticsConsent(true);
    // The two choices swap places here, so full consent is seen to fail for a refusal on either
    // side.
    consent->SetAdsConsent(false);
    EXPECT_EQ(engine::Settings::GetInt("AnalyticsConsent", -1), 1);
    EXPECT_EQ(engine::Settings::GetInt("AdsConsent", -1), 0);
    EXPECT_FALSE(consent->FullConsent());
}

TEST_F(ConsentManagerTest, StoredChoicesAreReadOnceThenServedFromTheCache) {
    // These writes go before the first read. Once a getter has run, the manager no longer looks at
    // the store for that choice.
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
    // Text where a number belongs, and below it a number outside 0 and 1. Neither counts as a
    // refusal; in these tests a stored 0 is what refuses.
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
    // This close goes unreported although a listener is present by now: what counts is whether
    // there was one when the dialog was opened.
    OpenDialog()->IntroOKButtonPressed();
    Frames();
    EXPECT_EQ(checks, 0);
    EXPECT_EQ(OpenDialog(), nullptr);

    consent->ShowConsentDialog(false);
    Frames();
    ASSERT_NE(OpenDialog(), nullptr);
    EXPECT_EQ(checks, 0) << "opening tells nobody";
    // This time the listener was there at the opening, so the close moves the count from 0 to 1.
    OpenDialog()->WarningIUnderstandButtonPressed();
    Frames();
    EXPECT_EQ(checks, 1);

    // A listener gone by the close is not called; the others still are.
    int later = 0;
    consent->ConsentCheckListener.AddListener([&later] { ++later; });
    consent->ShowConsentDialog(false);
    Frames();
    // The removal happens between opening and closing. The close therefore has to use the
    // listeners of that moment, not a list taken at the opening.
    consent->ConsentCheckListener.RemoveListener(id);
    OpenDialog()->WarningIUnderstandButtonPressed();
    Frames();
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(later, 1);
}

TEST_F(ConsentManagerTest, AShowAskedBeforeThereIsAPopupManagerWaitsForOne) {
    // The advertising network may answer while the loader scene stands, before the game scene
    // brings the popup layer.
    world.DestroyImmediate(*world.FindObjectOfType<ZelvoGames::Popup::PopupManager>());
    // Two asks with different first pages: false would open Settings and true opens Intro, so the
    // page seen at the end tells which ask was kept.
    consent->ShowConsentDialog(false);
    consent->ShowConsentDialog(true);  // the later ask stands
    // Frames without a popup manager neither drop the waiting show nor open it.
    Frames(3);
    EXPECT_TRUE(consent->IsShowWaiting());
    EXPECT_EQ(OpenDialog(), nullptr);
    world.CreateObject("Popups").AddComponent<ZelvoGames::Popup::PopupManager>();
    // Thirty frames are half a second at 60 fps, which covers noticing the new popup manager,
    // opening the dialog and fading its first page in.
    Frames(30);
    EXPECT_FALSE(consent->IsShowWaiting());
    EXPECT_EQ(Shown(), "Intro");
    // A second show left over from the two asks would have time to appear here and raise the count
    // to 2.
    Frames(30);
    EXPECT_EQ(ZelvoGames::Popup::PopupManager::ActivePopupCount(), 1) << "opened once";
}

TEST_F(ConsentManagerTest, WithoutATemplateNothingOpens) {
    // The popup manager is present in this test, so the missing template is the sole reason that
    // nothing opens.
    consent->popupTemplate = {};
    consent->ShowConsentDialog(true);
    Frames();
    EXPECT_FALSE(ZelvoGames::Popup::PopupManager::HasActivePopup());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
}

// What a press does on each page, from a dialog opened on its first page (intro for the first
// show, settings otherwise) with the switches as stored.
TEST_F(ConsentManagerTest, ThePageFlow) {
    using Press = void (CustomConsentDialogPopup::*)();
    // One step is either a press or a switch change. The defaults keep the table short:
    // {&P::IntroNextButtonPressed} moves no switch, and {nullptr, 1, -1} turns ads on and leaves
    // analytics alone.
    struct Step {
        Press press = nullptr;  // or a switch:
        int adsSwitch = -1;     // 0 off, 1 on
        int analyticsSwitch = -1;
    };
    struct Case {
        const char* what;
        // Passed straight to ShowConsentDialog: true starts on Intro, false on Settings.
        bool initial;
        int storedAds;  // -1: no key
        int storedAnalytics;
        std::vector<Step> steps;
        const char* shown;  // the page taking input at the end, or "closed"
        // A key that was absent must stay absent unless a press or a switch wrote it, so -1 here
        // is an expectation of its own and not "don't care".
        int adsKey;         // what the store holds at the end; -1: no key
        int analyticsKey;
    };
    using P = CustomConsentDialogPopup;
    // As an example, "accepting a refusal warns" starts without keys. Switching analytics off
    // stores 0 at once; Accept then finds consent incomplete and leads to Warning instead of
    // closing. Ads was never touched, so its key is still -1 at the end.
    const Case cases[] = {
        {"a first show opens on the intro", true, -1, -1, {}, "Intro", -1, -1},
        {"a later show opens on the settings", false, -1, -1, {}, "Settings", -1, -1},
        {"intro OK grants both", true, 0, 0, {{&P::IntroOKButtonPressed}}, "closed", 1, 1},
        {"intro Next", true, -1, -1, {{&P::IntroNextButtonPressed}}, "Detail", -1, -1},
        {"detail OK grants both",
         true,
         0,
         -1,
         {{&P::IntroNextButtonPressed}, {&P::DetailOKButtonPressed}},
         "closed",
         1,
         1},
        {"detail Next",
         true,
         -1,
         -1,
         {{&P::IntroNextButtonPressed}, {&P::DetailNextButtonPressed}},
         "Settings",
         -1,
         -1},
        {"settings Back", false, -1, -1, {{&P::SettingsBackButtonPressed}}, "Detail", -1, -1},
        {"accepting both closes",
         false,
         0,
         0,
         {{nullptr, 1, -1}, {nullptr, -1, 1}, {&P::SettingsAcceptButtonPressed}},
         "closed",
         1,
         1},
        {"accepting a refusal warns",
         false,
         -1,
         -1,
         {{nullptr, -1, 0}, {&P::SettingsAcceptButtonPressed}},
         "Warning",
         -1,
         0},
        {"a switch is stored at once", false, -1, -1, {{nullptr, 0, -1}}, "Settings", 0, -1},
        {"warning Fix",
         false,
         0,
         1,
         {{&P::SettingsAcceptButtonPressed}, {&P::WarningFixButtonPressed}},
         "Settings",
         0,
         1},
        {"I understand keeps the choices",
         false,
         -1,
         -1,
         {{nullptr, -1, 0},
          {&P::SettingsAcceptButtonPressed},
          {&P::WarningIUnderstandButtonPressed}},
         "closed",
         -1,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a store of its own. Keys written by an earlier case would break the
        // later ones that expect -1.
        engine::ScopedSettings store;
        // A fresh manager reads the store again.
        world.DestroyImmediate(consent->gameObject());
        // The old component is gone after the line above, so the pointer has to be replaced before
        // anything uses it. A new manager also starts without cached choices.
        consent = &world.CreateObject("Consent").AddComponent<CustomConsentDialogManager>();
        consent->popupTemplate = BareDialog();
        // Seeded before the dialog is shown, so that the manager's first read sees the values. A
        // -1 writes nothing and leaves the key missing.
        if (c.storedAds >= 0) engine::Settings::SetInt("AdsConsent", c.storedAds);
        if (c.storedAnalytics >= 0) engine::Settings::SetInt("AnalyticsConsent", c.storedAnalytics);
        consent->ShowConsentDialog(c.initial);
        // Lets the first page finish its fade, so that the steps begin on a page that takes input.
        Frames(30);
        CustomConsentDialogPopup* dialog = OpenDialog();
        ASSERT_NE(dialog, nullptr);
        // A missing key is -1 here, which differs from 0, so the switch is expected on, in line
        // with the granted default. A stored 0 alone expects it off.
        EXPECT_EQ(dialog->adsToggle->isOn(), c.storedAds != 0);
        EXPECT_EQ(dialog->analyticsToggle->isOn(), c.storedAnalytics != 0);
        for (const Step& step : c.steps) {
            if (step.press != nullptr) (dialog->*step.press)();
            // SetIsOn goes through the listeners bound in BareDialog, as a tap on the switch
            // would, and so reaches the manager.
            if (step.adsSwitch >= 0) dialog->adsToggle->SetIsOn(step.adsSwitch == 1);
            if (step.analyticsSwitch >= 0)
                dialog->analyticsToggle->SetIsOn(step.analyticsSwitch == 1);
            // Two fades of 0.1 s take 12 frames; 30 leave the next page settled before the next
            // step or the final check.
            Frames(30);
            // After a close the dialog pointer no longer refers to a living object, so no further
            // step may use it.
            if (OpenDialog() == nullptr) break;
        }
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(engine::Settings::GetInt("AdsConsent", -1), c.adsKey);
        EXPECT_EQ(engine::Settings::GetInt("AnalyticsConsent", -1), c.analyticsKey);
        // Cases that end on a page leave their dialog open. It is closed here so that the next
        // case finds just its own.
        if (CustomConsentDialogPopup* left = OpenDialog()) left->Close();
        Frames();
    }
}

TEST_F(ConsentManagerTest, APageFadesOutThenTheNextInAndNeitherTakesInputMeanwhile) {
    consent->ShowConsentDialog(true);
    Frames(30);
    CustomConsentDialogPopup* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    // References to both groups are taken up front, so the alphas can be read on each frame while
    // neither page counts as settled.
    auto& intro = *dialog->introPage->gameObject().GetComponent<engine::CanvasGroup>();
    auto& detail = *dialog->detailPage->gameObject().GetComponent<engine::CanvasGroup>();
    ASSERT_EQ(Shown(), "Intro");
    dialog->IntroNextButtonPressed();
    // No frame has run since the press, so the input must have been cut in the call itself and not
    // by the fade. A second tap in the same frame thus finds the page closed to it.
    EXPECT_FALSE(intro.interactable) << "the page stops taking input at once";
    EXPECT_FALSE(intro.blocksRaycasts);
    // 0.1 s out, then 0.1 s in, both easing out along a sine; 6 frames each at 60 fps.
    const float step = 1.0f / 60.0f;
    // Frames 1 to 6 belong to the page going out and 7 to 12 to the page coming in.
    for (int frame = 1; frame <= 12; ++frame) {
        Frames();
        // The share of the fade that has passed, capped at 1. Frame 3 gives 3/60/0.1 = 0.5;
        // OutSine of 0.5 is about 0.71, so the intro's alpha should be near 0.29, give or take
        // 0.12.
        const float t = std::fmin(1.0f, static_cast<float>(frame) * step / 0.1f);
        if (frame <= 6) {
            EXPECT_NEAR(intro.alpha, 1.0f - engine::EvaluateEase(engine::EaseType::OutSine, t),
                        0.12f)
                << frame;
        } else {
            // The count starts again from frame 6: frame 9 gives 0.5 and an alpha near 0.71. The
            // curve is steepest at its start, where one frame is worth about 0.26, so the
            // tolerance of 0.25 is just under a full frame of lag there.
            const float in = std::fmin(1.0f, static_cast<float>(frame - 6) * step / 0.1f);
            EXPECT_NEAR(detail.alpha, engine::EvaluateEase(engine::EaseType::OutSine, in), 0.25f)
                << frame;
        }
        // Frame 12 is left out because the fade in may end on it and hand input to the detail
        // page.
        if (frame < 12) {
            EXPECT_FALSE(intro.interactable || detail.interactable) << "frame " << frame;
        }
    }
    // Two frames of slack for the fade to end, whichever frame it ended on above.
    Frames(2);
    EXPECT_EQ(Shown(), "Detail");
    EXPECT_TRUE(detail.interactable && detail.blocksRaycasts) << "input again once faded in";
}

TEST_F(ConsentManagerTest, TextsAreFormatsOfTheGamesNameAndColour) {
    // Half of 255 is 127.5 and rounds up to 128, which is 80 in hex. The alpha of 0.2 leaves no
    // trace in the text.
    EXPECT_EQ(CustomConsentDialogPopup::ColorHex({1.0f, 0.0f, 0.5f, 0.2f}), "FF0080");
    // Channels outside 0 to 1 are clamped before conversion: -1 becomes 00 and 2 becomes FF, so
    // the result keeps its six digits.
    EXPECT_EQ(CustomConsentDialogPopup::ColorHex({-1.0f, 2.0f, 0.0f, 1.0f}), "00FF00");
    // The second argument is used before the first, and the first is used twice: placeholders go
    // by number, not by position.
    EXPECT_EQ(CustomConsentDialogPopup::FormatText("<color=#{1}>{0}</color> {0}", "Ring", "FF0000"),
              "<color=#FF0000>Ring</color> Ring");
    // Anything else in braces stays as written: a text is never lost to a bad format.
    EXPECT_EQ(CustomConsentDialogPopup::FormatText("{2} {x} {0 {", "a", "b"), "{2} {x} {0 {");
}

// The banner and the two helpers on a start screen: shown, moved and grown without full consent.
class ConsentBannerTest : public ConsentManagerTest {
protected:
    // Plain pointers into objects that the world owns. They are of no use once those objects are
    // destroyed, so a Screen is kept just as long as its objects live.
    struct Screen {
        ZelvoGames::ConsentBannerHandler* banner;
        engine::RectTransform* moved;
        engine::RectTransform* grown;
    };
    // Each object gets its RectTransform before its handler, so the handler finds a transform with
    // the values set here. The handlers act on later frames, so callers run Frames() before they
    // check the layout.
    Screen MakeScreen() {
        GameObject& bannerObject = world.CreateObject("Banner");
        bannerObject.AddComponent<engine::RectTransform>();
        auto& banner = bannerObject.AddComponent<ZelvoGames::ConsentBannerHandler>();
        GameObject& logo = world.CreateObject("Logo");
        auto& moved = logo.AddComponent<engine::RectTransform>();
        moved.anchoredPosition = {10.0f, 400.0f};
        logo.AddComponent<ZelvoGames::UIConsentBannerMoveHandler>();
        GameObject& panel = world.CreateObject("Panel");
        auto& grown = panel.AddComponent<engine::RectTransform>();
        grown.sizeDelta = {300.0f, 200.0f};
        // The amount to grow by is set before a frame runs. The move handler is given no distance
        // here, so the 75 expected of it is its own default.
        panel.AddComponent<ZelvoGames::UIConsentBannerSizeHandler>().sizeDifference = 75.0f;
        return {&banner, &moved, &grown};
    }
    // Room made means the logo goes down from 400 to 325 and the panel grows from 200 to 275, both
    // by 75. The other axis, 10 and 300, must not change. These whole numbers are exact in a
    // float, so plain equality works.
    static void ExpectRoomMade(const Screen& s, bool made) {
        EXPECT_EQ(s.banner->gameObject().activeSelf(), made);
        EXPECT_EQ(s.banner->Group().alpha, made ? 1.0f : 0.0f);
        EXPECT_EQ(s.moved->anchoredPosition, engine::Vector2(10.0f, made ? 325.0f : 400.0f));
        EXPECT_EQ(s.grown->sizeDelta, engine::Vector2(300.0f, made ? 275.0f : 200.0f));
    }
};

// No choice is stored, so both read as granted and nothing should move.
TEST_F(ConsentBannerTest, FullConsentHidesTheBannerAndLeavesTheLayoutAsBuilt) {
    const Screen screen = MakeScreen();
    Frames();
    ExpectRoomMade(screen, false);
}

TEST_F(ConsentBannerTest, TheBannerAndHelpersFollowEveryDialogAndHideTheBannerDuringARun) {
    // Refused before the screen is built, so the handlers meet the refusal when they start and
    // need no check from the listener.
    consent->SetAnalyticsConsent(false);
    const Screen screen = MakeScreen();
    Frames();
    ExpectRoomMade(screen, true);

    // The run's start and end are called directly on the banner; there is no game in this world to
    // send them.
    screen.banner->OnGameStart();
    EXPECT_FALSE(screen.banner->gameObject().activeSelf());
    EXPECT_EQ(screen.banner->Group().alpha, 0.0f);
    // The banner comes back because consent is still incomplete. The layout must be unchanged by
    // the round trip, not shifted a second time.
    screen.banner->OnGameEnd();
    ExpectRoomMade(screen, true);

    // The banner's tap opens the settings page with the stored choices; granting both and
    // closing gives the room back, once.
    screen.banner->OnBannerTap();
    Frames(30);
    ASSERT_EQ(Shown(), "Settings");
    CustomConsentDialogPopup& dialog = *OpenDialog();
    // Ads was never stored and so shows as granted, while analytics shows the refusal stored at
    // the top.
    EXPECT_TRUE(dialog.adsToggle->isOn());
    EXPECT_FALSE(dialog.analyticsToggle->isOn());
    // The switch stores the grant at once, so Accept finds both granted and closes without the
    // warning page.
    dialog.analyticsToggle->SetIsOn(true);
    dialog.SettingsAcceptButtonPressed();
    // The closing dialog reports to the listeners, and the three handlers give the room back: 325
    // returns to 400 and 275 to 200.
    Frames();
    ExpectRoomMade(screen, false);
    // A check more (another dialog) shrinks nothing twice.
    consent->ConsentCheckListener.Invoke();
    ExpectRoomMade(screen, false);

    // Refused again: grown once, however many checks.
    consent->SetAdsConsent(false);
    consent->ConsentCheckListener.Invoke();
    // A handler that added its 75 on each check, without remembering that it had already done so,
    // would leave the logo at 250 and the panel at 350.
    consent->ConsentCheckListener.Invoke();
    ExpectRoomMade(screen, true);
}

TEST_F(ConsentBannerTest, OnlyTheLiveScreensListenAndDestroyedOnesAreForgotten) {
    consent->SetAdsConsent(false);
    // Three screens come and go, as when a start scene is loaded again and again. Listeners that
    // stayed behind would add up to nine.
    for (int i = 0; i < 3; ++i) {
        const Screen old = MakeScreen();
        // The handlers need this frame to start and register; without it there would be nothing to
        // take back below.
        Frames();
        for (auto* object :
             {&old.banner->gameObject(), &old.moved->gameObject(), &old.grown->gameObject()})
            world.Destroy(*object);
        Frames();
    }
    // Destroying the objects must have removed their listeners, with no call by the test to do so.
    EXPECT_EQ(consent->ConsentCheckListener.listenerCount(), 0u);
    const Screen live = MakeScreen();
    Frames();
    // The banner, the logo's handler and the panel's handler add one listener each.
    EXPECT_EQ(consent->ConsentCheckListener.listenerCount(), 3u);
    consent->SetAdsConsent(true);
    // This call would run into the destroyed objects if an old listener were still registered.
    consent->ConsentCheckListener.Invoke();
    ExpectRoomMade(live, false);
}

// Pages opened by the dialog's links, recorded instead of opened.
class RecordingOpener final : public engine::UrlOpener {
public:
    // Reports success, so the handler's result depends on its own checks and not on the platform.
    bool Open(const std::string& address) override {
        opened.push_back(address);
        return true;
    }
    std::vector<std::string> opened;
};

class ConsentLinkTest : public testing_support::GameWorldTest {
protected:
    // The member is already constructed when this body runs, so its address can be handed out.
    ConsentLinkTest() { engine::UrlOpener::Provide(&opener); }
    // Withdrawn in the destructor's body, which runs before the members are destroyed. The global
    // opener thus does not point at a dead object.
    ~ConsentLinkTest() override { engine::UrlOpener::Withdraw(opener); }

    RecordingOpener opener;
};

TEST_F(ConsentLinkTest, PartnerPagesAreReadFromDataAndOnlyWebAddressesPass) {
    const auto pages = ZelvoGames::ParseConsentPartnerPages(
        R"({"PartnerPages": {"google": "https://policies.example/privacy",
                             "tenjin": "HTTP://tenjin.example/p", "nobody": "https://x.example"}})",
        "consent.json");
    ASSERT_TRUE(pages);
    EXPECT_EQ(pages->AddressOf("google"), "https://policies.example/privacy");
    // The scheme is compared without regard to case, and the address is kept as it was written.
    EXPECT_EQ(pages->AddressOf("tenjin"), "HTTP://tenjin.example/p");
    EXPECT_EQ(pages->AddressOf("facebook"), "") << "left out: no page";
    EXPECT_EQ(pages->AddressOf("nobody"), "") << "not a partner of the dialog";
    // More than one partner of the dialog is left out of this JSON, so a warning for each gap
    // would take the count past 1.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);

    // Two schemes that are not web ones, an address without a host, a value of the wrong type, a
    // list in place of the object, the wrong key and broken JSON. Each one makes the whole result
    // empty, not just the entry at fault.
    for (const char* bad : {
             R"({"PartnerPages": {"google": "file:///etc/passwd"}})",
             R"({"PartnerPages": {"google": "javascript:void0"}})",
             R"({"PartnerPages": {"google": "https://"}})",
             R"({"PartnerPages": {"google": 7}})",
             R"({"PartnerPages": ["https://a.example"]})",
             R"({"Pages": {}})",
             R"(not json)",
         }) {
        SCOPED_TRACE(bad);
        // Cleared for each input, so the count of 1 means one error per bad text and not one in
        // total.
        log.Clear();
        EXPECT_FALSE(ZelvoGames::ParseConsentPartnerPages(bad, "consent.json"));
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    }
}

TEST_F(ConsentLinkTest, AKnownLinkOpensItsPageAndAnythingElseOpensNothing) {
    // The test keeps its own share of the record, so it can change an address later while the
    // handler is using it.
    auto pages = std::make_shared<ZelvoGames::ConsentPartnerPages>();
    // Slots follow the dialog's partners: 0 answers to "applovin-privacy", 3 to "google" and 6 to
    // "plumwick". The link's id need not be the partner's bare name.
    pages->addresses[0] = "https://applovin.example/privacy";
    pages->addresses[6] = "https://plumwick.example/privacy";
    auto& handler =
        world.CreateObject("Text").AddComponent<ZelvoGames::CustomConsentDialogLinkHandler>();
    handler.partnerPages = pages;
    EXPECT_TRUE(handler.OpenLink("applovin-privacy"));
    EXPECT_TRUE(handler.OpenLink("plumwick"));
    EXPECT_FALSE(handler.OpenLink("google")) << "a partner with no page";
    EXPECT_FALSE(handler.OpenLink("evil")) << "no partner of the dialog";
    EXPECT_FALSE(handler.OpenLink(""));
    // The three refused links left no entry, and the two that passed arrive in the order they were
    // asked for.
    EXPECT_EQ(opener.opened, (std::vector<std::string>{"https://applovin.example/privacy",
                                                       "https://plumwick.example/privacy"}));
    // A record that somehow holds another kind of address still opens nothing.
    pages->addresses[3] = "file:///etc/passwd";
    // This record was filled by hand and never went through the parser, so the handler has to
    // check the address itself before it opens it.
    EXPECT_FALSE(handler.OpenLink("google"));
    EXPECT_EQ(opener.opened.size(), 2u);
}

}  // namespace
