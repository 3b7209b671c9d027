/*
 * Builds the privacy consent UI: a four-page dialog template, the manager that holds it and a
 * banner on the start menu. ConsentDialogPrefab puts its pages together from the helpers Page,
 * Body, DialogButton and SwitchRow, and ties each button and switch to a method of the one
 * CustomConsentDialogPopup at the root, which also gets references to the pages and toggles.
 * LoadConsentPartnerPages supplies the data for the partner links, and BuildConsentManager joins
 * the two and stores the template in the manager. ShowConsentPreview needs that manager, makes it
 * when there is none, and then opens the page asked for.
 */
#include "scenes/prefabs/ConsentPrefabs.h"

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "core/ButtonPressSoundHandler.h"
#include "core/InputDisabler.h"
#include "engine/debug/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "scenes/UiElements.h"
#include "services/ConsentBannerHandler.h"
#include "services/CustomConsentDialogLinkHandler.h"
#include "services/CustomConsentDialogManager.h"
#include "services/CustomConsentDialogPopup.h"
#include "ui/Icons.h"
#include "ui/LangMgr.h"
#include "ui/Popup/PopupManager.h"
#include "ui/StartMenuHandler.h"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using ZelvoGames::CustomConsentDialogPageHandler;
using ZelvoGames::CustomConsentDialogPopup;
namespace Icons = ZelvoGames::Icons;

// The popups' palette (scenes/prefabs/PopupPrefabs.cpp).
const Color kCard(1.0f, 0.99f, 0.96f, 1.0f);
// The lip under the card: it goes into the face's depthColor, with kEdgeDepth as the depth.
const Color kCardEdge(0.78f, 0.74f, 0.82f, 1.0f);
const Color kInk(0.22f, 0.2f, 0.3f, 1.0f);
const Color kSoftInk(0.45f, 0.43f, 0.52f, 1.0f);
const Color kYes(0.3f, 0.78f, 0.46f, 1.0f);
const Color kNo(0.66f, 0.66f, 0.72f, 1.0f);
const Color kVeil(0.05f, 0.04f, 0.1f, 0.6f);
// The track of a switch that is off. It is not recoloured when the switch turns on: the green
// track is a second image laid over it.
const Color kOff(0.8f, 0.79f, 0.84f, 1.0f);
const Color kRule(0.9f, 0.88f, 0.92f, 1.0f);
const Color kShield(0.25f, 0.6f, 0.95f, 1.0f);
const Color kWarn(1.0f, 0.62f, 0.1f, 1.0f);
// The game's name in the texts: the pink of the logo's ball.
const Color kGameNameColor(0.93f, 0.27f, 0.45f, 1.0f);
// Given to the dialog as gameName. The texts hold {0} and {1} where the name and its colour
// belong, so renaming the game changes no translation key.
constexpr std::string_view kGameName = "Ring Leap";
constexpr float kCardWidth = 600.0f;
// The pages place their parts by offsets from the card's centre, so 940 gives them 470 each way.
// The heading icon reaches 372 + 50 = 422 and the lower button -375 - 44 = -419, which leaves
// about 50 at either end. Changing the height means moving those offsets too.
constexpr float kCardHeight = 940.0f;
constexpr float kEdgeDepth = 10.0f;
// Shield (Font Awesome 4.7): privacy. Warning: the triangle.
constexpr std::string_view kShieldIcon = "\uF132";
constexpr std::string_view kWarningIcon = "\uF071";

// The English text itself is the lookup key, so editing a sentence in this file also changes the
// key that the translation table is asked for. The dialog's words are looked up inside the
// template's builder, when that runs, not when ConsentDialogPrefab is called.
std::string Word(std::string_view key) {
    return ZelvoGames::LangMgr::Instance().getWord(key);
}

// A button with depth in the popups' look; presses click and buzz, and a second tap right after
// the first is swallowed.
engine::Button& DialogButton(engine::World& world, engine::Transform& parent, const char* name,
                             std::string_view caption, Vector2 position, Vector2 size,
                             const Color& color, float fontSize) {
    // No press action is attached here; the caller adds it to the returned button, which the
    // dialog does through its bind helper.
    engine::Button& button =
        RoundButton(world, parent, name, caption, position, size, color, fontSize);
    button.gameObject().AddComponent<ZelvoGames::ButtonPressSoundHandler>();
    button.gameObject().AddComponent<ZelvoGames::InputDisabler>();
    return button;
}

// A body text: wrapped in its box, lines a little apart for the Chinese glyphs.
engine::Text& Body(engine::World& world, engine::Transform& parent, const char* name,
                   Vector2 position, Vector2 size, float fontSize, std::string_view text,
                   engine::TextAnchor alignment = engine::TextAnchor::UpperLeft) {
    // The box is centred on the position. The usual one, 400 high at y = 20, spans 220 down to
    // -180, which fits between the heading's rule at 236 and the upper button's top at -206. A
    // longer text needs a smaller font or tighter lines.
    engine::Text& body =
        Label(world, parent, name, {0.5f, 0.5f}, position, size, fontSize, kInk, text);
    body.SetAlignment(alignment);
    // Only a default: the caller can change it through the returned reference, as the partners
    // page does.
    body.SetLineSpacing(1.25f);
    return body;
}

// A page filling the card: its heading (an icon over a bold title) and a rule under it.
CustomConsentDialogPageHandler& Page(engine::World& world, engine::Transform& card,
                                     const char* name, std::string_view icon,
                                     const Color& iconColor, std::string_view title) {
    // Each page is stretched over the same card, so the pages lie on top of one another and share
    // one set of coordinates. Nothing here chooses which of them shows.
    GameObject& page = world.CreateObject(name, &card);
    Rect(page).SetStretch();
    page.AddComponent<engine::CanvasGroup>();
    // Returned so that the caller can hang the page's own texts and buttons on its transform and
    // then hand the page to the dialog.
    auto& handler = page.AddComponent<CustomConsentDialogPageHandler>();
    Label(world, page.transform(), "Icon", {0.5f, 0.5f}, {0.0f, 372.0f}, {120.0f, 100.0f}, 72,
          iconColor, icon);
    engine::Text& heading = Label(world, page.transform(), "Title", {0.5f, 0.5f}, {0.0f, 286.0f},
                                  {560.0f, 80.0f}, 54, kInk, title);
    heading.SetBold(true);
    Box(world, page.transform(), "Rule", {500.0f, 4.0f}, {0.0f, 236.0f}, kRule);
    return handler;
}

// Keeps a switch's knob on the right and its track green while the toggle is on.
class SwitchLook final : public engine::Behaviour {
public:
    // SwitchRow fills both references after it has added the component, so they can be relied on
    // from Start onwards but not while the component is being added.
    engine::Ref<engine::Toggle> toggle;
    engine::Ref<engine::RectTransform> knob;

    // Moves the knob at once, without animation. The position is relative to the "Knob" holder,
    // which is centred on the track, so plus and minus 36 lie evenly about the track's middle. A
    // knob that no longer exists is skipped.
    void Show(bool on) {
        if (engine::RectTransform* rect = knob.Get())
            rect->anchoredPosition = {on ? kKnobTravel : -kKnobTravel, 0.0f};
    }

    // The knob's radius is 27, so at 36 its edge reaches 63 of the track's half width of 65. A
    // larger travel than 38 would push it over the track's end.
    static constexpr float kKnobTravel = 36.0f;

protected:
    void Start() override {
        // Without a toggle nothing is hooked up, and the knob stays in the middle of the track,
        // where it was built.
        engine::Toggle* t = toggle.Get();
        if (t == nullptr) return;
        // Reads the present state first: a value set before the listener below exists would
        // otherwise leave the knob on the wrong side until the next change.
        Show(t->isOn());
        // The listener keeps a checked reference instead of a raw this, so a call that comes after
        // the component is gone does nothing.
        const engine::Ref<SwitchLook> self(this);
        t->onValueChanged.AddListener(gameObject(), [self](bool on) {
            if (SwitchLook* look = self.Get()) look->Show(on);
        });
    }
};

// A choice row: its name in bold over a line of what it means, and a switch at the right. The
// whole row is the switch.
engine::Toggle& SwitchRow(engine::World& world, engine::Transform& parent, const char* name,
                          std::string_view caption, std::string_view meaning, float y) {
    // Built from back to front: the tappable panel, the two texts, the grey track, the green track
    // and last the knob, so that the knob lies over both tracks.
    GameObject& row = world.CreateObject(name, &parent);
    Rect(row).anchoredPosition = {0.0f, y};
    Rect(row).sizeDelta = {540.0f, 150.0f};
    engine::Image& hit = Box(world, row.transform(), "Hit", {540.0f, 150.0f}, {0.0f, 0.0f},
                             Color(0.96f, 0.95f, 0.97f, 1.0f));
    hit.cornerRadius = 24.0f;
    hit.raycastTarget = true;
    engine::Text& label = Label(world, row.transform(), "Label", {0.5f, 0.5f}, {-65.0f, 28.0f},
                                {370.0f, 60.0f}, 40, kInk, caption);
    label.SetAlignment(engine::TextAnchor::MiddleLeft);
    label.SetBold(true);
    engine::Text& note = Label(world, row.transform(), "Meaning", {0.5f, 0.5f}, {-65.0f, -30.0f},
                               {370.0f, 50.0f}, 28, kSoftInk, meaning);
    note.SetAlignment(engine::TextAnchor::MiddleLeft);

    // Half the height as corner radius, 33, turns the ends of the track into half circles.
    const Vector2 pill{130.0f, 66.0f};
    const Vector2 at{180.0f, 0.0f};
    engine::Image& track = Box(world, row.transform(), "Track", pill, at, kOff);
    track.cornerRadius = pill.y * 0.5f;
    engine::Image& onTrack = Box(world, row.transform(), "On", pill, at, kYes);
    onTrack.cornerRadius = pill.y * 0.5f;
    // The holder takes the track's offset of 180, so SwitchLook can place the knob without knowing
    // where the track sits in its row. In the row's own coordinates the knob stands at 216 when on
    // and 144 when off.
    GameObject& holder = world.CreateObject("Knob", &row.transform());
    Rect(holder).anchoredPosition = at;
    Rect(holder).sizeDelta = pill;
    engine::Image& knob =
        Box(world, holder.transform(), "Face", {54.0f, 54.0f}, {0.0f, 0.0f}, engine::kColorWhite);
    knob.cornerRadius = 27.0f;
    knob.shadowColor = Color(0.1f, 0.05f, 0.2f, 0.25f);
    knob.shadowOffset = {0.0f, -3.0f};
    knob.shadowSoftness = 6.0f;

    auto& toggle = row.AddComponent<engine::Toggle>();
    // The panel behind the whole row is the target, so a tap on the caption counts as well as one
    // on the track. The green track is the toggle's own graphic, while SwitchLook looks after the
    // knob alone.
    toggle.targetGraphic = hit;
    toggle.graphic = onTrack;
    row.AddComponent<ZelvoGames::ButtonPressSoundHandler>();
    auto& look = row.AddComponent<SwitchLook>();
    look.toggle = toggle;
    look.knob = *knob.rectTransform();
    return toggle;
}

// The partners' names in the detail page's text link to their pages, in the links' blue.
std::string PartnerText() {
    // The link ids and colour tags are part of the key, so a translation has to carry the same ids
    // for its links to be told apart. {0} and {1} are still in the string when it is returned.
    return Word(
        "To keep <color=#{1}>{0}</color> free, we show ads and study how the game is played with "
        "these partners:\n"
        "Ads: <color=#2F7FD8><link=applovin-privacy>AppLovin</link></color>, <color=#2F7FD8>"
        "<link=mopub-partners>MoPub partners</link></color>, <color=#2F7FD8><link=facebook>"
        "Facebook</link></color>, <color=#2F7FD8><link=google>Google</link></color>\n"
        "Analytics: <color=#2F7FD8><link=tenjin>Tenjin</link></color>, <color=#2F7FD8>"
        "<link=gameanalytics>GameAnalytics</link></color>\n"
        "Tap a name to read its privacy policy, and ours: <color=#2F7FD8><link=plumwick>"
        "Plumwick privacy policy</link></color>.");
}

}  // namespace

// The builder captures the shared pointer by value, so the partner pages live as long as the
// template does. A null pointer is accepted and passed on to the link handler.
engine::Prefab ConsentDialogPrefab(std::shared_ptr<const ZelvoGames::ConsentPartnerPages> pages) {
    return engine::Prefab::Of<CustomConsentDialogPopup>("ConsentDialog", [pages](GameObject& root) {
        engine::World& world = root.world();
        Rect(root).SetStretch();
        // Made before the content so that it lies behind the card.
        auto& veil =
            world.CreateObject("Background", &root.transform()).AddComponent<engine::Image>();
        veil.rectTransform()->SetStretch();
        veil.color = kVeil;
        veil.raycastTarget = true;  // the game under the dialog takes no touch
        auto& dialog = root.AddComponent<CustomConsentDialogPopup>();
        dialog.background = veil;
        dialog.gameName = std::string(kGameName);
        dialog.gameNameColor = kGameNameColor;

        // Holds everything but the veil, so the popup has the card and the veil as two separate
        // objects to work with.
        GameObject& content = world.CreateObject("Content", &root.transform());
        Rect(content).sizeDelta = {kCardWidth, kCardHeight};
        dialog.popupContent = content;
        engine::Image& face =
            Box(world, content.transform(), "Face", {kCardWidth, kCardHeight}, {0.0f, 0.0f}, kCard);
        face.cornerRadius = 28.0f;
        face.depth = kEdgeDepth;
        face.depthColor = kCardEdge;
        face.shadowColor = Color(0.05f, 0.02f, 0.1f, 0.35f);
        face.shadowOffset = {0.0f, -14.0f};
        face.shadowSoftness = 36.0f;
        face.raycastTarget = true;  // a tap on the card is not a tap beside it
        // The pages hang on the face, not on the content object, so they are drawn over it and
        // move with it.
        engine::Transform& card = face.transform();
        // Shared by all the listeners below. They look the dialog up again at each press, and a
        // press after it has been destroyed is ignored.
        const engine::Ref<CustomConsentDialogPopup> self(dialog);
        // The listener copies the reference and the member pointer, so it stays valid after this
        // local helper has gone out of scope with the builder.
        const auto bind = [self](engine::Button& button,
                                 void (CustomConsentDialogPopup::*press)()) {
            button.onClick.AddListener([self, press] {
                if (CustomConsentDialogPopup* d = self.Get()) (d->*press)();
            });
        };
        const Vector2 wide{480.0f, 104.0f};
        const Vector2 narrow{480.0f, 88.0f};
        // The upper button is 104 high and spans -206 to -310, the lower one is 88 high and spans
        // -331 to -419. That leaves 21 between them, and the four pages use the same two places.
        constexpr float kFirstButton = -258.0f;
        constexpr float kSecondButton = -375.0f;

        CustomConsentDialogPageHandler& intro =
            Page(world, card, "IntroPage", kShieldIcon, kShield, Word("Your privacy"));
        Body(world, intro.transform(), "Text", {0.0f, 20.0f}, {530.0f, 400.0f}, 34,
             Word("Thanks for playing <color=#{1}>{0}</color>!\n"
                  "We and our partners use your device's advertising identifier to show you ads "
                  "that suit you, and play data to make the game better.\n"
                  "You can change your choice at any time in the settings."));
        bind(DialogButton(world, intro.transform(), "OK", Word("Agree"), {0.0f, kFirstButton}, wide,
                          kYes, 44),
             &CustomConsentDialogPopup::IntroOKButtonPressed);
        bind(DialogButton(world, intro.transform(), "Next", Word("Learn more"),
                          {0.0f, kSecondButton}, narrow, kNo, 38),
             &CustomConsentDialogPopup::IntroNextButtonPressed);
        dialog.introPage = intro;

        CustomConsentDialogPageHandler& detail =
            Page(world, card, "DetailPage", kShieldIcon, kShield, Word("Our partners"));
        engine::Text& partners = Body(world, detail.transform(), "Text", {0.0f, 20.0f},
                                      {530.0f, 400.0f}, 30, PartnerText());
        partners.SetLineSpacing(1.12f);  // its seven lines stay clear of the buttons
        partners.raycastTarget = true;   // the links are tapped
        // The handler sits on the same object as the text with the links, the one that receives
        // the taps.
        partners.gameObject()
            .AddComponent<ZelvoGames::CustomConsentDialogLinkHandler>()
            .partnerPages = pages;
        bind(DialogButton(world, detail.transform(), "OK", Word("Agree"), {0.0f, kFirstButton},
                          wide, kYes, 44),
             &CustomConsentDialogPopup::DetailOKButtonPressed);
        bind(DialogButton(world, detail.transform(), "Next", Word("Manage choices"),
                          {0.0f, kSecondButton}, narrow, kNo, 38),
             &CustomConsentDialogPopup::DetailNextButtonPressed);
        dialog.detailPage = detail;

        CustomConsentDialogPageHandler& settings =
            Page(world, card, "SettingsPage", kShieldIcon, kShield, Word("Privacy settings"));
        // A single line in place of the tall text box: it spans 225 to 155, and the two rows of
        // 150 follow at 155 to 5 and -5 to -155. The upper button begins at -206, so a third row
        // would not fit without moving the others.
        Body(world, settings.transform(), "Text", {0.0f, 190.0f}, {530.0f, 70.0f}, 30,
             Word("Choose what <color=#{1}>{0}</color> may do:"), engine::TextAnchor::MiddleCenter);
        engine::Toggle& ads =
            SwitchRow(world, settings.transform(), "Ads", Word("Personalised ads"),
                      Word("Ads chosen for your interests"), 80.0f);
        engine::Toggle& analytics =
            SwitchRow(world, settings.transform(), "Analytics", Word("Analytics"),
                      Word("Play data that helps us improve"), -80.0f);
        // The changes go straight to the dialog as they happen, before Accept is pressed, so it is
        // the dialog that must tell a tried choice from an accepted one.
        ads.onValueChanged.AddListener(dialog, [self](bool on) {
            if (CustomConsentDialogPopup* d = self.Get()) d->AdsCheckboxChange(on);
        });
        analytics.onValueChanged.AddListener(dialog, [self](bool on) {
            if (CustomConsentDialogPopup* d = self.Get()) d->AnalyticsCheckboxChange(on);
        });
        // The dialog gets the toggles themselves as well as their changes, so it can reach the
        // switches directly.
        dialog.adsToggle = ads;
        dialog.analyticsToggle = analytics;
        bind(DialogButton(world, settings.transform(), "Accept", Word("Accept"),
                          {0.0f, kFirstButton}, wide, kYes, 44),
             &CustomConsentDialogPopup::SettingsAcceptButtonPressed);
        bind(DialogButton(world, settings.transform(), "Back", Word("Back"), {0.0f, kSecondButton},
                          narrow, kNo, 38),
             &CustomConsentDialogPopup::SettingsBackButtonPressed);
        dialog.settingsPage = settings;

        CustomConsentDialogPageHandler& warning =
            Page(world, card, "WarningPage", kWarningIcon, kWarn, Word("Are you sure?"));
        Body(world, warning.transform(), "Text", {0.0f, 20.0f}, {530.0f, 400.0f}, 34,
             Word("Without your consent the ads you see will not match your interests, and we "
                  "cannot learn from your play to make <color=#{1}>{0}</color> better.\n"
                  "You can turn both back on at any time in the settings."));
        bind(DialogButton(world, warning.transform(), "Fix", Word("Change my choice"),
                          {0.0f, kFirstButton}, wide, kYes, 44),
             &CustomConsentDialogPopup::WarningFixButtonPressed);
        bind(DialogButton(world, warning.transform(), "IUnderstand", Word("I understand"),
                          {0.0f, kSecondButton}, narrow, kNo, 38),
             &CustomConsentDialogPopup::WarningIUnderstandButtonPressed);
        dialog.warningPage = warning;
    });
}

// Reads the whole file into memory and parses it. A null result is an ordinary outcome that the
// callers pass on, not a reason to stop.
std::shared_ptr<const ZelvoGames::ConsentPartnerPages> LoadConsentPartnerPages(
    const std::filesystem::path& dataFolder) {
    const std::filesystem::path path = dataFolder / ZelvoGames::ConsentPartnerPages::kFile;
    // Binary mode hands the parser the bytes as they are stored, with no line-end conversion on
    // any platform.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        engine::Debug::LogWarning(path.string() +
                                  " cannot be read: the consent dialog's links open nothing.");
        return nullptr;
    }
    std::ostringstream text;
    // An empty file gives an empty string here, and the parser then decides whether to refuse it.
    text << file.rdbuf();
    auto pages = ZelvoGames::ParseConsentPartnerPages(text.str(), path.string());
    if (!pages) return nullptr;
    return std::make_shared<const ZelvoGames::ConsentPartnerPages>(std::move(*pages));
}

// The dialog template is made even when the partner pages could not be read, so the player can
// still be asked for consent.
void BuildConsentManager(engine::World& world, const std::filesystem::path& dataFolder) {
    auto& manager =
        world.CreateObject("ConsentManager").AddComponent<ZelvoGames::CustomConsentDialogManager>();
    manager.popupTemplate = ConsentDialogPrefab(LoadConsentPartnerPages(dataFolder));
}

ZelvoGames::ConsentBannerHandler& BuildConsentBanner(engine::World& world,
                                                     ZelvoGames::StartMenuHandler& menu) {
    // The banner goes among the menu's laid-out elements when there is a "Layout" child, otherwise
    // directly under the menu. The same parent is searched below for the elements to move, so both
    // must be siblings.
    engine::Transform* layout = menu.transform().Find("Layout");
    engine::Transform& parent = layout != nullptr ? *layout : menu.transform();
    constexpr Vector2 kSize{480.0f, 64.0f};
    GameObject& object = world.CreateObject("ConsentBanner", &parent);
    engine::RectTransform& rect = Rect(object);
    // Anchored to the middle of the parent's top edge, so it keeps its 150 below the top on
    // screens of any height.
    rect.anchorMin = rect.anchorMax = {0.5f, 1.0f};
    rect.anchoredPosition = {0.0f, -150.0f};
    rect.sizeDelta = kSize;
    object.AddComponent<engine::CanvasGroup>();
    auto& banner = object.AddComponent<ZelvoGames::ConsentBannerHandler>();
    engine::Image& face = RoundPanel(world, object.transform(), "Face", {0.5f, 0.5f}, {0.0f, 0.0f},
                                     kSize, engine::kColorWhite);
    face.cornerRadius = kSize.y * 0.5f;
    face.raycastTarget = true;
    // The parts fill the pill's half width of 240 from left to right: the icon from -230 to -180,
    // the caption from -175 to 185, the arrow from 188 to 228. A longer caption has no spare room.
    Label(world, face.transform(), "Icon", {0.5f, 0.5f}, {-205.0f, 0.0f}, {50.0f, 50.0f}, 32,
          kShield, kShieldIcon);
    engine::Text& caption =
        Label(world, face.transform(), "Caption", {0.5f, 0.5f}, {5.0f, 0.0f}, {360.0f, 56.0f}, 28,
              kInk, Word("Some privacy choices are off. Tap to change"));
    caption.SetAlignment(engine::TextAnchor::MiddleCenter);
    // Chevron right (Font Awesome 4.7).
    Label(world, face.transform(), "Arrow", {0.5f, 0.5f}, {208.0f, 0.0f}, {40.0f, 50.0f}, 26,
          kSoftInk, "\uF054");
    // The button is on the face, which takes the touches, while the banner's handler and
    // CanvasGroup are on the object above it.
    auto& button = face.gameObject().AddComponent<engine::Button>();
    button.targetGraphic = face;
    face.gameObject().AddComponent<ZelvoGames::ButtonPressSoundHandler>();
    face.gameObject().AddComponent<ZelvoGames::InputDisabler>();
    const engine::Ref<ZelvoGames::ConsentBannerHandler> self(banner);
    button.onClick.AddListener([self] {
        if (ZelvoGames::ConsentBannerHandler* b = self.Get()) b->OnBannerTap();
    });
    // The banner takes the top of the menu: the logo, the level and the best score step down.
    for (const char* name : {"Logo", "Road", "Best"}) {
        // An element that is not found is left out, so a menu without one of the three still gets
        // its banner.
        if (engine::Transform* moved = parent.Find(name))
            moved->gameObject().AddComponent<ZelvoGames::UIConsentBannerMoveHandler>();
    }
    return banner;
}

void ShowConsentPreview(engine::World& world, int page, const std::filesystem::path& dataFolder) {
    // A viewing scene starts without the loader, so without its consent manager.
    if (ZelvoGames::CustomConsentDialogManager::Instance() == nullptr)
        BuildConsentManager(world, dataFolder);
    // Asked for again because the call above may just have made the manager. If it is still not
    // registered, the preview gives up quietly.
    ZelvoGames::CustomConsentDialogManager* consent =
        ZelvoGames::CustomConsentDialogManager::Instance();
    if (consent == nullptr) return;
    // Page 0 asks for the dialog with true and the others with false. Those two calls serve pages
    // 0 and 2, so only pages 1 and 3 need the jump below.
    consent->ShowConsentDialog(page == 0);
    auto* dialog = world.FindObjectOfType<CustomConsentDialogPopup>();
    // Past this line, 1 means the detail page and every other number the warning page, so a value
    // out of range such as 7 also shows the warning.
    if (dialog == nullptr || page == 0 || page == 2) return;
    // Straight to the page, whatever the stored choices: looking changes nothing stored.
    dialog->nextPage = page == 1 ? dialog->detailPage : dialog->warningPage;
    dialog->OpenNextPage();
}

}  // namespace scenes
