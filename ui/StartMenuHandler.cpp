/*
 * Animates the start menu by scale: Start sets the elements to zero and pops them in by a table,
 * and CanvasClosing stops what is running and pops them out by the same table. Finished pops lead
 * onward: those of the logo and the touch text into endless loops, the tutorial's closing into the
 * top bar's opening. The touch text is a Text reference, not a GameObject one, so it cannot be a
 * table row and is handled beside each loop.
 */
#include "ui/StartMenuHandler.h"

#include <cmath>
#include <string>

#include "engine/scene/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/LangMgr.h"
#include "ui/ScreenSupport.h"
#include "ui/ScreenTweens.h"
#include "ui/TextForms.h"
#include "ui/TopBarHandler.h"

namespace ZelvoGames {
namespace {

using engine::EaseType;

// The elements of the menu in the order they pop in and out, with their pop's name.
struct Pop {
    // A pointer to member, so one constant table serves the handler that applies it with this->*;
    // the loops skip a reference that is not set.
    engine::Ref<engine::GameObject> StartMenuHandler::*element;
    const char* name;
    // The scale the opening ends at; closing does not read it.
    engine::Vector3 target;
    float openDelay;
    float closeDelay;
};

constexpr engine::Vector3 kOne{1.0f, 1.0f, 1.0f};
// The logo lands squashed; its loop stretches it the other way and back.
constexpr engine::Vector3 kLogoSquash{1.05f, 0.95f, 1.0f};

// Closing hangs the hand-over on the tutorial row, whose pop ends at 0.25 + 0.1 = 0.35 s. That
// equals kClosingSeconds, the wait used when there is no tutorial, so a change to its closeDelay
// or to kPopSeconds needs the same change there.
const Pop kPops[] = {
    {&StartMenuHandler::settingsButton, "ScaleToSettingsButton", kOne, 0.0f, 0.0f},
    {&StartMenuHandler::zelvoGroup, "ScaleToZelvoGroup", kOne, 0.0f, 0.0f},
    {&StartMenuHandler::Logo, "ScaleToLogo", kLogoSquash, 0.05f, 0.05f},
    {&StartMenuHandler::roadIcon, "ScaleTohighLevelObject", kOne, 0.1f, 0.1f},
    {&StartMenuHandler::bestScoreIcon, "ScaleToBestScoreIcon", kOne, 0.15f, 0.15f},
    {&StartMenuHandler::menuButtons, "ScaleToStartMenuButtons", kOne, 0.2f, 0.2f},
    // tapToStart (a text) comes here: 0.25 s both ways.
    {&StartMenuHandler::tutorial, "ScaleToTutorial", kOne, 0.3f, 0.25f},
};
constexpr float kTapToStartDelay = 0.25f;
constexpr float kPopSeconds = 0.1f;

}  // namespace

void StartMenuHandler::Start() {
    if (gemBalance) SetText(zelvoAmountText, GemCountText(gemBalance()));
    // The pops start up to 0.3 s late, so without this the later elements would stand at full size
    // until their turn.
    for (const Pop& pop : kPops)
        if (engine::GameObject* element = (this->*pop.element).Get())
            element->transform().SetLocalScale(engine::kVectorZero);
    if (engine::Text* text = tapToStart.Get()) text->transform().SetLocalScale(engine::kVectorZero);
    CanvasOpening();
}

void StartMenuHandler::UpdateRoadText(int maxRoad) {
    SetText(highLevel, Joined(LangMgr::Instance().getWord("Road") + " ", maxRoad + 1));
    if (engine::GameObject* icon = roadIcon.Get())
        PopElementIn(*icon, kPopSeconds, 0.0f, "ScaleTohighLevelObject");
}

void StartMenuHandler::UpdateCurrency(double val) {
    // A change that arrives while the menu is inactive is dropped, and the label keeps its old
    // number.
    if (!isActiveAndEnabled()) return;
    SetText(zelvoAmountText, GemCountText(val, /*rounded=*/true));
}

void StartMenuHandler::CanvasOpening() {
    if (engine::CanvasGroup* group = gameObject().GetComponent<engine::CanvasGroup>())
        group->alpha = 1.0f;
    for (const Pop& pop : kPops) {
        engine::GameObject* element = (this->*pop.element).Get();
        if (element == nullptr) continue;
        engine::Tween tween = ScaleElement(*element, pop.target, kPopSeconds, pop.openDelay,
                                           EaseType::OutBack, pop.name);
        // The row is recognised by its member pointer. The loop waits for the pop to end because
        // both tweens drive the logo's scale.
        if (pop.element == &StartMenuHandler::Logo) tween.OnComplete([this] { LogoMovement(); });
    }
    if (engine::Text* text = tapToStart.Get()) {
        PopElementIn(text->gameObject(), kPopSeconds, kTapToStartDelay, "ScaleToTapToStart")
            .OnComplete([this] { TapToStartMovement(); });
    }
}

void StartMenuHandler::LogoMovement() {
    engine::GameObject* logo = Logo.Get();
    if (logo == nullptr) return;
    const engine::Vector3 scale = logo->transform().localScale();
    // The pop left the logo at 1.05 by 0.95, so this swings it to 0.95 by 1.05 in half a second
    // and back, without end; z is carried over unchanged.
    ScaleElement(*logo, {0.95f, 1.05f, scale.z}, 0.5f, 0.0f, EaseType::InOutSine, "LogoUpdate")
        .SetLoops(-1, engine::LoopType::Yoyo);
}

void StartMenuHandler::TapToStartMovement() {
    engine::Text* text = tapToStart.Get();
    if (text == nullptr) return;
    // This tween's target is the Text itself, while the pop's is its GameObject, which is why
    // CanvasClosing kills both.
    world()
        .tweens()
        .Value(1.0f, 0.4f, 0.7f, [this](float alpha) { OnTapToStartUpdate(alpha); })
        .SetEase(EaseType::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetTarget(*text)
        .SetId("TaptoStartIncrease");
}

void StartMenuHandler::OnTapToStartUpdate(float value) {
    if (engine::Text* text = tapToStart.Get()) text->color.a = value;
}

void StartMenuHandler::BackgroundTweenUpdate(float newAlpha) {
    if (engine::Image* image = background.Get()) image->color.a = newAlpha;
}

void StartMenuHandler::CanvasClosing() {
    engine::TweenManager& tweens = world().tweens();
    // All the kills come before any closing tween is started; a kill placed later would also stop
    // the new fade or shrink on the same target.
    for (const Pop& pop : kPops)
        if (engine::GameObject* element = (this->*pop.element).Get()) tweens.Kill(*element);
    if (engine::Text* text = tapToStart.Get()) {
        tweens.Kill(text->gameObject());
        tweens.Kill(*text);
    }

    if (engine::Image* image = background.Get()) {
        // The cross-fade moves the image's tint, the colour tween its own colour: both reach 0.
        const engine::Ref<engine::Image> target(*image);
        // The step looks the image up again through the Ref, so it does nothing once the image is
        // gone.
        tweens
            .Value(image->tint().a, 0.0f, 0.2f,
                   [target](float a) {
                       if (engine::Image* i = target.Get())
                           i->SetTint({i->tint().r, i->tint().g, i->tint().b, a});
                   })
            .SetEase(EaseType::Linear)
            .SetTarget(*image);
        tweens.Value(image->color.a, 0.0f, 0.2f, [this](float a) { BackgroundTweenUpdate(a); })
            .SetEase(EaseType::OutExpo)
            .SetTarget(*image);
    }
    for (const Pop& pop : kPops) {
        engine::GameObject* element = (this->*pop.element).Get();
        if (element == nullptr) continue;
        engine::Tween tween = PopElementOut(*element, kPopSeconds, pop.closeDelay);
        if (pop.element == &StartMenuHandler::tutorial) tween.OnComplete([this] { OpenTopBar(); });
    }
    // Ends at 0.25 + 0.1 = 0.35 s, together with the tutorial's pop.
    if (engine::Text* text = tapToStart.Get())
        PopElementOut(text->gameObject(), kPopSeconds, kTapToStartDelay);
    // Without a steering hint the hand-over still comes when the last pop would have ended.
    if (!tutorial) StartRoutine(AfterSeconds(kClosingSeconds, &StartMenuHandler::OpenTopBar));
}

void StartMenuHandler::OpenTopBar() {
    if (TopBarHandler* bar = topBarHandler.Get()) bar->CanvasOpening();
}

}  // namespace ZelvoGames
