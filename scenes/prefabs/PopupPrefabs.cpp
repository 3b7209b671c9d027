#include "scenes/prefabs/PopupPrefabs.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "core/ButtonPressSoundHandler.h"
#include "core/InputDisabler.h"
#include "engine/render/Texture.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/UiElements.h"
#include "services/CustomConsentDialogManager.h"
#include "ui/Icons.h"
#include "ui/LangMgr.h"
#include "ui/Popup/BlurOnce.h"
#include "ui/Popup/PopupConfirmation.h"
#include "ui/Popup/PopupInputDisabler.h"
#include "ui/Popup/PopupLeaderboard.h"
#include "ui/Popup/PopupLoading.h"
#include "ui/Popup/PopupManager.h"
#include "ui/Popup/PopupRating.h"
#include "ui/Popup/PopupSettings.h"
#include "ui/SettingsPanel.h"
#include "ui/StartMenuButtonsHandler.h"
#include "ui/StartMenuHandler.h"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
namespace Popup = ZelvoGames::Popup;
namespace Icons = ZelvoGames::Icons;

// The popups' palette: a warm white card standing on a darker edge, ink text, a green "yes", a
// grey "no", a dim veil over the game.
const Color kCard(1.0f, 0.99f, 0.96f, 1.0f);
const Color kCardEdge(0.78f, 0.74f, 0.82f, 1.0f);
const Color kInk(0.22f, 0.2f, 0.3f, 1.0f);
const Color kSoftInk(0.45f, 0.43f, 0.52f, 1.0f);
const Color kYes(0.3f, 0.78f, 0.46f, 1.0f);
const Color kYesEdge(0.18f, 0.56f, 0.32f, 1.0f);
const Color kNo(0.66f, 0.66f, 0.72f, 1.0f);
const Color kNoEdge(0.47f, 0.47f, 0.53f, 1.0f);
const Color kVeil(0.05f, 0.04f, 0.1f, 0.6f);
const Color kGem(0.25f, 0.7f, 1.0f, 1.0f);
const Color kOff(0.8f, 0.79f, 0.84f, 1.0f);
const Color kClear(1.0f, 1.0f, 1.0f, 0.0f);
constexpr float kEdgeDepth = 10.0f;  // how far a card or button stands above its edge
constexpr float kCornerRadius = 28.0f;
// The start menu's settings sit below the top bar's level labels.
constexpr float kCornerButtonDrop = 200.0f;
// Sliders (Font Awesome 4.7): the settings popup's opener, told apart from the fold-out's cog.
constexpr std::string_view kSlidersIcon = "\uF1DE";

std::string Word(std::string_view key) {
    return ZelvoGames::LangMgr::Instance().getWord(key);
}

// A rounded shape of the engine's: corners, a lip of `depth` below in a darker tone, a soft
// shadow. (A circle is a square with half its side as radius.)
void Round(engine::Image& image, float radius, float depth, const Color& lip = Color(0.0f)) {
    image.cornerRadius = radius;
    image.depth = depth;
    image.depthColor = lip;
    image.shadowColor = Color(0.1f, 0.05f, 0.2f, 0.2f);
    image.shadowOffset = {0.0f, -6.0f};
    image.shadowSoftness = 16.0f;
}

// The root of a popup template: full screen, with the dim veil as its backdrop (it also takes
// every touch that misses the card) and, optionally, the blurred still under the veil.
template <class T>
T& PopupRoot(engine::World& world, GameObject& root, engine::Ref<engine::Camera> camera = {}) {
    Rect(root).SetStretch();
    if (camera) {
        auto& still =
            world.CreateObject("Still", &root.transform()).AddComponent<engine::RawImage>();
        still.rectTransform()->SetStretch();
        still.raycastTarget = false;
        auto& blur = root.AddComponent<Popup::BlurOnce>();
        blur.image = still;
        blur.cameraList.emplace_back(camera);
    }
    auto& veil = world.CreateObject("Background", &root.transform()).AddComponent<engine::Image>();
    veil.rectTransform()->SetStretch();
    veil.color = kVeil;
    veil.raycastTarget = true;
    T& popup = root.AddComponent<T>();
    popup.background = veil;
    return popup;
}

// The card that scales in: a rounded face on a darker lip, with a soft shadow.
engine::Transform& Card(engine::World& world, GameObject& root, Popup::PopupBase& popup,
                        Vector2 size) {
    GameObject& content = world.CreateObject("Content", &root.transform());
    Rect(content).sizeDelta = size;
    popup.popupContent = content;
    engine::Image& face = Box(world, content.transform(), "Face", size, {0.0f, 0.0f}, kCard);
    Round(face, kCornerRadius, kEdgeDepth, kCardEdge);
    face.shadowColor = Color(0.05f, 0.02f, 0.1f, 0.35f);
    face.shadowOffset = {0.0f, -14.0f};
    face.shadowSoftness = 36.0f;
    face.raycastTarget = true;  // a tap on the card is not a tap beside it
    return face.transform();
}

// A button with depth: its rounded face stands on a darker lip. Presses click and buzz, and a
// second tap right after the first is swallowed.
engine::Button& DepthButton(engine::World& world, engine::Transform& parent, const char* name,
                            std::string_view caption, Vector2 position, Vector2 size,
                            const Color& face, const Color& edge) {
    GameObject& object = world.CreateObject(name, &parent);
    Rect(object).anchoredPosition = position;
    Rect(object).sizeDelta = size;
    engine::Image& top = Box(world, object.transform(), "Face", size, {0.0f, 0.0f}, face);
    Round(top, size.y * 0.3f, kEdgeDepth, edge);
    top.raycastTarget = true;
    auto& button = object.AddComponent<engine::Button>();
    button.targetGraphic = top;
    object.AddComponent<ZelvoGames::ButtonPressSoundHandler>();
    object.AddComponent<ZelvoGames::InputDisabler>();
    // The caption sits on the face, above the lip.
    engine::Text& text =
        Label(world, object.transform(), "Caption", {0.5f, 0.5f}, {0.0f, kEdgeDepth * 0.5f}, size,
              size.y * 0.42f, engine::kColorWhite, caption);
    text.SetBold(true);
    text.SetShadow(Color(0.0f, 0.0f, 0.0f, 0.22f), {0.0f, -3.0f});
    return button;
}

// A labelled on/off switch row: the label on the left, a pill on the right that is green with
// "ON" and its knob on the right while on, grey with "OFF" and the knob on the left while off. The
// animator's "IsActive" drives the look; the whole row is the button.
std::pair<engine::Button*, engine::Animator*> SwitchRow(engine::World& world,
                                                        engine::Transform& parent, const char* name,
                                                        std::string_view icon,
                                                        std::string_view caption, float y) {
    GameObject& row = world.CreateObject(name, &parent);
    Rect(row).anchoredPosition = {0.0f, y};
    Rect(row).sizeDelta = {480.0f, 110.0f};
    engine::Image& hit = Box(world, row.transform(), "Hit", {480.0f, 110.0f}, {0.0f, 0.0f}, kClear);
    hit.raycastTarget = true;
    // The icons differ in width, so each has a column of its own and the words line up.
    Label(world, row.transform(), "Icon", {0.5f, 0.5f}, {-210.0f, 0.0f}, {60.0f, 80.0f}, 44,
          kSoftInk, icon);
    engine::Text& label = Label(world, row.transform(), "Label", {0.5f, 0.5f}, {-30.0f, 0.0f},
                                {300.0f, 80.0f}, 46, kInk, caption);
    label.SetAlignment(engine::TextAnchor::MiddleLeft);

    const Vector2 pill{150.0f, 70.0f};
    const Vector2 at{150.0f, 0.0f};
    // Its lip takes the pill's colour darkened, so it follows the state.
    engine::Image& track = Box(world, row.transform(), "Pill", pill, at, kOff);
    Round(track, pill.y * 0.5f, 6.0f);
    engine::Image& knobOn =
        Box(world, track.transform(), "KnobOn", {56.0f, 56.0f}, {40.0f, 0.0f}, engine::kColorWhite);
    engine::Image& knobOff = Box(world, track.transform(), "KnobOff", {56.0f, 56.0f},
                                 {-40.0f, 0.0f}, engine::kColorWhite);
    knobOn.cornerRadius = knobOff.cornerRadius = 28.0f;
    engine::Text& on = Label(world, track.transform(), "On", {0.5f, 0.5f}, {-28.0f, 0.0f},
                             {70.0f, 60.0f}, 32, engine::kColorWhite, Word("ON"));
    engine::Text& off = Label(world, track.transform(), "Off", {0.5f, 0.5f}, {28.0f, 0.0f},
                              {70.0f, 60.0f}, 32, engine::kColorWhite, Word("OFF"));

    auto& button = row.AddComponent<engine::Button>();
    button.targetGraphic = hit;
    row.AddComponent<ZelvoGames::ButtonPressSoundHandler>();
    row.AddComponent<ZelvoGames::InputDisabler>();
    auto& animator = row.AddComponent<engine::Animator>();
    const char* active = Popup::PopupSettings::kActiveParameter;
    animator.AddBool(active, false);
    animator.looks.push_back({active, track, kOff, kYes, {}, {}});
    animator.looks.push_back({active, knobOn, kClear, engine::kColorWhite, {}, {}});
    animator.looks.push_back({active, knobOff, engine::kColorWhite, kClear, {}, {}});
    animator.looks.push_back({active, on, kClear, engine::kColorWhite, {}, {}});
    animator.looks.push_back({active, off, engine::kColorWhite, kClear, {}, {}});
    return {&button, &animator};
}

engine::Text& Title(engine::World& world, engine::Transform& card, std::string_view text, float y) {
    engine::Text& title =
        Label(world, card, "Title", {0.5f, 0.5f}, {0.0f, y}, {560.0f, 90.0f}, 60, kInk, text);
    title.SetBold(true);
    return title;
}

// A gem: a tilted square in the gem blue.
engine::Text& IconMark(engine::World& world, engine::Transform& parent, std::string_view icon,
                       Vector2 position, float size, const Color& color) {
    return Label(world, parent, "Icon", {0.5f, 0.5f}, position, {size * 1.4f, size * 1.4f}, size,
                 color, icon);
}

}  // namespace

engine::Prefab InputBlockerPopupPrefab() {
    return engine::Prefab::Of<Popup::PopupInputDisabler>("InputBlocker", [](GameObject& root) {
        Rect(root).SetStretch();
        // Clear, but a raycast target over everything: the touches land here and stop.
        auto& catcher = root.AddComponent<engine::Image>();
        catcher.color = kClear;
        catcher.raycastTarget = true;
        root.AddComponent<Popup::PopupInputDisabler>();
    });
}

engine::Prefab SettingsPopupPrefab(engine::Ref<engine::Camera> camera) {
    return engine::Prefab::Of<Popup::PopupSettings>("SettingsPopup", [camera](GameObject& root) {
        engine::World& world = root.world();
        auto& popup = PopupRoot<Popup::PopupSettings>(world, root, camera);
        engine::Transform& card = Card(world, root, popup, {600.0f, 560.0f});
        Title(world, card, Word("SETTINGS"), 200.0f);
        Box(world, card, "Rule", {480.0f, 4.0f}, {0.0f, 140.0f}, kCardEdge);
        const engine::Ref<Popup::PopupSettings> self(popup);
        auto [sound, soundAnimator] =
            SwitchRow(world, card, "Sound", Icons::SoundOn, Word("SOUND"), 60.0f);
        sound->onClick.AddListener([self] {
            if (auto* p = self.Get()) p->OnSoundButtonTap();
        });
        popup.soundButtonAnimator = *soundAnimator;
        auto [haptic, hapticAnimator] =
            SwitchRow(world, card, "Haptics", Icons::Haptics, Word("HAPTICS"), -60.0f);
        haptic->onClick.AddListener([self] {
            if (auto* p = self.Get()) p->OnHapticTouchTap();
        });
        popup.hapticButtonAnimator = *hapticAnimator;
        // Opens the privacy choices on their settings page. Init hides it: the choices are
        // offered by the start screen's banner while one is refused.
        engine::Button& consent = DepthButton(world, card, "Consent", Word("PRIVACY"),
                                              {0.0f, -190.0f}, {320.0f, 100.0f}, kNo, kNoEdge);
        consent.onClick.AddListener([] {
            if (auto* manager = ZelvoGames::CustomConsentDialogManager::Instance())
                manager->ShowConsentDialog(false);
        });
        popup.consentButton = consent.gameObject();
        engine::Button& close = DepthButton(world, card, "Close", Word("CLOSE"), {0.0f, -190.0f},
                                            {320.0f, 100.0f}, kYes, kYesEdge);
        close.onClick.AddListener([self] {
            if (auto* p = self.Get()) p->OnSettingsClosed();
        });
    });
}

engine::Prefab ConfirmationPopupPrefab() {
    return engine::Prefab::Of<Popup::PopupConfirmation>("ConfirmationPopup", [](GameObject& root) {
        engine::World& world = root.world();
        auto& popup = PopupRoot<Popup::PopupConfirmation>(world, root);
        engine::Transform& card = Card(world, root, popup, {600.0f, 640.0f});
        Title(world, card, Word("ALERT"), 240.0f);
        Box(world, card, "Halo", {210.0f, 210.0f}, {0.0f, 70.0f}, Color(0.93f, 0.92f, 0.97f, 1.0f))
            .cornerRadius = 105.0f;
        engine::Image& icon =
            Box(world, card, "Icon", {170.0f, 170.0f}, {0.0f, 70.0f}, engine::kColorWhite);
        icon.preserveAspect = true;
        popup.icon = icon;
        engine::Text& price =
            Label(world, card, "Price", {0.5f, 0.5f}, {90.0f, -85.0f}, {240.0f, 80.0f}, 56, kInk);
        price.SetAlignment(engine::TextAnchor::MiddleLeft);
        price.SetBold(true);
        popup.zelvoAmountText = price;
        IconMark(world, card, Icons::Gem, {-60.0f, -85.0f}, 48.0f, kGem);
        const engine::Ref<Popup::PopupConfirmation> self(popup);
        engine::Button& buy = DepthButton(world, card, "Confirm", Word("BUY"), {130.0f, -220.0f},
                                          {230.0f, 100.0f}, kYes, kYesEdge);
        buy.onClick.AddListener([self] {
            if (auto* p = self.Get()) p->OnConfirmButtonClick();
        });
        engine::Button& cancel = DepthButton(world, card, "Cancel", Word("CANCEL"),
                                             {-130.0f, -220.0f}, {230.0f, 100.0f}, kNo, kNoEdge);
        cancel.onClick.AddListener([self] {
            if (auto* p = self.Get()) p->OnCloseButtonClick();
        });
    });
}

engine::Prefab LoadingPopupPrefab() {
    return engine::Prefab::Of<Popup::PopupLoading>("LoadingPopup", [](GameObject& root) {
        engine::World& world = root.world();
        auto& popup = PopupRoot<Popup::PopupLoading>(world, root);
        engine::Transform& card = Card(world, root, popup, {460.0f, 300.0f});
        Label(world, card, "Caption", {0.5f, 0.5f}, {0.0f, -70.0f}, {420.0f, 70.0f}, 44, kInk,
              Word("Loading Content"));
        // Three dots that swell in turn.
        for (int i = 0; i < 3; ++i) {
            engine::Image& dot = Box(world, card, "Dot", {44.0f, 44.0f},
                                     {-70.0f + 70.0f * static_cast<float>(i), 40.0f}, kGem);
            dot.cornerRadius = 22.0f;
            dot.transform().SetLocalScale(engine::Vector3(0.6f));
            world.tweens()
                .Scale(dot.gameObject(), engine::Vector3(1.0f), 0.4f)
                .SetDelay(0.15f * static_cast<float>(i))
                .SetEase(engine::EaseType::InOutSine)
                .SetLoops(-1, engine::LoopType::Yoyo)
                .SetUnscaled();
        }
    });
}

engine::Prefab RatingPopupPrefab() {
    return engine::Prefab::Of<Popup::PopupRating>("RatingPopup", [](GameObject& root) {
        engine::World& world = root.world();
        auto& popup = PopupRoot<Popup::PopupRating>(world, root);
        engine::Transform& card = Card(world, root, popup, {600.0f, 600.0f});
        Title(world, card, Word("Enjoying the game?"), 210.0f);
        Label(world, card, "Ask", {0.5f, 0.5f}, {0.0f, 120.0f}, {520.0f, 60.0f}, 34, kSoftInk,
              Word("Rate us"));
        for (int i = 0; i < 5; ++i) {
            IconMark(world, card, Icons::Star, {-160.0f + 80.0f * static_cast<float>(i), 20.0f},
                     60.0f, Color(1.0f, 0.74f, 0.15f, 1.0f));
        }
        const engine::Ref<Popup::PopupRating> self(popup);
        engine::Button& ok = DepthButton(world, card, "Ok", Word("OK"), {0.0f, -110.0f},
                                         {380.0f, 100.0f}, kYes, kYesEdge);
        ok.onClick.AddListener([self] {
            if (auto* p = self.Get()) p->OnOkPressed();
        });
        engine::Button& later = DepthButton(world, card, "NoThanks", Word("No Thanks"),
                                            {0.0f, -225.0f}, {380.0f, 90.0f}, kNo, kNoEdge);
        later.onClick.AddListener([self] {
            if (auto* p = self.Get()) p->OnNoThanksPressed();
        });
    });
}

engine::Prefab LeaderboardPopupPrefab() {
    return engine::Prefab::Of<Popup::PopupLeaderboard>("LeaderboardPopup", [](GameObject& root) {
        engine::World& world = root.world();
        auto& popup = PopupRoot<Popup::PopupLeaderboard>(world, root);
        constexpr int kRows = 10;
        constexpr float kRowHeight = 58.0f;
        constexpr float kRowGap = 6.0f;
        constexpr float kRowWidth = 480.0f;
        constexpr float kFirstRowY = 280.0f;
        engine::Transform& card = Card(world, root, popup, {600.0f, 1100.0f});
        IconMark(world, card, Icons::Trophy, {0.0f, 470.0f}, 64.0f,
                 Color(1.0f, 0.74f, 0.15f, 1.0f));
        Title(world, card, Word("BEST SCORES"), 385.0f);
        Box(world, card, "Rule", {kRowWidth, 4.0f}, {0.0f, 327.0f}, kCardEdge);
        // The best run is a gold row with dark ink; the others sit quietly on a pale lilac, and
        // places not yet taken are fainter still.
        popup.bestRowColor = Color(1.0f, 0.84f, 0.36f, 1.0f);
        popup.rowColor = Color(0.95f, 0.94f, 0.98f, 1.0f);
        popup.openRowColor = Color(0.95f, 0.94f, 0.98f, 0.45f);
        for (int i = 0; i < kRows; ++i) {
            const float y = kFirstRowY - static_cast<float>(i) * (kRowHeight + kRowGap);
            engine::Image& back =
                Box(world, card, "Row", {kRowWidth, kRowHeight}, {0.0f, y}, popup.rowColor);
            back.cornerRadius = kRowHeight * 0.5f;
            const bool best = i == 0;
            engine::Text& rank =
                Label(world, back.transform(), "Rank", {0.5f, 0.5f}, {-185.0f, 0.0f},
                      {80.0f, kRowHeight}, best ? 38.0f : 34.0f, best ? kInk : kSoftInk);
            rank.SetBold(true);
            engine::Text& score =
                Label(world, back.transform(), "Score", {0.5f, 0.5f}, {40.0f, 0.0f},
                      {340.0f, kRowHeight}, best ? 40.0f : 36.0f, kInk);
            score.SetAlignment(engine::TextAnchor::MiddleRight);
            score.SetBold(best);
            popup.rows.push_back({back, rank, score});
        }
        // With nothing to list, a large soft chart stands where the rows would be.
        GameObject& empty = world.CreateObject("Empty", &card);
        Rect(empty).sizeDelta = {kRowWidth, 400.0f};
        IconMark(world, empty.transform(), Icons::Leaderboard, {0.0f, 50.0f}, 150.0f, kOff);
        Label(world, empty.transform(), "Caption", {0.5f, 0.5f}, {0.0f, -110.0f},
              {kRowWidth, 80.0f}, 40, kSoftInk, Word("No scores yet"));
        popup.emptyLine = empty;
        const engine::Ref<Popup::PopupLeaderboard> self(popup);
        engine::Button& close = DepthButton(world, card, "Close", Word("CLOSE"), {0.0f, -430.0f},
                                            {320.0f, 100.0f}, kYes, kYesEdge);
        close.onClick.AddListener([self] {
            if (auto* p = self.Get()) p->OnCloseButtonPressed();
        });
    });
}

void ShowLeaderboardPreview(engine::World& world) {
    Popup::PopupManager* popups = Popup::PopupManager::Instance();
    if (popups == nullptr) return;
    GameObject& copy = engine::Instantiate(world, LeaderboardPopupPrefab());
    auto* popup = copy.GetComponent<Popup::PopupLeaderboard>();
    if (popup == nullptr) return;
    popups->Show(*popup, 0.0f, false);
    const int scores[] = {18450, 12020, 9875, 7410, 5230, 3360, 2210, 1085, 640, 95};
    popup->Init(scores);
}

namespace {

// A round corner button with an icon.
engine::Button& CornerButton(engine::World& world, engine::Transform& parent, const char* name,
                             Vector2 anchor, Vector2 position, std::string_view caption) {
    GameObject& object = world.CreateObject(name, &parent);
    engine::RectTransform& rect = Rect(object);
    rect.anchorMin = rect.anchorMax = anchor;
    rect.anchoredPosition = position;
    rect.sizeDelta = {96.0f, 96.0f};
    engine::Image& edge =
        Box(world, object.transform(), "Edge", {96.0f, 96.0f}, {0.0f, -7.0f}, kCardEdge);
    Round(edge, 48.0f, 0.0f);
    // The button is a child, so a turn of it (the gear's) leaves the edge below in place.
    engine::Image& face =
        Box(world, object.transform(), "Face", {96.0f, 96.0f}, {0.0f, 0.0f}, engine::kColorWhite);
    face.cornerRadius = 48.0f;
    face.raycastTarget = true;
    Label(world, face.transform(), "Mark", {0.5f, 0.5f}, {0.0f, 0.0f}, {96.0f, 96.0f}, 52, kInk,
          caption);
    auto& button = face.gameObject().AddComponent<engine::Button>();
    button.targetGraphic = face;
    face.gameObject().AddComponent<ZelvoGames::ButtonPressSoundHandler>();
    face.gameObject().AddComponent<ZelvoGames::InputDisabler>();
    return button;
}

// The settings fold-out of the start menu: the gear in the top left corner, the bar sliding out
// to its right with the panel's sound switch and the haptics switch.
void BuildSettingsFoldOut(engine::World& world, engine::Transform& menu) {
    GameObject& object = world.CreateObject("SettingsPanel", &menu);
    engine::RectTransform& rect = Rect(object);
    rect.anchorMin = rect.anchorMax = {0.0f, 1.0f};
    rect.anchoredPosition = {80.0f, -kCornerButtonDrop};
    rect.sizeDelta = {96.0f, 96.0f};
    auto& panel = object.AddComponent<ZelvoGames::SettingsPanel>();

    engine::Image& bar =
        Box(world, object.transform(), "Bar", {0.0f, 76.0f}, {40.0f, 0.0f}, engine::kColorWhite);
    Round(bar, 38.0f, 0.0f);
    bar.rectTransform()->pivot = {0.0f, 0.5f};
    panel.background = *bar.rectTransform();

    const auto toggle = [&](const char* name, std::string_view caption, float x) {
        engine::Image& look = Box(world, bar.transform(), name, {0.0f, 0.0f}, {x, 0.0f}, kOff);
        look.raycastTarget = true;
        look.rectTransform()->anchorMin = look.rectTransform()->anchorMax = {0.0f, 0.5f};
        look.cornerRadius = 14.0f;
        Label(world, look.transform(), "Mark", {0.5f, 0.5f}, {0.0f, 0.0f}, {52.0f, 52.0f}, 32,
              engine::kColorWhite, caption);
        auto& button = look.gameObject().AddComponent<engine::Button>();
        button.targetGraphic = look;
        look.gameObject().AddComponent<ZelvoGames::ButtonPressSoundHandler>();
        look.gameObject().AddComponent<ZelvoGames::InputDisabler>();
        auto& animator = look.gameObject().AddComponent<engine::Animator>();
        animator.AddBool(ZelvoGames::SettingsPanel::kActiveParameter, false);
        animator.looks.push_back(
            {ZelvoGames::SettingsPanel::kActiveParameter, look, kOff, kYes, {}, {}});
        look.gameObject().SetActive(false);
        return std::pair<engine::Button*, engine::Animator*>{&button, &animator};
    };
    const engine::Ref<ZelvoGames::SettingsPanel> self(panel);
    auto [sound, soundAnimator] = toggle("SoundToggle", Icons::SoundOn, 95.0f);
    sound->onClick.AddListener([self] {
        if (auto* p = self.Get()) p->OnMusicButtonTap();
    });
    panel.gameCenterButton = *sound->gameObject().GetComponent<engine::RectTransform>();
    panel.soundButtonAnimator = *soundAnimator;
    auto [haptic, hapticAnimator] = toggle("HapticToggle", Icons::Haptics, 155.0f);
    haptic->onClick.AddListener([self] {
        if (auto* p = self.Get()) p->OnHapticButtonTap();
    });
    panel.hapticButton = *haptic->gameObject().GetComponent<engine::RectTransform>();
    panel.hapticButtonAnimator = *hapticAnimator;

    engine::Button& gear = CornerButton(world, object.transform(), "Gear", {0.5f, 0.5f},
                                        {0.0f, 0.0f}, Icons::Settings);
    gear.onClick.AddListener([self] {
        if (auto* p = self.Get()) p->OnSettingsButtonTap();
    });
    panel.settingsButton = gear;
}

}  // namespace

void BuildPopups(engine::World& world, ZelvoGames::GameManager& manager) {
    // Its own canvas, drawn (and hit) over every screen of the scene.
    auto& canvas = world.CreateObject("PopupCanvas").AddComponent<engine::Canvas>();
    canvas.sortingOrder = 100;
    GameObject& popups = world.CreateObject("Popups", &canvas.transform());
    Rect(popups).SetStretch();
    popups.AddComponent<Popup::PopupManager>();

    manager.popupInputDisabler = InputBlockerPopupPrefab();
    manager.ratingPopupTemplate = RatingPopupPrefab();

    ZelvoGames::StartMenuHandler* menu = manager.startMenuHandler.Get();
    if (menu == nullptr) return;
    // Both settings places pop in and out with the start menu as its settings button.
    // They sit in the menu's fitted layout, beside its gem counter.
    engine::Transform* layout = menu->transform().Find("Layout");
    GameObject& settings =
        world.CreateObject("Settings", layout != nullptr ? layout : &menu->transform());
    Rect(settings).SetStretch();
    menu->settingsButton = settings;
    engine::Transform& menuRoot = settings.transform();
    BuildSettingsFoldOut(world, menuRoot);
    // The menu's settings button opens the settings popup through the menu's button actions.
    auto* buttons = menu->gameObject().GetComponent<ZelvoGames::StartMenuButtonsHandler>();
    if (buttons == nullptr) return;
    buttons->settingsPopupTemplate = SettingsPopupPrefab(manager.bgCamera);
    engine::Button& button = CornerButton(world, menuRoot, "SettingsButton", {1.0f, 1.0f},
                                          {-80.0f, -kCornerButtonDrop}, kSlidersIcon);
    const engine::Ref<ZelvoGames::StartMenuButtonsHandler> self(*buttons);
    button.onClick.AddListener([self] {
        if (auto* h = self.Get()) h->OnSettingsButtonTap();
    });
}

void ShowConfirmationPreview(engine::World& world) {
    Popup::PopupManager* popups = Popup::PopupManager::Instance();
    if (popups == nullptr) return;
    GameObject& copy = engine::Instantiate(world, ConfirmationPopupPrefab());
    auto* popup = copy.GetComponent<Popup::PopupConfirmation>();
    if (popup == nullptr) return;
    popup->Price = 250;
    popup->Icon = engine::Texture::White();
    if (engine::Image* icon = popup->icon.Get()) {
        icon->color = Color(1.0f, 0.42f, 0.5f, 1.0f);
        icon->cornerRadius = 85.0f;  // a ball
    }
    popups->Show(*popup, 0.0f, false);
    popup->Init();
}

void ShowSettingsPreview(engine::World& world) {
    // Through the menu's own button action, as a tap on it would.
    if (auto* buttons = world.FindObjectOfType<ZelvoGames::StartMenuButtonsHandler>()) {
        buttons->OnSettingsButtonTap();
    }
}

void ShowPopupPreview(engine::World& world, const engine::Prefab& prefab) {
    Popup::PopupManager* popups = Popup::PopupManager::Instance();
    if (popups == nullptr) return;
    GameObject& copy = engine::Instantiate(world, prefab);
    if (auto* popup = copy.GetComponent<Popup::PopupBase>()) popups->Show(*popup, 0.0f, false);
}

}  // namespace scenes
