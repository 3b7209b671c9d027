// The play camera as the player sees it, through the built scene's camera: it trails the ball's
// follow point softly, so on a bend it swings late, but the ball must never leave the part of the
// screen the eye watches, even steered hard to either edge of the road; and the bonus stage's
// wider view must ease in and out, never jump.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "app/HeadlessGame.h"
#include "ball/BallAnim.h"
#include "ball/BallController.h"
#include "ball/CameraFollow.h"
#include "engine/platform/Settings.h"
#include "engine/render/Renderers.h"
#include "game/GameManager.h"

namespace {

using engine::Vector3;

// Where on the screen a ball steered fully left or right would be drawn, over a played level: the
// extremes of its centre, as fractions of the screen (0 at the left and bottom).
struct ViewRange {
    int frames = 0;  // frames on the road or in the bonus flight
    float left = std::numeric_limits<float>::max();
    float right = std::numeric_limits<float>::lowest();
    float bottom = std::numeric_limits<float>::max();
    float top = std::numeric_limits<float>::lowest();
    float widestFOV = 0.0f;
    float widestOnTheRoad = 0.0f;  // the field of view while the ball travels a segment
    float largestFOVStep = 0.0f;   // degrees in one frame
    int bonusFrames = 0;
};

ViewRange WatchLevel(int level, std::uint32_t seed) {
    constexpr int kWidth = 720;
    constexpr int kHeight = 1280;
    engine::ScopedSettings settings;
    ringleap::HeadlessGame game(1.0f, seed);
    game.SetLevel(level);
    EXPECT_TRUE(game.Start());
    ViewRange range;
    float lastFOV = -1.0f;
    for (int i = 0; i < 60 * 150; ++i) {
        game.Frames(1);
        const ZelvoGames::GameManager* manager = ZelvoGames::GameManager::Instance();
        const ZelvoGames::BallController* ball = manager != nullptr ? manager->ball.Get() : nullptr;
        if (ball == nullptr || ball->mainCam.Get() == nullptr) continue;
        const auto* camera = ball->mainCam->gameObject().GetComponent<engine::Camera>();
        if (lastFOV >= 0.0f)
            range.largestFOVStep =
                std::max(range.largestFOVStep, std::abs(camera->fieldOfView - lastFOV));
        lastFOV = camera->fieldOfView;
        range.widestFOV = std::max(range.widestFOV, camera->fieldOfView);
        const ZelvoGames::BallPhase phase = ball->Phase();
        if (phase == ZelvoGames::BallPhase::Final || phase == ZelvoGames::BallPhase::Finished)
            break;
        if (phase != ZelvoGames::BallPhase::Travel && phase != ZelvoGames::BallPhase::Bonus)
            continue;
        ++range.frames;
        if (phase == ZelvoGames::BallPhase::Bonus) ++range.bonusFrames;
        if (phase == ZelvoGames::BallPhase::Travel)
            range.widestOnTheRoad = std::max(range.widestOnTheRoad, camera->fieldOfView);
        // The drawn ball moved sideways to either end of the steering's reach.
        const engine::Transform& visual = ball->ballAnim->transform();
        const float steered = ball->ballSideControl->transform().localPosition().x;
        for (const float side : {-ball->SideLimit, ball->SideLimit}) {
            const Vector3 at = visual.position() + ball->transform().right() * (side - steered);
            const Vector3 p = camera->WorldToScreenPoint(at, kWidth, kHeight);
            range.left = std::min(range.left, p.x / kWidth);
            range.right = std::max(range.right, p.x / kWidth);
            range.bottom = std::min(range.bottom, p.y / kHeight);
            range.top = std::max(range.top, p.y / kHeight);
        }
    }
    return range;
}

// Steered fully to either side on the sharpest bends the levels lay (the bend grows up to level
// 51 and holds), the ball's centre stays within the middle 80 % of the width and between the
// bottom tenth and the praise word under the top bar; the bonus stage widens the view by the
// tuned amount without a jump of more than a degree in a frame (a 1 s ease-out: at 60 fps its
// first step is under half a degree per 10 degrees of widening).
TEST(CameraView, TheBallStaysInTheWatchedBandAndTheBonusViewEasesInAndOut) {
    struct Case {
        int level;
        std::uint32_t seed;
    };
    const Case cases[] = {{4, 1}, {25, 2}, {51, 3}, {80, 4}};
    for (const Case& c : cases) {
        const ViewRange view = WatchLevel(c.level, c.seed);
        char figures[240];
        std::snprintf(figures, sizeof figures,
                      "level %d seed %u: %d frames (%d bonus), x %.2f..%.2f, y %.2f..%.2f, "
                      "widest view %.1f deg (%.1f on the road), largest step %.2f deg",
                      c.level, c.seed, view.frames, view.bonusFrames, view.left, view.right,
                      view.bottom, view.top, view.widestFOV, view.widestOnTheRoad,
                      view.largestFOVStep);
        SCOPED_TRACE(figures);
        ASSERT_GT(view.frames, 600) << "the bot played the level";
        EXPECT_GT(view.left, 0.1f);
        EXPECT_LT(view.right, 0.9f);
        EXPECT_GT(view.bottom, 0.1f);
        EXPECT_LT(view.top, 0.7f);
        EXPECT_LT(view.largestFOVStep, 1.0f);
        if (view.bonusFrames > 0) {
            EXPECT_GT(view.widestFOV, 65.0f) << "the bonus view widened";
        }
        EXPECT_LT(view.widestOnTheRoad, 61.0f) << "and is back to the road's by the landing";
    }
}

}  // namespace
