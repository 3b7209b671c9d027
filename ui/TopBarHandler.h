// The heads-up bar over the play: the score, the road numbers, the level's progress bar and the
// praise for a perfect pass. This is the plain bar; its animations come with the screens.
#pragma once

#include "core/ZGBehaviour.h"
#include "engine/math/Vector.h"

namespace engine {
class CanvasGroup;
class Image;
class ParticleSystem;
class Text;
}  // namespace engine

namespace ZelvoGames {

class TopBarHandler final : public ZGBehaviour {
public:
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::Text> scoreText;
    engine::Ref<engine::Text> currentRoadText;
    engine::Ref<engine::Text> nextRoadText;
    engine::Ref<engine::Image> barFill;
    engine::Ref<engine::Image> ballIcon;
    engine::Ref<engine::Text> perfectText;  // the praise word
    engine::Ref<engine::Text> pointsText;   // "+" points
    engine::Ref<engine::ParticleSystem> perfectTextParticle;
    engine::Ref<engine::GameObject> tutorialsBar;

    void SetScore(int score);
    void UpdateScore(int score);
    // `road` is 1-based: the bar shows it and the one after.
    void UpdateRoad(int road);
    void UpdatePerfectScore(int points);
    void PerfectTextParticlePlay();
    void PerfectTextChange();
    void PerfectTextAppear();
    void PointsAppear();
    // The progress bar's value in 0..1, as the bar shows it. Writing it animates the bar there in
    // a quarter second.
    [[nodiscard]] float BarT() const noexcept;
    void BarT(float value);
    // One step of the bar's animation: the fill shown.
    void SetBarT(float value);
    void CanvasClosing();
    // Shows the bar again; after a continue also the hint to touch to resume.
    void CanvasOpening(bool isContinue);
    void HideTutorialsBar();
    void ChangeTopMenuBallColor(const engine::Color& color);
    void ChangeTopMenuColor(const engine::Color& from, const engine::Color& to);

private:
    float barT = 0.0f;  // the value written last; the bar shows it once its animation ends
};

}  // namespace ZelvoGames
