// Consent in the real game scene, headless, touched where a player touches: the dialog's pages
// through its buttons, its switches and links, the start screen's banner and the room it takes,
// and the built-in player getting through the dialog of a first launch.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/HeadlessGame.h"
#include "engine/platform/Settings.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/GameManager.h"
#include "services/ConsentBannerHandler.h"
#include "services/CustomConsentDialogManager.h"
#include "services/CustomConsentDialogPopup.h"
#include "tests/support/QueuedInput.h"
#include "ui/Popup/PopupManager.h"
#include "ui/RunScreens.h"

namespace {

using engine::TouchPhase;
using engine::Transform;
using engine::Vector2;
using ZelvoGames::CustomConsentDialogManager;
using ZelvoGames::CustomConsentDialogPopup;
using ZelvoGames::GameManager;

class RecordingOpener final : public engine::UrlOpener {
public:
    bool Open(const std::string& address) override {
        opened.push_back(address);
        return true;
    }
    std::vector<std::string> opened;
};

class ConsentPlayTest : public ::testing::Test {
protected:
    // After the game, whose making puts the null opener back.
    ConsentPlayTest() { engine::UrlOpener::Provide(&opener); }
    ~ConsentPlayTest() override { engine::UrlOpener::Withdraw(opener); }

    void Start() {
        game.AddTouchSource(input);
        ASSERT_TRUE(game.Start());
        manager = GameManager::Instance();
        ASSERT_NE(manager, nullptr);
        game.Frames(30);
    }

    static Vector2 Centre(const Transform& t) {
        const auto* rect = t.gameObject().GetComponent<engine::RectTransform>();
        Vector2 corners[4];
        rect->GetWorldCorners(corners);
        return rect->canvas()->CanvasToScreen((corners[0] + corners[2]) * 0.5f);
    }
    // Down in one frame, up in the next, then time for the fades and the button's input blocker.
    void Tap(Vector2 at) {
        input.Touch(at, TouchPhase::Began);
        game.Frames(1);
        input.Touch(at, TouchPhase::Ended);
        game.Frames(20);
    }
    CustomConsentDialogPopup* Dialog() {
        return game.world.FindObjectOfType<CustomConsentDialogPopup>();
    }
    // The page that takes input: "IntroPage" ... "WarningPage", "" while none does, "closed".
    std::string Shown() {
        CustomConsentDialogPopup* dialog = Dialog();
        if (dialog == nullptr) return "closed";
        const ZelvoGames::CustomConsentDialogPageHandler* page = dialog->currentPage.Get();
        if (page == nullptr) return "";
        const auto* group = page->gameObject().GetComponent<engine::CanvasGroup>();
        return group->interactable ? page->name() : "";
    }
    // Taps a control of the page shown.
    void Press(const char* name) {
        SCOPED_TRACE(name);
        CustomConsentDialogPopup* dialog = Dialog();
        ASSERT_NE(dialog, nullptr);
        ASSERT_NE(dialog->currentPage.Get(), nullptr);
        const Transform* control = dialog->currentPage->transform().Find(name);
        ASSERT_NE(control, nullptr);
        Tap(Centre(*control));
    }
    // The screen point of a link of a text.
    static Vector2 LinkPoint(engine::Text& text, std::string_view id) {
        const engine::TextLayout& layout = text.layout();
        engine::Rect rect;
        engine::Affine2D toCanvas;
        const engine::Canvas* canvas =
            engine::RectTransform::Resolve(text.transform(), rect, toCanvas);
        for (const engine::LinkBox& box : layout.linkBoxes()) {
            if (layout.links()[static_cast<std::size_t>(box.link)] != id) continue;
            const Vector2 centre{box.rect.x + box.rect.width * 0.5f,
                                 box.rect.y + box.rect.height * 0.5f};
            return canvas->CanvasToScreen(toCanvas.Apply(centre));
        }
        ADD_FAILURE() << "no link " << id;
        return {};
    }
    ZelvoGames::ConsentBannerHandler& Banner() { return *manager->consentBanner; }
    Vector2 LogoPosition() {
        return manager->startMenuHandler->transform()
            .Find("Layout")
            ->Find("Logo")
            ->gameObject()
            .GetComponent<engine::RectTransform>()
            ->anchoredPosition;
    }

    engine::ScopedSettings settings;  // a first launch: nothing stored
    RecordingOpener opener;
    ringleap::HeadlessGame game{std::nullopt, 3};
    testing_support::QueuedInput input;
    GameManager* manager = nullptr;
};

TEST_F(ConsentPlayTest, AFirstLaunchShowsNoBannerAndTheDialogsButtonsLeadThroughItsPages) {
    Start();
    EXPECT_FALSE(Banner().gameObject().activeSelf()) << "both read as granted";
    const Vector2 logo = LogoPosition();

    CustomConsentDialogManager::Instance()->ShowConsentDialog(true);
    game.Frames(30);
    ASSERT_EQ(Shown(), "IntroPage");
    Press("Next");
    ASSERT_EQ(Shown(), "DetailPage");

    // The partners' names open their pages from the data; plain text opens nothing.
    auto* text =
        Dialog()->detailPage->transform().Find("Text")->gameObject().GetComponent<engine::Text>();
    Tap(LinkPoint(*text, "google"));
    Tap(LinkPoint(*text, "plumwick"));
    Tap(Centre(text->transform()) + Vector2{0.0f, text->rectTransform()->sizeDelta.y * 0.4f});
    EXPECT_EQ(opener.opened, (std::vector<std::string>{"https://policies.google.com/privacy",
                                                       "https://plumwick.example/privacy"}));
    ASSERT_EQ(Shown(), "DetailPage");

    Press("Next");
    ASSERT_EQ(Shown(), "SettingsPage");
    Press("Analytics");
    EXPECT_EQ(engine::Settings::GetInt("AnalyticsConsent", -1), 0) << "stored as it is switched";
    Press("Accept");
    ASSERT_EQ(Shown(), "WarningPage");
    Press("IUnderstand");
    EXPECT_EQ(Shown(), "closed");
    EXPECT_FALSE(engine::Settings::HasKey("AdsConsent"));

    // Ads granted, analytics refused: the banner offers the choices and the logo makes room.
    EXPECT_TRUE(Banner().gameObject().activeSelf());
    EXPECT_EQ(LogoPosition(), logo + Vector2(0.0f, -75.0f));
    Tap(Centre(*Banner().transform().Find("Face")));
    ASSERT_EQ(Shown(), "SettingsPage") << "the banner opens the switches";
    EXPECT_FALSE(manager->IsGameStarted()) << "a tap on the banner is no tap to start";
    EXPECT_TRUE(Dialog()->adsToggle->isOn());
    EXPECT_FALSE(Dialog()->analyticsToggle->isOn());
    Press("Analytics");
    Press("Accept");
    EXPECT_EQ(Shown(), "closed");
    EXPECT_FALSE(Banner().gameObject().activeSelf());
    EXPECT_EQ(LogoPosition(), logo);
}

TEST_F(ConsentPlayTest, TheBannerHidesWhileARunPlaysAndOnlyTheLiveScenesScreensListen) {
    CustomConsentDialogManager::StoreChoices(false);
    Start();
    EXPECT_TRUE(Banner().gameObject().activeSelf());
    Tap({360.0f, 384.0f});  // below the menu's controls: the run starts
    ASSERT_TRUE(manager->IsGameStarted());
    EXPECT_FALSE(Banner().gameObject().activeSelf());

    CustomConsentDialogManager& consent = *CustomConsentDialogManager::Instance();
    const std::size_t live = consent.ConsentCheckListener.listenerCount();
    for (int i = 0; i < 3; ++i) {
        game.world.scenes().LoadScene("GameScene");
        game.Frames(10);
    }
    manager = GameManager::Instance();
    EXPECT_EQ(consent.ConsentCheckListener.listenerCount(), live);
    EXPECT_TRUE(Banner().gameObject().activeSelf()) << "a new start screen offers it again";
    consent.ShowConsentDialog(false);
    game.Frames(30);
    Press("Ads");
    Press("Analytics");
    Press("Accept");
    EXPECT_EQ(Shown(), "closed");
    EXPECT_FALSE(Banner().gameObject().activeSelf());
}

// Every text of the dialog comes from the translation table: with the tags taken out, the only
// Latin letters left are the game's name and the partners' names.
TEST_F(ConsentPlayTest, EveryTextOfTheDialogIsATranslatedWord) {
    Start();
    CustomConsentDialogManager::Instance()->ShowConsentDialog(true);
    game.Frames(5);
    ASSERT_NE(Dialog(), nullptr);
    std::vector<engine::Text*> texts;
    Dialog()->gameObject().GetComponentsInChildren(texts, true);
    ASSERT_GE(texts.size(), 20u);
    for (const engine::Text* text : texts) {
        std::string plain;
        bool inTag = false;
        for (const char c : text->text()) {
            if (c == '<') inTag = true;
            if (!inTag) plain += c;
            if (c == '>') inTag = false;
        }
        for (const char* name : {"Ring Leap", "AppLovin", "MoPub", "Facebook", "Google",
                                 "GameAnalytics", "Tenjin", "Plumwick"}) {
            for (std::size_t at = plain.find(name); at != std::string::npos; at = plain.find(name))
                plain.erase(at, std::string_view(name).size());
        }
        const bool latin = std::any_of(plain.begin(), plain.end(), [](char c) {
            return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        });
        EXPECT_FALSE(latin) << text->gameObject().name() << " shows \"" << text->text() << '"';
    }
}

// Frames from the bot's first look at the start menu until it has started the run, with the
// dialog of a first launch open (as the ads manager opens it when the advertising network asks)
// or not.
int FramesToRunStart(bool withDialog) {
    engine::ScopedSettings store;
    ringleap::HeadlessGame game{std::nullopt, 4};
    ringleap::Autoplay bot(1.0f, 4);
    if (!game.Start()) return -1;
    if (withDialog) CustomConsentDialogManager::Instance()->ShowConsentDialog(true);
    game.AddTouchSource(bot);
    for (int frame = 1; frame <= 600; ++frame) {
        game.Frames(1);
        if (GameManager::Instance()->IsGameStarted()) {
            if (withDialog && (engine::Settings::GetInt("AdsConsent", 0) != 1 ||
                               engine::Settings::GetInt("AnalyticsConsent", 0) != 1))
                return -2;
            return frame;
        }
    }
    return -3;
}

TEST(ConsentAutoplayTest, TheBotAcceptsTheFirstLaunchsDialogAndPlaysOnAtItsPace) {
    const int plain = FramesToRunStart(false);
    const int answered = FramesToRunStart(true);
    ASSERT_GT(plain, 0);
    ASSERT_GT(answered, 0) << "-2: the choices were not granted, -3: the run never started";
    // The card's entrance, the page's fade and the button's blocker: well under a second.
    EXPECT_LT(answered - plain, 45)
        << plain << " frames without the dialog, " << answered << " with it";
}

}  // namespace
