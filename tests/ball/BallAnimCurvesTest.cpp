// The shipped squash and stretch of the drawn ball (assets/data/scene.json), read the way BallAnim
// draws it: the width and height factors scale a sphere whose depth factor stays fixed, so what
// the eye weighs is the width x height of the outline. A ball that swells or shrinks over its hop
// reads as rubber going soft; a squash that floats above the road reads as a bounce on air.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "ball/BallAnim.h"
#include "game/DesignerData.h"

namespace {

// The factor at which the drawn ball is round: 3 x 0.33, its depth factor at every phase.
constexpr float kRound = 0.33f;

struct Pose {
    float width = 0.0f;  // factors of the round ball's size
    float height = 0.0f;
    float bottom = 0.0f;  // the lowest point of the drawn ball over the road
};

class BallAnimCurvesTest : public testing::Test {
protected:
    void SetUp() override {
        data = ZelvoGames::LoadDesignerData(std::string(RINGLEAP_SOURCE_DIR) + "/assets/data");
        ASSERT_TRUE(data);
    }
    // The bounce: the centre stands Radius over the road plus twice the height curve.
    [[nodiscard]] Pose Bounce(float phase) const {
        const ZelvoGames::BallAnimTuning& a = data->scene.BallAnim;
        return Look(a.ballScaleX.Evaluate(phase), a.ballScaleY.Evaluate(phase),
                    ZelvoGames::BallAnim::kBounceHeightScale * a.ballY.Evaluate(phase));
    }
    // The take-off: its height curve is not doubled.
    [[nodiscard]] Pose Leap(float phase) const {
        const ZelvoGames::BallAnimTuning& a = data->scene.BallAnim;
        return Look(a.leapBallScaleX.Evaluate(phase), a.leapBallScaleY.Evaluate(phase),
                    a.leapBallY.Evaluate(phase));
    }
    std::optional<ZelvoGames::DesignerData> data;

private:
    [[nodiscard]] Pose Look(float x, float y, float lift) const {
        const float radius = data->scene.Ball.Radius;
        return {x / kRound, y / kRound, radius + lift - radius * y / kRound};
    }
};

// Over every phase of the hop and of the take-off the outline keeps its area within a tenth, and
// the ball never sinks into the road by more than a sliver.
TEST_F(BallAnimCurvesTest, TheBallKeepsItsSizeAndStaysOnTheRoadOverTheWholeHop) {
    for (const bool leap : {false, true}) {
        for (int i = 0; i <= 400; ++i) {
            const float phase = static_cast<float>(i) / 400.0f;
            const Pose pose = leap ? Leap(phase) : Bounce(phase);
            SCOPED_TRACE(std::string(leap ? "take-off" : "bounce") + " at phase " +
                         std::to_string(phase));
            EXPECT_GT(pose.width * pose.height, 0.9f);
            EXPECT_LT(pose.width * pose.height, 1.1f);
            EXPECT_GT(pose.bottom, -0.02f);
        }
    }
}

// The hop reads in its shapes: flattened on the road at the touch-down (and at the take-off's
// crouch) with its underside on the road, drawn out along the motion just after leaving and just
// before landing, and round at the top.
TEST_F(BallAnimCurvesTest, SquashedAtTheTouchDownStretchedInFlightRoundAtTheTop) {
    const ZelvoGames::BallAnimTuning& a = data->scene.BallAnim;
    float apex = 0.0f;
    for (int i = 0; i <= 400; ++i) {
        const float phase = static_cast<float>(i) / 400.0f;
        if (a.ballY.Evaluate(phase) > a.ballY.Evaluate(apex)) apex = phase;
    }
    struct Case {
        const char* moment;
        Pose pose;
        float minAspect, maxAspect;  // width over height
        bool onRoad;
    };
    const Case cases[] = {
        {"touch-down", Bounce(ZelvoGames::BallAnim::kLandingPhase), 1.5f, 2.2f, true},
        {"take-off crouch", Leap(0.5f), 1.5f, 2.4f, true},
        {"rising", Bounce(0.2f), 0.0f, 0.85f, false},
        {"falling", Bounce(0.0f), 0.0f, 0.85f, false},
        {"end of the take-off", Leap(1.0f), 0.0f, 0.85f, false},
        {"top of the hop", Bounce(apex), 0.98f, 1.02f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moment);
        const float aspect = c.pose.width / c.pose.height;
        EXPECT_GE(aspect, c.minAspect);
        EXPECT_LE(aspect, c.maxAspect);
        if (c.onRoad) {
            EXPECT_LT(std::abs(c.pose.bottom), 0.02f) << "its underside on the road";
        }
    }
}

// A segment's path ends as the ball comes down to phase 0, where the take-off picks it up, and the
// take-off hands it back to the bounce at phase 0 for the flight: both ends must meet the bounce
// there, or the ball jumps in shape and height as it leaves the road.
TEST_F(BallAnimCurvesTest, TheTakeOffStartsAndEndsInTheShapeOfTheFall) {
    const Pose fall = Bounce(0.0f);
    for (const float end : {0.0f, 1.0f}) {
        SCOPED_TRACE(end);
        const Pose leap = Leap(end);
        EXPECT_NEAR(leap.width, fall.width, 0.02f);
        EXPECT_NEAR(leap.height, fall.height, 0.02f);
        EXPECT_NEAR(leap.bottom, fall.bottom, 0.02f);
    }
}

}  // namespace
