// The shipped road data against the ball's scene data (both in assets/data): at every ring slot of
// every kind of segment the ball is at the top of its bounce, and there its centre passes through
// the centre band of a ring of any size the levels use.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/DesignerData.h"
#include "game/GameDifficultyHandler.h"
#include "scenes/prefabs/RoadPrefabs.h"
#include "tests/support/GameFixture.h"
#include "track/Level.h"
#include "track/RoadFactory.h"

namespace {

// The movement time at which the ball reaches path node k of n: Evaluate spreads the path over
// n - 1 intervals while the travel lasts n / BonesPerSecond seconds at speed 1.
float TimeAtNode(int k, int n, int bonesPerSecond) {
    return static_cast<float>(k) * static_cast<float>(n) /
           (static_cast<float>(n - 1) * static_cast<float>(bonesPerSecond));
}

class RoadFitTest : public testing_support::GameWorldTest {};

TEST_F(RoadFitTest, EveryRingSlotMeetsTheBallAtTheTopOfItsBounceAndAtTheRingsCentre) {
    const auto data =
        ZelvoGames::LoadDesignerData(std::string(RINGLEAP_SOURCE_DIR) + "/assets/data");
    ASSERT_TRUE(data);
    const ZelvoGames::GameSettings& s = data->settings;
    const ZelvoGames::BallTuning& ball = data->scene.Ball;
    const engine::AnimationCurve& bounce = data->scene.BallAnim.ballY;
    const int movingPerPiece = ZelvoGames::kRoadPartBones - 4;
    for (const int pieces : {s.LevelRoadAmount, s.LevelRoadAmount / 2}) {
        const int nodes = pieces * movingPerPiece - ZelvoGames::Level::kLeadingBones;
        const int slots = (nodes - s.RingStartOffset) / s.BonesPerObstacle - 1;
        ASSERT_GT(slots, 0) << pieces << " pieces";
        for (int i = 0; i < slots; ++i) {
            const int node = s.RingStartOffset + i * s.BonesPerObstacle;
            const float t = TimeAtNode(node, nodes, ball.BonesPerSecond) * s.BallJumpAnimSpeed;
            const float phase = t - std::floor(t);
            SCOPED_TRACE(std::to_string(pieces) + " pieces, slot " + std::to_string(i) +
                         ", phase " + std::to_string(phase));
            EXPECT_GT(phase, 0.5f);
            EXPECT_LT(phase, 0.82f);
            const float ballHeight = ball.Radius + 2.0f * bounce.Evaluate(phase);
            for (const int level : {0, 29, 40, 55, 80}) {
                const float size = ZelvoGames::GameDifficultyHandler::RingSize(level).y;
                const float centre = size + ZelvoGames::Level::kRingLift;
                const float perfect = ZelvoGames::kRingCentreColliderRadius * size + ball.Radius;
                EXPECT_LT(std::abs(ballHeight - centre), 0.8f * perfect)
                    << "level " << level << ": the ball at " << ballHeight << " passes a centre at "
                    << centre;
            }
        }
    }
}

// The drop of a bonus stage carries the ball the leap's length plus the extra offset; the next
// segment is laid a leap's length ahead and its path begins the leading bones further in. The
// two must meet, or the ball jumps forward as it lands.
TEST_F(RoadFitTest, TheDropAfterABonusStageEndsOnTheNextSegmentsFirstNode) {
    const auto data =
        ZelvoGames::LoadDesignerData(std::string(RINGLEAP_SOURCE_DIR) + "/assets/data");
    ASSERT_TRUE(data);
    const auto& road = world.CreateObject("Road").AddComponent<ZelvoGames::RoadFactory>();
    EXPECT_FLOAT_EQ(data->settings.BonusDescentionExtraOffset,
                    static_cast<float>(ZelvoGames::Level::kLeadingBones) * road.RoadSegmentDepth);
}

}  // namespace
