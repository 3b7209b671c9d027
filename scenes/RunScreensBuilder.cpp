#include "scenes/RunScreensBuilder.h"

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/UiElements.h"
#include "ui/LangMgr.h"
#include "ui/RunScreens.h"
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

engine::Button& TextButton(engine::World& world, engine::Transform& parent, const char* name,
                           const std::string& caption, Vector2 position, const Color& color) {
    return RoundButton(world, parent, name, caption, position, {420, 110}, color);
}

}  // namespace

// The plain screens: the top bar, the start menu, the finish and end panels, the continue offer.
void BuildScreens(engine::World& world, GameManager& manager) {
    engine::Transform& root = ScreenRoot(world);
    ZelvoGames::LangMgr& words = ZelvoGames::LangMgr::Instance();
    const Color ink(0.22f, 0.2f, 0.3f, 1.0f);

    GameObject& barObject = world.CreateObject("TopBar", &root);
    barObject.AddComponent<engine::RectTransform>().SetStretch();
    auto& bar = barObject.AddComponent<ZelvoGames::TopBarHandler>();
    bar.canvasGroup = barObject.AddComponent<engine::CanvasGroup>();
    bar.currentRoadText = Label(world, barObject.transform(), "CurrentRoad", {0.5f, 1.0f},
                                {-270, -90}, {200, 50}, 30, ink);
    bar.nextRoadText = Label(world, barObject.transform(), "NextRoad", {0.5f, 1.0f}, {270, -90},
                             {200, 50}, 30, ink);
    auto& track = world.CreateObject("Bar", &barObject.transform()).AddComponent<engine::Image>();
    track.rectTransform()->anchorMin = track.rectTransform()->anchorMax = {0.5f, 1.0f};
    track.rectTransform()->anchoredPosition = {0, -90};
    track.rectTransform()->sizeDelta = {330, 24};
    track.color =
        Color(0.86f, 0.84f, 0.8f, 1.0f);  // a groove the fill runs in, darker than the sky
    auto& fill = Panel(world, track.transform(), "Fill", engine::kColorWhite);
    fill.type = engine::Image::Type::Filled;
    fill.fillAmount = 0.0f;
    bar.barFill = fill;
    bar.scoreText =
        Label(world, barObject.transform(), "Score", {0.5f, 1.0f}, {0, -180}, {400, 90}, 72, ink);
    OverRoad(*bar.scoreText, kLightOutline);
    bar.perfectText = Label(world, barObject.transform(), "Praise", {0.5f, 0.5f}, {0, 330},
                            {700, 100}, 64, Color(1.0f, 0.55f, 0.15f, 1.0f));
    bar.perfectText->SetBold(true);
    OverRoad(*bar.perfectText, kDarkOutline);
    bar.perfectText->transform().SetLocalScale(engine::kVectorZero);
    bar.pointsText =
        Label(world, barObject.transform(), "Points", {0.5f, 0.5f}, {0, 260}, {400, 60}, 40, ink);
    bar.pointsText->SetBold(true);
    OverRoad(*bar.pointsText, kLightOutline);
    bar.pointsText->transform().SetLocalScale(engine::kVectorZero);
    engine::Text& tapToResume = Label(world, barObject.transform(), "TapToStart", {0.5f, 0.0f},
                                      {0, 260}, {700, 100}, 56, ink);
    tapToResume.SetText(words.getWord("TOUCH TO START"));
    bar.tutorialsBar = tapToResume.gameObject();
    tapToResume.gameObject().SetActive(false);
    manager.topBarHandler = bar;

    GameObject& menuObject = world.CreateObject("StartMenu", &root);
    menuObject.AddComponent<engine::RectTransform>().SetStretch();
    auto& menu = menuObject.AddComponent<ZelvoGames::StartMenuHandler>();
    manager.startMenuCanvasGroup = menuObject.AddComponent<engine::CanvasGroup>();
    engine::Text& prompt = Label(world, menuObject.transform(), "TouchToStart", {0.5f, 0.0f},
                                 {0, 260}, {700, 110}, 64, ink);
    prompt.SetText(words.getWord("TOUCH TO START"));
    menu.roadText =
        Label(world, menuObject.transform(), "Road", {0.5f, 0.5f}, {0, 330}, {500, 90}, 64, ink);
    menu.HighScoreText =
        Label(world, menuObject.transform(), "Best", {0.5f, 0.5f}, {0, 250}, {500, 60}, 36, ink);
    manager.startMenuHandler = menu;

    GameObject& bullseyeObject = world.CreateObject("BullseyePanel", &root);
    bullseyeObject.AddComponent<engine::RectTransform>().SetStretch();
    auto& bullseye = bullseyeObject.AddComponent<ZelvoGames::BullseyePanelHandler>();
    const Color gold(1.0f, 0.6f, 0.1f, 1.0f);
    bullseye.bullseyeText = Label(world, bullseyeObject.transform(), "Bullseye", {0.5f, 0.5f},
                                  {0, 470}, {600, 110}, 80, gold);
    bullseye.greatText = Label(world, bullseyeObject.transform(), "Great", {0.5f, 0.5f}, {0, 470},
                               {600, 110}, 80, gold);
    bullseye.goodText = Label(world, bullseyeObject.transform(), "Good", {0.5f, 0.5f}, {0, 470},
                              {600, 110}, 80, gold);
    for (auto* text :
         {bullseye.bullseyeText.Get(), bullseye.greatText.Get(), bullseye.goodText.Get()})
        text->gameObject().SetActive(false);
    manager.bullseyePanel = bullseye;

    const Color veil(1.0f, 0.99f, 0.92f, 0.6f);
    GameObject& finishObject = world.CreateObject("LevelFinish", &root);
    finishObject.AddComponent<engine::RectTransform>().SetStretch();
    auto& finish = finishObject.AddComponent<ZelvoGames::LevelFinishUI>();
    engine::Image& finishPanel = Panel(world, finishObject.transform(), "Panel", veil);
    finish.panel = finishPanel.gameObject();
    finish.panelGroup = finishPanel.gameObject().AddComponent<engine::CanvasGroup>();
    finish.levelText =
        Label(world, finishPanel.transform(), "Level", {0.5f, 0.5f}, {0, 300}, {600, 100}, 72, ink);
    engine::Text& complete = Label(world, finishPanel.transform(), "Complete", {0.5f, 0.5f},
                                   {0, 210}, {600, 70}, 48, gold);
    complete.SetText(words.getWord("Completed!"));
    finish.scoreText =
        Label(world, finishPanel.transform(), "Score", {0.5f, 0.5f}, {0, 80}, {600, 100}, 80, ink);
    finish.zelvoAmountText = Label(world, finishPanel.transform(), "Gems", {0.5f, 0.5f}, {0, -20},
                                   {400, 70}, 48, Color(0.2f, 0.6f, 0.9f, 1.0f));
    engine::Text& tapFinish = Label(world, finishPanel.transform(), "TapToContinue", {0.5f, 0.0f},
                                    {0, 240}, {700, 90}, 48, ink);
    tapFinish.SetText(words.getWord("TAP TO CONTINUE "));
    manager.levelFinishUI = finish;

    GameObject& overObject = world.CreateObject("GameOver", &root);
    overObject.AddComponent<engine::RectTransform>().SetStretch();
    auto& over = overObject.AddComponent<ZelvoGames::GameOverHandler>();
    GameObject& offer = Panel(world, overObject.transform(), "Continue", veil).gameObject();
    over.continuePanel = offer;
    over.countdownText =
        Label(world, offer.transform(), "Countdown", {0.5f, 0.5f}, {0, 250}, {300, 160}, 120, ink);
    over.continueButton =
        TextButton(world, offer.transform(), "ContinueButton", words.getWord("Continue"), {0, 0},
                   Color(0.3f, 0.75f, 0.45f, 1.0f));
    over.noThanksButton =
        TextButton(world, offer.transform(), "NoThanks", words.getWord("No Thanks"), {0, -180},
                   Color(0.6f, 0.6f, 0.65f, 1.0f));
    offer.SetActive(false);
    GameObject& endObject = world.CreateObject("EndGame", &overObject.transform());
    endObject.AddComponent<engine::RectTransform>().SetStretch();
    Panel(world, endObject.transform(), "Veil", veil);
    auto& end = endObject.AddComponent<ZelvoGames::EndGamePanel>();
    end.currentScoreText =
        Label(world, endObject.transform(), "Score", {0.5f, 0.5f}, {0, 250}, {600, 110}, 90, ink);
    end.highScoreText =
        Label(world, endObject.transform(), "Best", {0.5f, 0.5f}, {0, 150}, {600, 60}, 40, ink);
    end.percentageText =
        Label(world, endObject.transform(), "Completed", {0.5f, 0.5f}, {0, 60}, {600, 60}, 40, ink);
    engine::Text& tapEnd = Label(world, endObject.transform(), "TapToRestart", {0.5f, 0.0f},
                                 {0, 240}, {700, 90}, 48, ink);
    tapEnd.SetText(words.getWord("TAP TO RESTART "));
    over.endGamePanel = end;
    manager.gameOverHandler = over;
}

}  // namespace scenes
