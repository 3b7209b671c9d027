#include "scenes/GameOverScreenBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/ExtraGemsBuilder.h"
#include "scenes/PaintArt.h"
#include "scenes/UiElements.h"
#include "scenes/prefabs/PopupPrefabs.h"
#include "ui/ContinuePanel.h"
#include "ui/EndGamePanel.h"
#include "ui/GameOverHandler.h"
#include "ui/GameOverScreenSplash.h"
#include "ui/Icons.h"
#include "ui/LangMgr.h"
#include "ui/ScreenSizeHandler.h"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Texture;
using engine::Vector2;

// [SECTION] Shapes, drawn once per process

float Coverage(float signedDistance) {
    return std::clamp(0.5f - signedDistance, 0.0f, 1.0f);  // one texel of soft edge
}

// A white ring of outer radius 1 and the given inner radius, as fractions of half the size.
std::shared_ptr<Texture> Ring(int size, float inner) {
    auto texture = std::make_shared<Texture>(size, size);
    const float half = static_cast<float>(size) * 0.5f;
    const float thickness = (1.0f - inner) * half * 0.5f;
    const float middle = (1.0f + inner) * half * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(static_cast<float>(x) + 0.5f - half,
                                       static_cast<float>(y) + 0.5f - half);
            texture->SetPixel(x, y,
                              Color(1.0f, 1.0f, 1.0f, Coverage(std::abs(d - middle) - thickness)));
        }
    }
    texture->Apply();
    return texture;
}

struct Shapes {
    std::shared_ptr<Texture> ring;
    std::vector<std::shared_ptr<Texture>> blots;
};

constexpr Vector2 kCardSize{600, 820};
constexpr Vector2 kEndCardSize{600, 620};
constexpr Vector2 kButtonSize{440, 124};
constexpr Vector2 kSmallButtonSize{360, 100};
constexpr float kRingSize = 300.0f;

const Shapes& SharedShapes() {
    static const Shapes shapes = [] {
        Shapes s;
        s.ring = Ring(static_cast<int>(kRingSize), 0.8f);
        for (std::uint32_t seed = 1; seed <= 4; ++seed)
            s.blots.push_back(PaintSplashLater(256, seed));
        return s;
    }();
    return shapes;
}

// [SECTION] Elements

engine::Image& Picture(engine::World& world, engine::Transform& parent, const char* name,
                       Vector2 position, Vector2 size, const std::shared_ptr<Texture>& texture,
                       const Color& color) {
    auto& image = world.CreateObject(name, &parent).AddComponent<engine::Image>();
    image.rectTransform()->anchoredPosition = position;
    image.rectTransform()->sizeDelta = size;
    image.texture = texture;
    image.color = color;
    image.raycastTarget = false;
    return image;
}

engine::Text& Bold(engine::Text& text) {
    text.SetBold(true);
    return text;
}

// A white card standing off the screen on a grey lip, with the shared panels' soft shadow.
engine::Image& Card(engine::World& world, engine::Transform& parent, Vector2 position,
                    Vector2 size) {
    engine::Image& card =
        RoundPanel(world, parent, "Card", {0.5f, 0.5f}, position, size, engine::kColorWhite);
    card.cornerRadius = 44.0f;
    card.depth = 12.0f;
    card.depthColor = Color(0.72f, 0.72f, 0.72f, 1.0f);
    return card;
}

// [SECTION] The screen

const Color kInk(0.22f, 0.2f, 0.3f, 1.0f);
const Color kSoftInk(0.22f, 0.2f, 0.3f, 0.6f);
const Color kGo(0.28f, 0.78f, 0.42f, 1.0f);
const Color kClock(1.0f, 0.56f, 0.18f, 1.0f);
const Color kTrack(0.9f, 0.88f, 0.86f, 1.0f);
const Color kGold(1.0f, 0.68f, 0.12f, 1.0f);

// Where the blots land (canvas units from the centre) and how big they are: behind the cards,
// peeking out at their sides and spread under them, so they frame the panel and never reach the
// top bar's row (its lowest part, the score, ends 251 units under the top of a 1334-unit canvas;
// a taller screen only lowers the row's top) nor the cards' words and buttons (within 280 units
// of the middle across, and down to the extra-gems button's foot at -385). Each blot's paint lies
// in the circle inside its square, so the squares below hold whatever the turn.
struct BlotSlot {
    Vector2 position;
    float size;
    float turn;
};
constexpr std::array<BlotSlot, 7> kBlotSlots{{
    {{-400, 250}, 240, 20},
    {{410, 170}, 260, 140},
    {{-420, -120}, 280, 250},
    {{400, -250}, 240, 80},
    {{-250, -560}, 320, 300},
    {{250, -580}, 340, 200},
    {{10, -650}, 200, 330},
}};

void BuildSplashes(engine::World& world, engine::Transform& parent,
                   ZelvoGames::GameOverHandler& over) {
    GameObject& object = world.CreateObject("Splashes", &parent);
    object.AddComponent<engine::RectTransform>().SetStretch();
    auto& splash = object.AddComponent<ZelvoGames::GameOverScreenSplash>();
    splash.PossibleSprites = SharedShapes().blots;
    for (const BlotSlot& slot : kBlotSlots) {
        engine::Image& image = Picture(world, object.transform(), "Splash", slot.position,
                                       {slot.size, slot.size}, nullptr, engine::kColorWhite);
        image.transform().SetLocalEulerAngles({0, 0, slot.turn});
        image.transform().SetLocalScale(engine::kVectorZero);
        splash.Images.push_back(image);
    }
    over.gameOverScreenSplash = splash;
}

void BuildContinueOffer(engine::World& world, engine::Transform& parent,
                        ZelvoGames::GameOverHandler& over) {
    const Shapes& shapes = SharedShapes();
    ZelvoGames::LangMgr& words = ZelvoGames::LangMgr::Instance();
    GameObject& object = world.CreateObject("Continue", &parent);
    object.AddComponent<engine::RectTransform>().SetStretch();
    auto& offer = object.AddComponent<ZelvoGames::ContinuePanel>();
    offer.canvasGroup = object.AddComponent<engine::CanvasGroup>();
    // Shown while a video the advertising network hid is waiting for its reward.
    offer.loadingPopupTemplate = LoadingPopupPrefab();

    engine::Image& card = Card(world, object.transform(), {0, 20}, kCardSize);
    Bold(Label(world, card.transform(), "Title", {0.5f, 0.5f}, {0, 322}, {560, 100}, 76, kInk,
               words.getWord("Continue?")));
    offer.percentageText = Label(world, card.transform(), "Completed", {0.5f, 0.5f}, {0, 246},
                                 {560, 56}, 36, kSoftInk);

    engine::Image& track = Picture(world, card.transform(), "RingTrack", {0, 50},
                                   {kRingSize, kRingSize}, shapes.ring, kTrack);
    engine::Image& ring = Picture(world, track.transform(), "Ring", {0, 0}, {kRingSize, kRingSize},
                                  shapes.ring, kClock);
    ring.type = engine::Image::Type::Filled;
    ring.fillMethod = engine::Image::FillMethod::Radial360;
    ring.fillOrigin = engine::Image::kOrigin360Top;
    ring.fillClockwise = true;
    offer.countdownRing = ring;
    // The video cue in the ring: the continue is a video away.
    Bold(Label(world, track.transform(), "VideoCue", {0.5f, 0.5f}, {0, 0}, {200, 200}, 110, kGo,
               ZelvoGames::Icons::Video));

    engine::Button& go =
        RoundButton(world, card.transform(), "ContinueButton",
                    std::string(ZelvoGames::Icons::Play) + "  " + words.getWord("Continue"),
                    {0, -200}, kButtonSize, kGo, 54);
    offer.continueButton = go;
    over.continueButton = go;

    // Inside the card, under the button: it reads on any road, and stays the quieter choice.
    engine::Text& noThanks = Label(world, card.transform(), "NoThanks", {0.5f, 0.5f}, {0, -322},
                                   {440, 76}, 38, kSoftInk, words.getWord("No Thanks"));
    noThanks.raycastTarget = true;
    auto& noThanksControl = noThanks.gameObject().AddComponent<engine::Button>();
    noThanksControl.targetGraphic = noThanks;
    offer.noThanksButton = noThanks;
    offer.noThanksControl = noThanksControl;

    // The card holds back a moment, so the ball's break and the ring's pieces are seen before
    // the offer covers the road. Everything is up before the countdown starts 0.7 s in: the
    // button's pulse grows from the size the button has then.
    offer.uiElements = {
        {card.gameObject(), 0.4f}, {track.gameObject(), 0.5f}, {go.gameObject(), 0.55f}};
    over.continuePanel = offer;
}

void BuildEndPanel(engine::World& world, engine::Transform& parent,
                   ZelvoGames::GameOverHandler& over) {
    ZelvoGames::LangMgr& words = ZelvoGames::LangMgr::Instance();
    GameObject& object = world.CreateObject("EndGame", &parent);
    object.AddComponent<engine::RectTransform>().SetStretch();
    object.AddComponent<engine::CanvasGroup>();
    auto& end = object.AddComponent<ZelvoGames::EndGamePanel>();

    engine::Image& card = Card(world, object.transform(), {0, 80}, kEndCardSize);
    engine::Text& scoreLabel = Label(world, card.transform(), "ScoreLabel", {0.5f, 0.5f}, {0, 240},
                                     {500, 56}, 38, kSoftInk, words.getWord("Score"));
    end.currentScoreText = Bold(
        Label(world, card.transform(), "Score", {0.5f, 0.5f}, {0, 140}, {560, 150}, 130, kInk));
    // The best score: a trophy and the number just right of it.
    GameObject& bestRow = world.CreateObject("BestRow", &card.transform());
    bestRow.AddComponent<engine::RectTransform>().anchoredPosition = {0, 34};
    Bold(Label(world, bestRow.transform(), "BestIcon", {0.5f, 0.5f}, {-36, 2}, {60, 64}, 44, kGold,
               ZelvoGames::Icons::Trophy));
    engine::Text& best = Bold(
        Label(world, bestRow.transform(), "Best", {0.5f, 0.5f}, {120, 0}, {240, 64}, 44, kGold));
    best.SetAlignment(engine::TextAnchor::MiddleLeft);
    end.highScoreText = best;
    end.percentageText =
        Label(world, card.transform(), "Completed", {0.5f, 0.5f}, {0, -56}, {500, 60}, 40, kInk);
    // The call to act closes the card, where it reads on any road.
    engine::Text& tap = Bold(
        Label(world, card.transform(), "TapToRestart", {0.5f, 0.5f}, {0, -200}, {560, 90}, 48, kGo,
              std::string(ZelvoGames::Icons::Retry) + "  " + words.getWord("TAP TO RESTART ")));
    end.tapToRestart = tap;

    // Every few runs, under the card.
    ZelvoGames::ExtraGemsHandler& offer =
        BuildExtraGemsOffer(world, object, object.transform(), {0, -330});
    GameObject& extra = *offer.extraGemsVisual.Get();
    end.extraGemsVisual = extra;

    end.uiElements = {card.gameObject(),
                      scoreLabel.gameObject(),
                      end.currentScoreText->gameObject(),
                      bestRow,
                      end.percentageText->gameObject(),
                      tap.gameObject(),
                      extra};
    over.endGamePanel = end;
}

}  // namespace

void BuildGameOverScreen(engine::World& world, engine::Transform& root,
                         ZelvoGames::GameManager& manager) {
    GameObject& object = world.CreateObject("GameOver", &root);
    object.AddComponent<engine::RectTransform>().SetStretch();
    object.AddComponent<engine::CanvasGroup>();
    auto& over = object.AddComponent<ZelvoGames::GameOverHandler>();
    auto& dim = world.CreateObject("Background", &object.transform()).AddComponent<engine::Image>();
    dim.rectTransform()->SetStretch();
    dim.color = Color(0.1f, 0.08f, 0.16f, 0.0f);
    dim.raycastTarget = false;
    over.background = dim;
    BuildSplashes(world, object.transform(), over);
    BuildContinueOffer(world, object.transform(), over);
    BuildEndPanel(world, object.transform(), over);
    // The two panels keep the design's height on taller screens; the dimming covers them whole.
    auto* canvas = root.gameObject().GetComponent<engine::RectTransform>();
    for (engine::Component* panel : {static_cast<engine::Component*>(over.continuePanel.Get()),
                                     static_cast<engine::Component*>(over.endGamePanel.Get())}) {
        if (panel != nullptr && canvas != nullptr)
            panel->gameObject().AddComponent<ZelvoGames::ScreenSizeHandler>().mainCanvas = *canvas;
    }
    manager.gameOverHandler = over;
}

}  // namespace scenes
