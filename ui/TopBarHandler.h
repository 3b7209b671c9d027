// The heads-up bar over the play: the score, the road numbers at the ends of the level's progress
// bar with a marker that travels along it, the gem counter, the praise for a perfect pass with its
// points, and the touch-to-resume hint shown after a continue.
//
// It owns no rules: the game manager tells it what to show. What must stay true:
// - The elements of `uiElements` start at scale 0 and show only when the start menu has closed
//   (CanvasOpening), so the road numbers never read twice over the menu.
// - Every animation of one element that can be restarted is named, and a restart kills the
//   running one first (the score bump always starts again from scale 1).
#pragma once

#include <vector>

#include <functional>
#include "core/ZGBehaviour.h"
#include "engine/math/Vector.h"

namespace engine {
class CanvasGroup;
class Graphic;
class Image;
class ParticleSystem;
class RectTransform;
class Text;
}  // namespace engine

namespace ZelvoGames {

class TopBarHandler final : public ZGBehaviour {
public:
    // The marker's x at bar values 0 and 1, in the bar's units.
    static constexpr float kBarTPosMin = -326.0f;
    static constexpr float kBarTPosMax = 326.0f;

    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::Text> currentScoreText;
    engine::Ref<engine::Text> currentRoadText;
    engine::Ref<engine::Text> nextRoadText;
    engine::Ref<engine::Text> pointsText;   // "+" points of a perfect pass
    engine::Ref<engine::Text> perfectText;  // the praise word
    // The praise word's holder: it grows a little with each step of the streak, so a long streak
    // shouts louder while the word's own pop stays the same (none: the word keeps one size).
    engine::Ref<engine::GameObject> perfectTextHolder;
    engine::Ref<engine::Text> zelvoText;
    engine::Ref<engine::GameObject> topMenuStick;  // the progress bar as a whole
    engine::Ref<engine::GameObject> zelvoGroup;    // the gem icon with its counter
    engine::Ref<engine::Image> topMenuStickFill;
    engine::Ref<engine::Graphic> topMenuBall;  // carries the ball's colour
    engine::Ref<engine::Graphic> endingPointCenter;
    engine::Ref<engine::Graphic> startingPoint;
    engine::Ref<engine::ParticleSystem> perfectTextParticle;
    engine::Ref<engine::GameObject> tutorialsBar;  // the steering hint shown after a continue
    engine::Ref<engine::Text> taptoStart;          // the touch hint shown after a continue
    std::vector<engine::Ref<engine::GameObject>> uiElements;  // start hidden (scale 0)
    engine::Ref<engine::RectTransform> barTPos;               // the marker on the bar
    float barTPosMin = kBarTPosMin;
    float barTPosMax = kBarTPosMax;
    // The player's gem balance; the scene hands it in (none: 0), and raises the currency-changed
    // listener below on every change.
    std::function<double()> gemBalance;

    // The praise word's holder is this much larger per perfect pass of the streak after the
    // first, up to the streak that shows the last word.
    static constexpr float kPraiseGrowthPerStreak = 0.03f;
    static constexpr int kLongestPraisedStreak = 7;
    // The points float up this far (canvas units) while they show, so consecutive passes read
    // as a rising count rather than one flickering label.
    static constexpr float kPointsRise = 26.0f;
    static constexpr float kPointsRiseSeconds = 1.1f;

    // At once, with no bump (the score carried into the scene).
    void SetScore(int score);
    // With a bump, and only during a run.
    void UpdateScore(int score);
    // `road` is 1-based: the bar shows it and the one after.
    void UpdateRoad(int road);
    void UpdatePerfectScore(int valueToAdd);
    void PerfectTextParticlePlay();
    void PerfectTextChange();
    void PerfectTextAppear();
    void PointsAppear();
    // The progress bar's value in 0..1, as the bar shows it. Writing it animates the bar there in
    // a quarter second, from where it stands.
    [[nodiscard]] float BarT() const noexcept;
    void BarT(float value);
    // One step of the bar's animation: the fill and the marker.
    void SetBarT(float value);
    void ChangeTopMenuColor(const engine::Color& currentRoadColor,
                            const engine::Color& nextRoadColor);
    void ChangeTopMenuBallColor(const engine::Color& color);
    // Shows the bar (when the start menu has closed); after a continue also the touch hint and
    // the steering hint.
    void CanvasOpening();
    void CanvasOpening(bool isContinue);
    void HideTutorialsBar();
    // Hides the score at the end of a run; the rest of the bar stays.
    void CanvasClosing();
    void OnCurrencyUpdate(double newCurrency);
    void UpdateZelvo();

protected:
    void Start() override;

private:
    void RisePoints();

    float barT = 0.0f;  // the value written last, when there is no fill to read it from
    engine::Ref<engine::RectTransform> pointsRect;
    engine::Vector2 pointsRestPosition{0.0f};  // where the points stand before they rise
};

}  // namespace ZelvoGames
