/*
 * Shows the run's state in the heads-up bar: callers push the score, road, progress and colours,
 * while the gem balance and the praise streak are read back from gemBalance and GameManager. Start
 * hides the elements and records where the points label rests, so it has to run before
 * PointsAppear, whose rise is measured from that position. CanvasOpening then pops the elements
 * in. The score, gem, praise, points and progress animations are killed by name before they
 * restart, and a reference that is not set is skipped.
 */
#include "ui/TopBarHandler.h"

#include <algorithm>
#include <string>

#include "engine/render/ParticleSystem.h"
#include "engine/scene/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "ui/LangMgr.h"
#include "ui/ScreenTweens.h"
#include "ui/TextForms.h"

namespace ZelvoGames {
namespace {

using engine::EaseType;

// The praise word for a streak; none below 1 (the previous word stays).
const char* PraiseKey(int streak) noexcept {
    // Indexed by streak minus one, so the order is the order of praise. The 7 in the clamp below
    // must stay equal to the number of words, and to kLongestPraisedStreak, which caps the
    // holder's growth.
    static constexpr const char* kWords[] = {"NICE!",    "GOOD!",       "GREAT!",    "PERFECT!",
                                             "AWESOME!", "INCREDIBLE!", "EXCELLENT!"};
    if (streak <= 0) return nullptr;
    // A streak of 1 gives index 0, "NICE!"; 7 gives index 6, and 12 is clamped to 7 and gives
    // "EXCELLENT!" too.
    return kWords[std::min(streak, 7) - 1];
}

// Grows the element in, holds it, and shrinks it away; a new call restarts from nothing.
void PopAndFade(engine::GameObject& element, const char* appearId, const char* disappearId,
                float growSeconds) {
    engine::TweenManager& tweens = element.world().tweens();
    // Both names have to go. On a second call 0.5 s after the first, the old shrink, due at 0.9 s,
    // would otherwise start 0.4 s into the new showing and hide it early.
    tweens.Kill(element, appearId);
    tweens.Kill(element, disappearId);
    element.transform().SetLocalScale(engine::kVectorZero);
    PopElementIn(element, growSeconds, 0.01f, appearId);
    // Queued at once with a 0.9 s delay, which makes the hold: an element that grows in 0.2 s is
    // full at 0.21 s, starts to shrink at 0.9 s and is gone at 1.1 s.
    PopElementOut(element, 0.2f, 0.9f, disappearId);
}

// The bump of a counter: the text jumps to 1.2 times its size and settles back to it in 0.15 s.
// It always settles at its rest size: a bump that cut a running one short would otherwise take
// the half-settled scale for the size to return to, and leave the counter that large.
void Bump(engine::GameObject& text, const char* id) {
    text.transform().SetLocalScale(engine::Vector3(1.2f));
    // Kills nothing itself: callers first kill the tween of this name, or two would drive the same
    // scale.
    text.world()
        .tweens()
        .Scale(text, engine::kVectorOne, 0.15f)
        .SetEase(EaseType::OutSine)
        .SetId(id);
}

// An alpha that breathes between 1 and 0.4 for as long as the text lives.
void Pulse(engine::Text& text, const char* id) {
    // The loop has no end of its own, so it holds a Ref and checks it at each step instead of
    // keeping a bare reference to the text.
    const engine::Ref<engine::Text> target(text);
    text.world()
        .tweens()
        .Value(1.0f, 0.4f, 0.7f,
               [target](float alpha) {
                   if (engine::Text* t = target.Get()) t->color.a = alpha;
               })
        .SetEase(EaseType::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetTarget(text)
        .SetId(id);
}

}  // namespace

void TopBarHandler::Start() {
    for (const engine::Ref<engine::GameObject>& element : uiElements)
        if (engine::GameObject* e = element.Get())
            e->transform().SetLocalScale(engine::kVectorZero);
    if (engine::Text* text = taptoStart.Get()) text->transform().SetLocalScale(engine::kVectorZero);
    if (engine::Text* text = zelvoText.Get())
        text->SetText(GemCountText(gemBalance ? gemBalance() : 0.0));
    if (engine::Text* text = pointsText.Get()) {
        pointsRect = text->gameObject().GetComponent<engine::RectTransform>();
        // Read once, before any rise has moved the label; read during a rise, it would make a
        // raised position the new rest.
        if (const engine::RectTransform* rect = pointsRect.Get())
            pointsRestPosition = rect->anchoredPosition;
    }
}

void TopBarHandler::SetScore(int score) {
    if (engine::Text* text = currentScoreText.Get()) text->SetText(std::to_string(score));
}

void TopBarHandler::UpdateScore(int score) {
    const GameManager* manager = GameManager::Instance();
    // Outside a running game the new score is dropped, not stored; SetScore is the way to write it
    // then.
    if (manager == nullptr || !manager->IsGameStarted() || manager->IsGameOver()) return;
    engine::Text* text = currentScoreText.Get();
    if (text == nullptr) return;
    engine::GameObject& object = text->gameObject();
    world().tweens().Kill(object, "ScoreAddingTween");
    text->SetText(std::to_string(score));
    object.transform().SetLocalScale(engine::kVectorOne);
    Bump(object, "ScoreAddingTween");
}

void TopBarHandler::OnCurrencyUpdate(double /*newCurrency*/) {
    // The argument is ignored because UpdateZelvo asks gemBalance for the current amount.
    if (isActiveAndEnabled()) UpdateZelvo();
}

void TopBarHandler::UpdateZelvo() {
    engine::Text* text = zelvoText.Get();
    if (text == nullptr) return;
    world().tweens().Kill(text->gameObject(), "ZelvoAddingTween");
    text->SetText(GemCountText(gemBalance ? gemBalance() : 0.0));
    Bump(text->gameObject(), "ZelvoAddingTween");
}

void TopBarHandler::UpdateRoad(int road) {
    const LangMgr& words = LangMgr::Instance();
    // Road 3 puts 3 on the current label and 4 on the next one.
    if (engine::Text* text = currentRoadText.Get())
        text->SetText(Joined(words.getWord("Road") + " ", road));
    if (engine::Text* text = nextRoadText.Get())
        text->SetText(Joined(words.getWord("Road") + " ", road + 1));
}

void TopBarHandler::UpdatePerfectScore(int valueToAdd) {
    if (engine::Text* text = pointsText.Get()) text->SetText(Joined("+", valueToAdd));
}

void TopBarHandler::PerfectTextParticlePlay() {
    if (engine::ParticleSystem* particles = perfectTextParticle.Get()) particles->Play();
}

void TopBarHandler::PerfectTextChange() {
    const GameManager* manager = GameManager::Instance();
    // A missing manager counts as streak 0, which has no key, so the return below also covers the
    // use of manager further down.
    const char* key = PraiseKey(manager != nullptr ? manager->perfectPoints : 0);
    if (key == nullptr) return;
    if (engine::Text* text = perfectText.Get()) text->SetText(LangMgr::Instance().getWord(key));
    if (engine::GameObject* holder = perfectTextHolder.Get()) {
        // The first pass keeps the holder at scale 1; a streak of 3 gives step 2 and 1.06, and
        // from 7 on it stays at 1.18.
        const int step = std::min(manager->perfectPoints, kLongestPraisedStreak) - 1;
        holder->transform().SetLocalScale(
            engine::Vector3(1.0f + kPraiseGrowthPerStreak * static_cast<float>(step)));
    }
}

void TopBarHandler::PerfectTextAppear() {
    if (engine::Text* text = perfectText.Get())
        PopAndFade(text->gameObject(), "PerfectTextAppear", "PerfectTextDesappear", 0.2f);
}

void TopBarHandler::PointsAppear() {
    if (engine::Text* text = pointsText.Get()) {
        PopAndFade(text->gameObject(), "PointTextAppear", "PointTextDesappear", 0.1f);
        // The rise lasts 1.1 s, the same as the pop's 0.9 s delay plus 0.2 s shrink, so the label
        // moves until it has vanished.
        RisePoints();
    }
}

void TopBarHandler::RisePoints() {
    engine::RectTransform* rect = pointsRect.Get();
    if (rect == nullptr) return;
    // Each pass starts the rise again from the rest position, as the pop restarts from nothing.
    world().tweens().Kill(*this, "PointTextRise");
    rect->anchoredPosition = pointsRestPosition;
    // Each step sets the rest position plus the offset rather than adding to the current position,
    // so repeated passes cannot make the label drift.
    world()
        .tweens()
        .Value(0.0f, kPointsRise, kPointsRiseSeconds,
               [this](float rise) {
                   if (engine::RectTransform* r = pointsRect.Get())
                       r->anchoredPosition = pointsRestPosition + engine::Vector2(0.0f, rise);
               })
        .SetEase(EaseType::OutSine)
        .SetTarget(*this)
        .SetId("PointTextRise");
}

float TopBarHandler::BarT() const noexcept {
    const engine::Image* fill = topMenuStickFill.Get();
    // During an animation this is the value on screen at that moment, not the one last written.
    return fill != nullptr ? fill->fillAmount : barT;
}

void TopBarHandler::BarT(float value) {
    // Stored before the check for a fill, so that without one the getter still returns what was
    // written.
    barT = value;
    const engine::Image* fill = topMenuStickFill.Get();
    if (fill == nullptr) return;
    // A new value starts from where the bar stands now.
    world().tweens().Kill(*this, "BarT");
    world()
        .tweens()
        .Value(fill->fillAmount, value, 0.25f, [this](float x) { SetBarT(x); })
        .SetEase(EaseType::OutSine)
        .SetTarget(*this)
        .SetId("BarT");
}

void TopBarHandler::SetBarT(float value) {
    if (engine::Image* fill = topMenuStickFill.Get()) fill->fillAmount = value;
    // Maps the value linearly onto the marker's travel: with the default ends 0 gives -326, 0.5
    // gives 0 and 1 gives 326. The marker's y is set to 0 each time.
    if (engine::RectTransform* marker = barTPos.Get())
        marker->anchoredPosition = {barTPosMin + (barTPosMax - barTPosMin) * value, 0.0f};
}

void TopBarHandler::CanvasOpening() {
    if (engine::CanvasGroup* group = canvasGroup.Get()) group->alpha = 1.0f;
    // The parts come in slightly staggered, and the score, last with a 0.1 s delay, is in place
    // after 0.2 s.
    if (engine::Text* text = currentRoadText.Get()) PopElementIn(text->gameObject(), 0.1f, 0.0f);
    if (engine::Text* text = nextRoadText.Get()) PopElementIn(text->gameObject(), 0.1f, 0.0f);
    if (engine::GameObject* stick = topMenuStick.Get()) PopElementIn(*stick, 0.1f, 0.0f);
    if (engine::GameObject* gems = zelvoGroup.Get()) PopElementIn(*gems, 0.1f, 0.05f);
    if (engine::Text* text = currentScoreText.Get()) PopElementIn(text->gameObject(), 0.1f, 0.1f);
}

void TopBarHandler::CanvasOpening(bool isContinue) {
    CanvasOpening();
    if (!isContinue) return;
    // These two hints are popped in only here. The pulse changes the text's alpha and the pop its
    // scale, so both can run at once.
    if (engine::Text* text = taptoStart.Get()) {
        PopElementIn(text->gameObject(), 0.3f, 0.0f);
        Pulse(*text, "TaptoStartIncrease");
    }
    if (engine::GameObject* bar = tutorialsBar.Get()) PopElementIn(*bar, 0.3f, 0.2f);
}

void TopBarHandler::HideTutorialsBar() {
    // The pulse keeps running on the hidden text; it dies with the scene.
    if (engine::Text* text = taptoStart.Get())
        ScaleElement(text->gameObject(), engine::kVectorZero, 0.3f, 0.0f, EaseType::OutBack,
                     "ScaleToTapToStart");
    if (engine::GameObject* bar = tutorialsBar.Get())
        ScaleElement(*bar, engine::kVectorZero, 0.3f, 0.1f, EaseType::OutBack,
                     "ScaleToTutorialsBar");
}

void TopBarHandler::CanvasClosing() {
    if (engine::Text* text = currentScoreText.Get()) PopElementOut(text->gameObject(), 0.1f, 0.05f);
}

void TopBarHandler::ChangeTopMenuBallColor(const engine::Color& color) {
    if (engine::Graphic* icon = topMenuBall.Get()) icon->color = color;
}

void TopBarHandler::ChangeTopMenuColor(const engine::Color& currentRoadColor,
                                       const engine::Color& nextRoadColor) {
    // The label, the fill and the start point share the current road's colour; the next road's
    // label and the end point take the other.
    if (engine::Text* text = currentRoadText.Get()) text->color = currentRoadColor;
    if (engine::Image* fill = topMenuStickFill.Get()) fill->color = currentRoadColor;
    if (engine::Graphic* start = startingPoint.Get()) start->color = currentRoadColor;
    if (engine::Text* text = nextRoadText.Get()) text->color = nextRoadColor;
    if (engine::Graphic* end = endingPointCenter.Get()) end->color = nextRoadColor;
}

}  // namespace ZelvoGames
