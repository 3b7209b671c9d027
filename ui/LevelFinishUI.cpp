/*
 * Runs the panel shown after a cleared level as a timed sequence. Awake hides the elements, mostly
 * by scaling them to zero; PopIn fills in the texts and schedules the fade and the pops, all timed
 * from the moment it is called. The bullseye case differs in one point: the gems are left to
 * BullseyeIconRoutine, which releases them when the stamp has landed. Changing one delay therefore
 * means checking those after it.
 */
#include "ui/LevelFinishUI.h"

#include <string>

#include "core/Ease.h"
#include "core/SoundManager.h"
#include "core/TimeManager.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "ui/ExtraGems.h"
#include "ui/LangMgr.h"
#include "ui/ScreenSupport.h"
#include "ui/ScreenTweens.h"
#include "ui/TextForms.h"

namespace ZelvoGames {
namespace {

constexpr float kPopSeconds = 0.2f;
constexpr engine::Vector3 kStampStartScale{4.0f, 4.0f, 4.0f};

// Passes a missing text on as null, which Hide and PopLater accept, so a scene may leave elements
// out.
engine::GameObject* ObjectOf(const engine::Ref<engine::Text>& text) {
    engine::Text* t = text.Get();
    return t != nullptr ? &t->gameObject() : nullptr;
}

// The object stays active and is only scaled away.
void Hide(engine::GameObject* element) {
    if (element != nullptr) element->transform().SetLocalScale(engine::kVectorZero);
}

void PopLater(engine::GameObject* element, float delay) {
    if (element != nullptr) PopElementIn(*element, kPopSeconds, delay);
}

}  // namespace

void LevelFinishUI::Awake() {
    for (engine::GameObject* element :
         {ObjectOf(levelText), scorePanel.Get(), ObjectOf(zelvoAmountText), zelvoIcon.Get(),
          ObjectOf(tapToContinue), ObjectOf(completeText)})
        Hide(element);
    OnAlphaUpdate(0.0f);
    if (engine::GameObject* p = panel.Get()) p->SetActive(false);
    if (engine::Graphic* icon = bullseyeIcon.Get()) {
        icon->color.a = 0.0f;
        icon->transform().SetLocalScale(kStampStartScale);
        icon->gameObject().SetActive(false);
    }
}

void LevelFinishUI::OnAlphaUpdate(float val) {
    if (engine::CanvasGroup* group = panelGroup.Get()) group->alpha = val;
}

void LevelFinishUI::PopIn(int levelNumber, bool isBullseye) {
    if (engine::GameObject* p = panel.Get()) p->SetActive(true);
    const GameManager* manager = GameManager::Instance();
    if (engine::GameObject* visual = extraGemsVisual.Get()) {
        // Without a manager the interval passed on is 0.
        const int every = manager != nullptr ? manager->Settings.GameCountBeforeExtraGems : 0;
        const bool offered = ExtraGemsOffered(GameManager::GameCount(), every);
        visual->SetActive(offered);
        if (offered) Hide(visual);
    }

    SetText(levelText, Joined(LangMgr::Instance().getWord("Road") + " ", levelNumber));
    // Without a manager the score and gem texts keep what they showed before.
    if (manager != nullptr) {
        SetText(scoreText, std::to_string(manager->Score));
        const int gems = isBullseye ? manager->Settings.BullseyeZelvoAmount
                                    : manager->Settings.NormalFinishZelvoAmount;
        SetText(zelvoAmountText, Joined("+", gems));
    }

    // The landing shows first: the panel fades in over half a second, a second later.
    OnAlphaUpdate(0.0f);
    // The fade ends at 1.5 s, just as the level text begins to pop.
    world()
        .tweens()
        .Value(0.0f, 1.0f, 0.5f, [this](float alpha) { OnAlphaUpdate(alpha); })
        .SetDelay(1.0f)
        .SetEase(engine::EaseType::Linear)
        .SetTarget(*this);
    PopLater(ObjectOf(levelText), 1.5f);
    PopLater(ObjectOf(completeText), 1.6f);
    PopLater(scorePanel.Get(), 1.7f);

    // Without a bullseye: gems at 1.8 s, extra gems at 1.9, touch hint at 2.0. With one: extra
    // gems at 1.8, hint and stamp at 1.9.
    float d = 1.8f;  // when the extra gems show; the touch hint follows
    if (!isBullseye) {
        StartRoutine(ZelvoParticleRoutine(1.8f));
        PopGemsIn(1.8f);
        d = 1.9f;
    }
    // activeSelf carries the decision made at the top of PopIn; the hint keeps its time either
    // way.
    if (engine::GameObject* visual = extraGemsVisual.Get(); visual && visual->activeSelf())
        PopLater(visual, d);
    PopLater(ObjectOf(tapToContinue), d + 0.1f);
    if (isBullseye) {
        if (engine::Graphic* icon = bullseyeIcon.Get()) icon->gameObject().SetActive(true);
        StartRoutine(BullseyeIconRoutine(d + 0.1f));
    }
}

void LevelFinishUI::PopGemsIn(float delay) {
    PopLater(zelvoIcon.Get(), delay);
    PopLater(ObjectOf(zelvoAmountText), delay);
}

engine::Routine LevelFinishUI::BullseyeIconRoutine(float delay) {
    co_await engine::WaitSeconds{delay};
    engine::Graphic* icon = bullseyeIcon.Get();
    // Read after the wait, so the shrink starts from the scale the icon has at that moment.
    const engine::Vector3 base =
        icon != nullptr ? icon->transform().localScale() : kStampStartScale;
    bool played = false;
    for (float elapsed = 0.0f; elapsed < kStampSeconds; elapsed += TimeManager::DeltaTime()) {
        const float t = elapsed / kStampSeconds;
        const float a = Ease::EaseInExpo(0.0f, 1.0f, t);
        // Fetched again each frame, since the icon may disappear while the routine is suspended.
        if (engine::Graphic* i = bullseyeIcon.Get()) {
            // From a base of 4, an `a` of 0.5 gives a scale of 2.5.
            i->transform().SetLocalScale(base + (engine::kVectorOne - base) * a);
            i->color.a = a;
        }
        // The stamp's thud comes just before it lands.
        if (!played && t > 0.8f) {
            // t stays above 0.8 for the remaining frames, from 0.4 s on, so the flag keeps the
            // sound to one play.
            played = true;
            SoundManager::PlaySound(AudioTypes::BullseyeMenu, 1.0f);
        }
        co_await engine::NextFrame{};
    }
    // The loop ends without drawing t = 1, so the final scale and alpha are set here.
    if (engine::Graphic* i = bullseyeIcon.Get()) {
        i->transform().SetLocalScale(engine::kVectorOne);
        i->color.a = 1.0f;
    }
    PopGemsIn(0.0f);
    StartRoutine(ZelvoParticleRoutine(0.0f));
}

engine::Routine LevelFinishUI::ZelvoParticleRoutine(float delay) {
    co_await engine::WaitSeconds{delay};
    if (engine::ParticleSystem* particles = zelvoParticles.Get()) particles->Play();
    SoundManager::PlaySound(AudioTypes::ZelvoGained, 1.0f);
}

// activeInHierarchy also counts the parents, so a panel under an inactive parent is not shown and
// takes no restart touch.
bool LevelFinishUI::IsShown() const {
    const engine::GameObject* p = panel.Get();
    return p != nullptr && p->activeInHierarchy();
}

void LevelFinishUI::Update() {
    if (IsShown()) RestartOnTouch();
}

}  // namespace ZelvoGames
