#include "scenes/RunScreensBuilder.h"

#include <memory>
#include <string>

#include "economy/ZGUserDataManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/ExtraGemsBuilder.h"
#include "scenes/GameOverScreenBuilder.h"
#include "scenes/PlayLook.h"
#include "scenes/StoreBadgeBuilder.h"
#include "scenes/UiElements.h"
#include "services/AdsManagerInfo.h"
#include "services/GameServicesManager.h"
#include "ui/Icons.h"
#include "ui/LangMgr.h"
#include "ui/RunScreens.h"
#include "ui/ScreenSizeHandler.h"
#include "ui/StartMenuButtonsHandler.h"
#include "ui/TopBarHandler.h"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using ZelvoGames::GameManager;

engine::Image& Panel(engine::World& world, engine::Transform& parent, const char* name,
                     const Color& color) {
    auto& image = world.CreateObject(name, &parent).AddComponent<engine::Image>();
    image.rectTransform()->SetStretch();
    image.color = color;
    image.raycastTarget = false;
    return image;
}

// [SECTION] The looks of the run's own screens: top bar, start menu, bullseye flash, finish panel.

const Color kInk(0.22f, 0.2f, 0.3f, 1.0f);
const Color kGold(1.0f, 0.62f, 0.1f, 1.0f);
const Color kGem(0.2f, 0.62f, 0.95f, 1.0f);
const Color kCard(1.0f, 1.0f, 1.0f, 0.96f);
const Color kGroove(0.86f, 0.84f, 0.8f, 1.0f);
// Two marks of the icon font that the shared table does not name.
constexpr std::string_view kSwipe = "\uF07E";  // left and right arrows
constexpr std::string_view kDot = "\uF111";    // a filled circle

namespace Icons = ZelvoGames::Icons;

engine::Text& Bold(engine::Text& text) {
    text.SetBold(true);
    return text;
}

engine::Text& Icon(engine::World& world, engine::Transform& parent, const char* name,
                   Vector2 anchor, Vector2 position, float size, const Color& color,
                   std::string_view glyphText) {
    return Label(world, parent, name, anchor, position, {size * 1.3f, size * 1.3f}, size, color,
                 glyphText);
}

// The gem balance for a counter, and its changes sent to `listener` while `owner` lives.
template <class Owner>
void ListenToGems(Owner& owner, void (Owner::*listener)(double)) {
    owner.gemBalance = [] {
        const ZelvoGames::ZGUserDataManager* data = ZelvoGames::ZGUserDataManager::Instance();
        return data != nullptr ? data->Currency() : 0.0;
    };
    ZelvoGames::ZGUserDataManager* data = ZelvoGames::ZGUserDataManager::Instance();
    if (data == nullptr) return;
    const engine::Ref<Owner> self(owner);
    data->OnCurrencyUpdate.AddListener(owner, [self, listener](double balance) {
        if (Owner* o = self.Get()) (o->*listener)(balance);
    });
}

// A stretched area under `parent` that keeps the design's 1334 units of height on a taller canvas
// (`root`'s), centred, so what is laid out in it keeps its spacing.
engine::Transform& FittedArea(engine::World& world, engine::Transform& parent,
                              engine::Transform& root) {
    GameObject& area = world.CreateObject("Layout", &parent);
    area.AddComponent<engine::RectTransform>().SetStretch();
    area.AddComponent<ZelvoGames::ScreenSizeHandler>().mainCanvas =
        *root.gameObject().GetComponent<engine::RectTransform>();
    return area.transform();
}

// An empty element of `size` that groups an icon with its text, so both pop together.
GameObject& Group(engine::World& world, engine::Transform& parent, const char* name, Vector2 anchor,
                  Vector2 position, Vector2 size) {
    GameObject& group = world.CreateObject(name, &parent);
    auto& rect = group.AddComponent<engine::RectTransform>();
    rect.anchorMin = rect.anchorMax = anchor;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return group;
}

engine::Image& Block(engine::World& world, engine::Transform& parent, const char* name,
                     Vector2 anchor, Vector2 position, Vector2 size, const Color& color) {
    auto& image = world.CreateObject(name, &parent).AddComponent<engine::Image>();
    image.rectTransform()->anchorMin = image.rectTransform()->anchorMax = anchor;
    image.rectTransform()->anchoredPosition = position;
    image.rectTransform()->sizeDelta = size;
    image.color = color;
    image.raycastTarget = false;
    return image;
}

// A square rounded key with an icon, in the key's colour on white.
engine::Button& IconButton(engine::World& world, engine::Transform& parent, const char* name,
                           Vector2 position, std::string_view glyphText, const Color& color) {
    return RoundButton(world, parent, name, glyphText, position, {120, 120}, color, 60);
}

// The gem icon and a count, right-aligned against the parent's top right corner.
engine::Text& GemCounter(engine::World& world, GameObject& group) {
    Icon(world, group.transform(), "Icon", {1.0f, 0.5f}, {-30, 0}, 40, kGem, Icons::Gem);
    engine::Text& count = Bold(
        Label(world, group.transform(), "Count", {1.0f, 0.5f}, {-150, 0}, {160, 60}, 40, kInk));
    count.SetAlignment(engine::TextAnchor::MiddleRight);
    // A long balance grows to the left on one line.
    count.SetHorizontalOverflow(engine::HorizontalWrapMode::Overflow);
    // It reads over the road and over a developer's picture behind it.
    OverRoad(count, kLightOutline);
    return count;
}

ZelvoGames::TopBarHandler& BuildTopBar(engine::World& world, engine::Transform& root) {
    ZelvoGames::LangMgr& words = ZelvoGames::LangMgr::Instance();
    GameObject& barObject = world.CreateObject("TopBar", &root);
    barObject.AddComponent<engine::RectTransform>().SetStretch();
    auto& bar = barObject.AddComponent<ZelvoGames::TopBarHandler>();
    bar.canvasGroup = barObject.AddComponent<engine::CanvasGroup>();
    // The top row stands on a strip hung from the top edge: on a phone more than twice as tall
    // as wide the strip grows down by its size difference, and the row with it, clear of a notch.
    GameObject& strip = world.CreateObject("Top", &barObject.transform());
    auto& stripRect = strip.AddComponent<engine::RectTransform>();
    stripRect.anchorMin = {0.0f, 1.0f};
    stripRect.anchorMax = {1.0f, 1.0f};
    stripRect.pivot = {0.5f, 1.0f};
    stripRect.sizeDelta = {0.0f, 0.0f};
    strip.AddComponent<ZelvoGames::IPhoneXUIHandler>();
    engine::Transform& top = strip.transform();

    // The road numbers stand over the ends of the bar, the marker rides on it.
    bar.currentRoadText =
        Bold(Label(world, top, "CurrentRoad", {0.5f, 0.0f}, {-196, -62}, {200, 50}, 30, kInk));
    bar.currentRoadText->SetAlignment(engine::TextAnchor::MiddleLeft);
    bar.nextRoadText =
        Bold(Label(world, top, "NextRoad", {0.5f, 0.0f}, {196, -62}, {200, 50}, 30, kInk));
    bar.nextRoadText->SetAlignment(engine::TextAnchor::MiddleRight);
    // The marker's run is fixed in the bar's own units; the frame sizes the whole bar to fit
    // between the road numbers' outer edges on the narrowest screens.
    GameObject& frame = Group(world, top, "BarFrame", {0.5f, 0.0f}, {0, -108}, {652, 20});
    frame.transform().SetLocalScale(engine::Vector3(0.84f, 0.84f, 1.0f));
    GameObject& stick = Group(world, frame.transform(), "Bar", {0.5f, 0.5f}, {0, 0}, {652, 20});
    bar.topMenuStick = stick;
    Block(world, stick.transform(), "Groove", {0.5f, 0.5f}, {0, 0}, {652, 20}, kGroove);
    auto& fill = Block(world, stick.transform(), "Fill", {0.5f, 0.5f}, {0, 0}, {652, 20},
                       engine::kColorWhite);
    fill.type = engine::Image::Type::Filled;
    fill.fillAmount = 0.0f;
    bar.topMenuStickFill = fill;
    bar.startingPoint =
        Icon(world, stick.transform(), "Start", {0.5f, 0.5f}, {-326, 0}, 40, kInk, kDot);
    bar.endingPointCenter =
        Icon(world, stick.transform(), "End", {0.5f, 0.5f}, {326, 0}, 40, kInk, kDot);
    GameObject& marker =
        Group(world, stick.transform(), "Marker", {0.5f, 0.5f}, {-326, 0}, {44, 44});
    bar.barTPos = marker.GetComponent<engine::RectTransform>();
    Icon(world, marker.transform(), "Rim", {0.5f, 0.5f}, {0, 0}, 44, engine::kColorWhite, kDot);
    bar.topMenuBall = Icon(world, marker.transform(), "Ball", {0.5f, 0.5f}, {0, 0}, 32, kInk, kDot);

    GameObject& gems = Group(world, top, "Gems", {1.0f, 0.0f}, {-150, -180}, {260, 70});
    bar.zelvoGroup = gems;
    bar.zelvoText = GemCounter(world, gems);
    ListenToGems(bar, &ZelvoGames::TopBarHandler::OnCurrencyUpdate);
    bar.currentScoreText =
        Bold(Label(world, top, "Score", {0.5f, 0.0f}, {0, -196}, {400, 110}, 88, kInk));
    for (GameObject* element : {&bar.currentRoadText->gameObject(), &bar.nextRoadText->gameObject(),
                                &stick, &gems, &bar.currentScoreText->gameObject()})
        bar.uiElements.emplace_back(*element);

    // The word sits in a holder that grows with the streak while the word itself pops.
    GameObject& praise =
        Group(world, barObject.transform(), "PraiseHolder", {0.5f, 0.5f}, {0, 330}, {700, 110});
    bar.perfectTextHolder = praise;
    bar.perfectText = Bold(
        Label(world, praise.transform(), "Praise", {0.5f, 0.5f}, {0, 0}, {700, 110}, 72, kInk));
    bar.perfectText->transform().SetLocalScale(engine::kVectorZero);
    bar.pointsText = Bold(
        Label(world, barObject.transform(), "Points", {0.5f, 0.5f}, {0, 226}, {400, 70}, 48, kInk));
    bar.pointsText->transform().SetLocalScale(engine::kVectorZero);

    bar.taptoStart = Bold(Label(world, barObject.transform(), "TapToStart", {0.5f, 0.0f}, {0, 300},
                                {700, 100}, 60, kInk, words.getWord("TOUCH TO START")));
    GameObject& hint =
        Group(world, barObject.transform(), "Tutorial", {0.5f, 0.0f}, {0, 440}, {300, 120});
    Icon(world, hint.transform(), "Swipe", {0.5f, 0.5f}, {0, 30}, 56, kInk, kSwipe);
    Icon(world, hint.transform(), "Hand", {0.5f, 0.5f}, {0, -30}, 64, kInk, Icons::Tap);
    hint.transform().SetLocalScale(engine::kVectorZero);
    bar.tutorialsBar = hint;

    // The texts over the road read on every road colour.
    OverRoad(*bar.currentScoreText, kLightOutline);
    bar.perfectText->color = kPraiseTextColor;
    OverRoad(*bar.perfectText, kDarkOutline);
    OverRoad(*bar.pointsText, kLightOutline);
    OverRoad(*bar.taptoStart, kLightOutline);
    return bar;
}

ZelvoGames::StartMenuHandler& BuildStartMenu(engine::World& world, engine::Transform& root,
                                             ZelvoGames::TopBarHandler& bar) {
    ZelvoGames::LangMgr& words = ZelvoGames::LangMgr::Instance();
    GameObject& menuObject = world.CreateObject("StartMenu", &root);
    menuObject.AddComponent<engine::RectTransform>().SetStretch();
    auto& menu = menuObject.AddComponent<ZelvoGames::StartMenuHandler>();
    menu.topBarHandler = bar;
    // A light veil over the waiting scene; it fades when the run starts.
    menu.background =
        Panel(world, menuObject.transform(), "Background", Color(1.0f, 0.99f, 0.94f, 0.55f));
    // The menu itself keeps the design's height on taller screens; the veil covers them whole.
    engine::Transform& layout = FittedArea(world, menuObject.transform(), root);
    auto& buttons = menuObject.AddComponent<ZelvoGames::StartMenuButtonsHandler>();
    const engine::Ref<ZelvoGames::StartMenuButtonsHandler> handler(buttons);
    buttons.addInsertScreenAds = [](const char* placement) {
        if (auto* bridge = ZelvoGames::AdsManagerInfo::Instance())
            bridge->AddInsertScreenAds([] {}, placement);
    };
    buttons.showLeaderboard = [] {
        if (auto* services = ZelvoGames::GameServicesManager::Instance())
            services->ShowLeaderboard();
    };

    // The settings places are the popups' (scenes/prefabs/PopupPrefabs.cpp); they hand the
    // start menu its settings button.

    GameObject& gems = Group(world, layout, "Gems", {1.0f, 1.0f}, {-150, -90}, {260, 70});
    menu.zelvoGroup = gems;
    menu.zelvoAmountText = GemCounter(world, gems);
    ListenToGems(menu, &ZelvoGames::StartMenuHandler::UpdateCurrency);

    // The logo: the name in two bold lines, the second in the gold of the rings.
    GameObject& logo = Group(world, layout, "Logo", {0.5f, 0.5f}, {0, 400}, {640, 260});
    Title(world, logo.transform(), "Ring", {0.5f, 0.5f}, {0, 58}, {640, 130}, 128,
          engine::kColorWhite, "RING");
    Title(world, logo.transform(), "Leap", {0.5f, 0.5f}, {0, -62}, {640, 130}, 128, kGold, "LEAP");
    menu.Logo = logo;

    GameObject& road = Group(world, layout, "Road", {0.5f, 0.5f}, {0, 190}, {420, 90});
    Icon(world, road.transform(), "Icon", {0.5f, 0.5f}, {-95, 0}, 52, kInk, Icons::Road);
    menu.highLevel =
        Bold(Label(world, road.transform(), "Text", {0.5f, 0.5f}, {95, 0}, {280, 90}, 60, kInk));
    menu.highLevel->SetAlignment(engine::TextAnchor::MiddleLeft);
    menu.roadIcon = road;

    GameObject& best = Group(world, layout, "Best", {0.5f, 0.5f}, {0, 105}, {420, 70});
    Icon(world, best.transform(), "Icon", {0.5f, 0.5f}, {-95, 0}, 40, kGold, Icons::Trophy);
    menu.HighScoreText =
        Bold(Label(world, best.transform(), "Text", {0.5f, 0.5f}, {30, 0}, {220, 70}, 44, kInk));
    menu.HighScoreText->SetAlignment(engine::TextAnchor::MiddleLeft);
    menu.HighScoreText->rectTransform()->anchoredPosition = {70, 0};
    menu.bestScoreIcon = best;

    GameObject& hint = Group(world, layout, "Tutorial", {0.5f, 0.0f}, {0, 470}, {300, 140});
    Icon(world, hint.transform(), "Swipe", {0.5f, 0.5f}, {0, 34}, 56, kInk, kSwipe);
    Icon(world, hint.transform(), "Hand", {0.5f, 0.5f}, {0, -34}, 64, kInk, Icons::Tap);
    menu.tutorial = hint;

    menu.tapToStart = Bold(Label(world, layout, "TouchToStart", {0.5f, 0.0f}, {0, 320}, {700, 110},
                                 68, kInk, words.getWord("TOUCH TO START")));

    GameObject& row = Group(world, layout, "MenuButtons", {0.5f, 0.0f}, {0, 140}, {300, 120});
    engine::Button& store =
        IconButton(world, row.transform(), "StoreButton", {-80, 0}, Icons::Store, kGem);
    store.onClick.AddListener([handler] {
        if (auto* h = handler.Get()) h->OnStoreButtonTap();
    });
    BuildStoreBadge(world, store.gameObject());
    engine::Button& leaders =
        IconButton(world, row.transform(), "LeaderboardButton", {80, 0}, Icons::Leaderboard, kGold);
    leaders.onClick.AddListener([handler] {
        if (auto* h = handler.Get()) h->OnLeaderboardButtonTap();
    });
    menu.menuButtons = row;

    for (engine::Text* text :
         {menu.highLevel.Get(), menu.HighScoreText.Get(), menu.tapToStart.Get()})
        OverRoad(*text, kLightOutline);
    return menu;
}

ZelvoGames::BullseyePanelHandler& BuildBullseyePanel(engine::World& world,
                                                     engine::Transform& root) {
    ZelvoGames::LangMgr& words = ZelvoGames::LangMgr::Instance();
    GameObject& panelObject = world.CreateObject("BullseyePanel", &root);
    panelObject.AddComponent<engine::RectTransform>().SetStretch();
    auto& panel = panelObject.AddComponent<ZelvoGames::BullseyePanelHandler>();
    struct Look {
        const char* name;
        const char* word;
        Color color;
        float size;
        engine::Ref<engine::CanvasGroup>* group;
        engine::Ref<engine::Text>* points;
    };
    const Look looks[] = {
        {"Bullseye", "BULLSEYE", kGold, 120, &panel.bullseye, &panel.x3Text},
        {"Great", "GREAT", Color(0.95f, 0.35f, 0.45f, 1.0f), 104, &panel.great, &panel.x2Text},
        {"Good", "GOOD", kGem, 96, &panel.good, &panel.x1Text},
    };
    engine::Text* panelWords[3] = {};
    int count = 0;
    // Below the finish platform, over the gap the final leap crossed, so the splat on the
    // platform stays in sight while the multiplier flashes.
    for (const Look& look : looks) {
        GameObject& group =
            Group(world, panelObject.transform(), look.name, {0.5f, 0.5f}, {0, -230}, {700, 240});
        auto& canvasGroup = group.AddComponent<engine::CanvasGroup>();
        canvasGroup.alpha = 0.0f;
        *look.group = canvasGroup;
        panelWords[count++] = &Bold(Label(world, group.transform(), "Word", {0.5f, 0.5f}, {0, 95},
                                          {700, 80}, 56, kInk, words.getWord(look.word)));
        *look.points = Bold(Label(world, group.transform(), "Points", {0.5f, 0.5f}, {0, -40},
                                  {700, 140}, look.size, look.color));
    }
    for (engine::Text* text : {panel.x3Text.Get(), panel.x2Text.Get(), panel.x1Text.Get()})
        OverRoad(*text, kDarkOutline);
    for (engine::Text* text : panelWords)
        OverRoad(*text, kLightOutline);
    return panel;
}

ZelvoGames::LevelFinishUI& BuildLevelFinish(engine::World& world, engine::Transform& root) {
    ZelvoGames::LangMgr& words = ZelvoGames::LangMgr::Instance();
    GameObject& finishObject = world.CreateObject("LevelFinish", &root);
    finishObject.AddComponent<engine::RectTransform>().SetStretch();
    auto& finish = finishObject.AddComponent<ZelvoGames::LevelFinishUI>();
    engine::Image& veil =
        Panel(world, finishObject.transform(), "Panel", Color(0.16f, 0.12f, 0.3f, 0.5f));
    finish.panel = veil.gameObject();
    finish.panelGroup = veil.gameObject().AddComponent<engine::CanvasGroup>();

    engine::Transform& layout = FittedArea(world, veil.transform(), root);
    engine::Image& card =
        RoundPanel(world, layout, "Card", {0.5f, 0.5f}, {0, 90}, {600, 640}, kCard);
    finish.levelText =
        Bold(Label(world, card.transform(), "Level", {0.5f, 1.0f}, {0, -90}, {560, 80}, 56, kInk));
    finish.completeText = Bold(Label(world, card.transform(), "Complete", {0.5f, 1.0f}, {0, -180},
                                     {560, 90}, 72, kGold, words.getWord("Completed!")));
    GameObject& score =
        Group(world, card.transform(), "ScorePanel", {0.5f, 0.5f}, {0, -10}, {560, 170});
    Label(world, score.transform(), "Caption", {0.5f, 0.5f}, {0, 55}, {560, 50}, 36,
          Color(0.5f, 0.48f, 0.56f, 1.0f), words.getWord("Score"));
    finish.scoreText = Bold(
        Label(world, score.transform(), "Score", {0.5f, 0.5f}, {0, -30}, {560, 120}, 104, kInk));
    finish.scorePanel = score;
    finish.zelvoIcon =
        Icon(world, card.transform(), "GemIcon", {0.5f, 0.0f}, {-75, 120}, 64, kGem, Icons::Gem)
            .gameObject();
    finish.zelvoAmountText =
        Bold(Label(world, card.transform(), "Gems", {0.5f, 0.0f}, {50, 120}, {200, 90}, 72, kGem));
    finish.zelvoAmountText->SetAlignment(engine::TextAnchor::MiddleLeft);
    finish.zelvoAmountText->rectTransform()->anchoredPosition = {75, 120};
    // The stamp lands on the card's top right corner.
    finish.bullseyeIcon = Icon(world, card.transform(), "BullseyeStamp", {1.0f, 1.0f}, {-70, -60},
                               120, Color(0.92f, 0.22f, 0.3f, 1.0f), Icons::Bullseye);

    GameObject& extra =
        *BuildExtraGemsOffer(world, finishObject, layout, {0, -330}).extraGemsVisual.Get();
    extra.SetActive(false);
    finish.extraGemsVisual = extra;

    finish.tapToContinue =
        Bold(Label(world, layout, "TapToContinue", {0.5f, 0.0f}, {0, 200}, {700, 90}, 56,
                   engine::kColorWhite, words.getWord("TAP TO CONTINUE ")));
    finish.completeText->SetOutline(Color(0.55f, 0.28f, 0.0f, 1.0f), 4.0f);
    OverRoad(*finish.tapToContinue, kDarkOutline);
    return finish;
}

}  // namespace

// The screens: the top bar, the start menu, the finish and end panels, the continue offer.
void BuildScreens(engine::World& world, GameManager& manager) {
    engine::Transform& root = ScreenRoot(world);
    ZelvoGames::TopBarHandler& bar = BuildTopBar(world, root);
    manager.topBarHandler = bar;
    manager.startMenuHandler = BuildStartMenu(world, root, bar);
    manager.startMenuCanvasGroup =
        manager.startMenuHandler->gameObject().AddComponent<engine::CanvasGroup>();
    manager.bullseyePanel = BuildBullseyePanel(world, root);
    manager.levelFinishUI = BuildLevelFinish(world, root);

    BuildGameOverScreen(world, root, manager);
}

}  // namespace scenes
