#include "ui/TopBarHandler.h"

#include <string>

#include "engine/render/ParticleSystem.h"
#include "engine/scene/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "ui/LangMgr.h"
#include "ui/TextForms.h"

namespace ZelvoGames {
namespace {

// The praise word for a streak; none below 1 (the previous word stays).
const char* PraiseKey(int streak) noexcept {
    static constexpr const char* kWords[] = {"NICE!",    "GOOD!",       "GREAT!",    "PERFECT!",
                                             "AWESOME!", "INCREDIBLE!", "EXCELLENT!"};
    if (streak <= 0) return nullptr;
    return kWords[std::min(streak, 7) - 1];
}

// Grows the element in, holds it, and shrinks it away; a new call restarts from nothing.
void PopAndFade(engine::GameObject& element, const char* appearId, const char* disappearId,
                float growSeconds) {
    engine::TweenManager& tweens = element.world().tweens();
    tweens.Kill(element, appearId);
    tweens.Kill(element, disappearId);
    element.transform().SetLocalScale(engine::kVectorZero);
    tweens.Scale(element, engine::kVectorOne, growSeconds)
        .SetDelay(0.01f)
        .SetEase(engine::EaseType::OutBack)
        .SetId(appearId);
    tweens.Scale(element, engine::kVectorZero, 0.2f)
        .SetDelay(0.9f)
        .SetEase(engine::EaseType::InBack)
        .SetId(disappearId);
}

}  // namespace

void TopBarHandler::SetScore(int score) {
    if (engine::Text* text = scoreText.Get()) text->SetText(std::to_string(score));
}

void TopBarHandler::UpdateScore(int score) {
    const GameManager* manager = GameManager::Instance();
    if (manager == nullptr || !manager->IsGameStarted() || manager->IsGameOver()) return;
    engine::Text* text = scoreText.Get();
    if (text == nullptr) return;
    engine::GameObject& object = text->gameObject();
    world().tweens().Kill(object, "ScoreAddingTween");
    text->SetText(std::to_string(score));
    object.transform().SetLocalScale(engine::kVectorOne);
    world()
        .tweens()
        .Scale(object, engine::Vector3(1.2f), 0.15f)
        .From()
        .SetEase(engine::EaseType::OutSine)
        .SetId("ScoreAddingTween");
}

void TopBarHandler::UpdateRoad(int road) {
    const LangMgr& words = LangMgr::Instance();
    if (engine::Text* text = currentRoadText.Get())
        text->SetText(Joined(words.getWord("Road") + " ", road));
    if (engine::Text* text = nextRoadText.Get())
        text->SetText(Joined(words.getWord("Road") + " ", road + 1));
}

void TopBarHandler::UpdatePerfectScore(int points) {
    if (engine::Text* text = pointsText.Get()) text->SetText(Joined("+", points));
}

void TopBarHandler::PerfectTextParticlePlay() {
    if (engine::ParticleSystem* particles = perfectTextParticle.Get()) particles->Play();
}

void TopBarHandler::PerfectTextChange() {
    const GameManager* manager = GameManager::Instance();
    const char* key = PraiseKey(manager != nullptr ? manager->perfectPoints : 0);
    if (engine::Text* text = perfectText.Get(); text != nullptr && key != nullptr)
        text->SetText(LangMgr::Instance().getWord(key));
}

void TopBarHandler::PerfectTextAppear() {
    if (engine::Text* text = perfectText.Get())
        PopAndFade(text->gameObject(), "PerfectTextAppear", "PerfectTextDesappear", 0.2f);
}

void TopBarHandler::PointsAppear() {
    if (engine::Text* text = pointsText.Get())
        PopAndFade(text->gameObject(), "PointTextAppear", "PointTextDesappear", 0.1f);
}

float TopBarHandler::BarT() const noexcept {
    const engine::Image* fill = barFill.Get();
    return fill != nullptr ? fill->fillAmount : barT;
}

void TopBarHandler::BarT(float value) {
    barT = value;
    const engine::Image* fill = barFill.Get();
    if (fill == nullptr) return;
    // A new value starts from where the bar stands now.
    world().tweens().Kill(*this, "BarT");
    world()
        .tweens()
        .Value(fill->fillAmount, value, 0.25f, [this](float x) { SetBarT(x); })
        .SetEase(engine::EaseType::OutSine)
        .SetTarget(*this)
        .SetId("BarT");
}

void TopBarHandler::SetBarT(float value) {
    if (engine::Image* fill = barFill.Get()) fill->fillAmount = value;
}

void TopBarHandler::CanvasClosing() {
    if (engine::Text* text = scoreText.Get()) {
        world()
            .tweens()
            .Scale(text->gameObject(), engine::kVectorZero, 0.1f)
            .SetDelay(0.05f)
            .SetEase(engine::EaseType::InBack);
    }
}

void TopBarHandler::CanvasOpening(bool isContinue) {
    if (engine::CanvasGroup* group = canvasGroup.Get()) group->alpha = 1.0f;
    if (engine::Text* text = scoreText.Get()) {
        world()
            .tweens()
            .Scale(text->gameObject(), engine::kVectorOne, 0.1f)
            .SetDelay(0.1f)
            .SetEase(engine::EaseType::OutBack);
    }
    if (!isContinue) return;
    if (engine::GameObject* bar = tutorialsBar.Get()) bar->SetActive(true);
}

void TopBarHandler::HideTutorialsBar() {
    if (engine::GameObject* bar = tutorialsBar.Get()) bar->SetActive(false);
}

void TopBarHandler::ChangeTopMenuBallColor(const engine::Color& color) {
    if (engine::Image* icon = ballIcon.Get()) icon->color = color;
}

void TopBarHandler::ChangeTopMenuColor(const engine::Color& from, const engine::Color& to) {
    if (engine::Image* fill = barFill.Get()) fill->color = from;
    if (engine::Text* text = currentRoadText.Get()) text->color = from;
    if (engine::Text* text = nextRoadText.Get()) text->color = to;
}

}  // namespace ZelvoGames
